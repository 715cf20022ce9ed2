// MovementOrders: parsing the route and handing it to each new local soldier.
#include "MovementOrders.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/RoomController.h"
#include "player/FPSController.h"
#include "player/FPSControllerDriver.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"

namespace {

bool ParsePoint(const std::string& text, engine::Vector3& point) {
  float x = 0.0f, z = 0.0f;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%f,%f%c", &x, &z, &tail) != 2) return false;
  point = {x, 0.0f, z};
  return true;
}

engine::Transform* FindLadder(engine::Engine& engine, const std::string& name) {
  engine::GameObject* points = engine.Find("_ReferencePoints");
  engine::Transform* ladders = points != nullptr ? points->transform().Find("Ladders") : nullptr;
  return ladders != nullptr ? ladders->Find(name) : nullptr;
}

constexpr float kProgressSeconds = 5.0f;

std::string Where(const engine::Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

std::optional<std::vector<MovementOrder>> ParseMovementOrders(const std::string& text, std::string& error) {
  std::vector<MovementOrder> route;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const size_t colon = word.find(':');
    const std::string kind = word.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : word.substr(colon + 1);
    MovementOrder order;
    if (kind == "walk" && ParsePoint(argument, order.point)) {
      order.kind = MovementOrder::Kind::Walk;
    } else if (kind == "jump" && colon == std::string::npos) {
      order.kind = MovementOrder::Kind::Jump;
    } else if ((kind == "climb-up" || kind == "climb-down") && !argument.empty()) {
      order.kind = kind == "climb-up" ? MovementOrder::Kind::ClimbUp : MovementOrder::Kind::ClimbDown;
      order.ladder = argument;
    } else {
      error = "'" + word + "' is not an order (walk:X,Z, jump, climb-up:LADDER, climb-down:LADDER)";
      return std::nullopt;
    }
    route.push_back(order);
  }
  return route;
}

FPSController* MovementOrders::LocalSoldier() const {
  FPSController* controller = engine().FindObjectOfType<FPSController>();
  if (controller == nullptr) return nullptr;
  PlayerNetwork* soldier = controller->gameObject().GetComponent<PlayerNetwork>();
  return soldier != nullptr && soldier->isMine() ? controller : nullptr;
}

void MovementOrders::Update() {
  // The driver sits in the map scene, made after the match controller's touch
  // controls and before any soldier, so its input is the one the soldier reads.
  if (!driver_ && engine().FindObjectOfType<RoomController>() != nullptr) {
    driver_ = engine().CreateObject("MovementDriver")->AddComponent<FPSControllerDriver>();
  }
  if (!soldier_) {
    if (FPSController* soldier = LocalSoldier(); soldier != nullptr && driver_) GiveRoute(*soldier);
    return;
  }
  if (!reported_ && time().time() >= nextProgressAt_) {
    nextProgressAt_ = time().time() + kProgressSeconds;
    engine::Log::Info("vantorq: the soldier is at " + Where(soldier_->transform().position()) + ", movement state " +
                      std::to_string(soldier_->movementState) + (GameSettings::menuOpened ? ", a menu open" : ""));
  }
  if (!reported_ && driver_ && driver_->idle()) {
    reported_ = true;
    engine::Log::Info("vantorq: route done at " + Where(soldier_->transform().position()) + " with " +
                      std::to_string(driver_->ordersGivenUp()) + " orders given up");
  }
}

void MovementOrders::GiveRoute(FPSController& soldier) {
  soldier_ = &soldier;
  reported_ = false;
  nextProgressAt_ = time().time() + kProgressSeconds;
  FPSControllerDriver* driver = driver_.Get();
  driver->ClearOrders();
  driver->soldier = &soldier;
  for (const MovementOrder& order : route) {
    switch (order.kind) {
      case MovementOrder::Kind::Walk: driver->WalkTo(order.point); break;
      case MovementOrder::Kind::Jump: driver->Jump(); break;
      case MovementOrder::Kind::ClimbUp:
      case MovementOrder::Kind::ClimbDown:
        if (engine::Transform* ladder = FindLadder(engine(), order.ladder)) {
          driver->ClimbLadder(*ladder, order.kind == MovementOrder::Kind::ClimbUp);
        } else {
          engine::Log::Warning("vantorq: this map has no ladder " + order.ladder + "; that order is skipped");
        }
        break;
    }
  }
  engine::Log::Info("vantorq: the soldier sets off on its route of " + std::to_string(route.size()) + " orders");
}
