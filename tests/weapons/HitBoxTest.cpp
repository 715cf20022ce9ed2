// A hit zone measures the hit point in its soldier's own frame, so the hit
// direction follows the way the victim faces.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "tests/support/TestSupport.h"
#include "weapons/HitBox.h"

TEST(HitBox, TheHitPointIsTakenInTheVictimsOwnFrame) {
  engine::Engine engine;
  engine::GameObject* soldier = engine.CreateObject("Victim");
  soldier->transform().SetPosition({5.0f, 0.0f, 5.0f});
  soldier->transform().SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));  // facing +X
  engine::GameObject* zone = engine.CreateObject("Torso", &soldier->transform());
  auto* box = zone->AddComponent<HitBox>();
  box->AssignVariables(soldier, HitBox::BodyPart::Torso);
  EXPECT_EQ(box->soldier.Get(), soldier);
  EXPECT_EQ(box->bodyPart, HitBox::BodyPart::Torso);

  box->Damage({0, 1, 0}, {6.0f, 1.2f, 5.0f});  // straight in front of him
  testing_support::ExpectNear(box->cameraRelative, {0.0f, 1.2f, 1.0f});
  box->Damage({0, 1, 0}, {5.0f, 1.2f, 6.0f});  // world +Z is his left
  testing_support::ExpectNear(box->cameraRelative, {-1.0f, 1.2f, 0.0f});
}
