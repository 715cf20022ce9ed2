// Each map as it renders in a real window (under Xvfb in the tests): its walls show
// their material's grain, not a flat colour, and a soldier standing in the sun
// darkens the ground beside him with his shadow. With VANTORQ_SCREENSHOT_DIR set,
// the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "match/SoldierTemplate.h"
#include "player/PlayerNetwork.h"
#include "scenery/GameScenes.h"

using namespace engine;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

float Luma(const Texture& frame, int x, int y) {
  const Color c = frame.GetPixel(x, y);
  return 255.0f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

struct Patch {
  float mean = 0.0f, deviation = 0.0f;
};

// Brightness of the square of the given half size around a pixel.
Patch PatchAt(const Texture& frame, int cx, int cy, int half) {
  double sum = 0.0, squares = 0.0;
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      const double l = Luma(frame, x, y);
      sum += l;
      squares += l * l;
      ++n;
    }
  }
  const double mean = sum / n;
  return {static_cast<float>(mean), static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

struct MapView {
  const char* map;
  const char* wall;  // the piece the camera faces
  Vector3 eye, target;
  Vector3 soldierAt;  // open ground in the sun
};

const MapView kViews[] = {
    {"City", "Building3", {-30, 3, 6}, {-30, 3, 11}, {-56, 0, -62}},
    {"Halloween", "CryptBody", {11, 2.25f, 0}, {16, 2.25f, 0}, {-52, 0, -60}},
    {"Island", "Rock", {-6, 3, -15}, {-6, 3, -10}, {-42, 0, -47}},
};

class MapUnderADisplay : public testing::TestWithParam<MapView> {
 protected:
  void SetUp() override {
    RegisterGameScenes(engine_);
    renderer_ = Renderer::Open(engine_, {"map test", kWidth, kHeight, false, false});
    if (renderer_ == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    RenderWorld::Of(engine_).settings.quality = RenderQuality::Medium;
    engine_.scenes().LoadScene(GetParam().map);
    engine_.Frame(1.0 / 60.0);
    GameObject* eye = engine_.CreateObject("TestCamera");
    camera_ = eye->AddComponent<Camera>();
    camera_->depth = 5.0f;
  }

  void Look(const Vector3& from, const Vector3& at) {
    camera_->transform().SetPosition(from);
    camera_->transform().LookAt(at);
  }

  std::shared_ptr<Texture> Render(const std::string& shot) {
    engine_.Frame(1.0 / 60.0);
    renderer_->RequestCapture();
    engine_.Frame(1.0 / 60.0);
    auto frame = renderer_->capturedFrame();
    if (const char* dir = std::getenv("VANTORQ_SCREENSHOT_DIR"); dir != nullptr && frame) {
      PngWriter::Write(*frame,
                       (std::filesystem::path(dir) / (std::string(GetParam().map) + "-" + shot + ".png")).string());
    }
    return frame;
  }

  // The piece a ray from the eye to the point meets first.
  std::string FirstHit(const Vector3& from, const Vector3& to) {
    const auto hit = PhysicsWorld::Of(engine_).Raycast(from, glm::normalize(to - from), 100.0f);
    return hit ? hit->collider->gameObject().name : std::string();
  }

  Engine engine_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace

TEST_P(MapUnderADisplay, AWallShowsTheGrainOfItsMaterialNotAFlatColour) {
  const MapView& view = GetParam();
  ASSERT_EQ(FirstHit(view.eye, view.target), view.wall) << "the camera must face the wall";
  Look(view.eye, view.target);
  const auto textured = Render("wall");
  ASSERT_NE(textured, nullptr);
  const Patch grain = PatchAt(*textured, kWidth / 2, kHeight / 2, 40);

  // The same view with the piece's picture taken off: what a flat colour gives.
  GameObject* wall = engine_.Find(view.wall);
  ASSERT_NE(wall, nullptr);
  auto* renderer = wall->GetComponent<MeshRenderer>();
  auto flat = std::make_shared<Material>(*renderer->material);
  flat->mainTexture = nullptr;
  renderer->material = flat;
  const Patch plain = PatchAt(*Render("wall-flat"), kWidth / 2, kHeight / 2, 40);

  EXPECT_GT(grain.deviation, 2.5f) << view.map << ": the wall is one flat colour";
  EXPECT_GT(grain.deviation, 3.0f * plain.deviation + 1.0f) << view.map;
  EXPECT_GT(grain.mean, 15.0f) << view.map << ": the wall is too dark to see";
}

TEST_P(MapUnderADisplay, ASoldiersShadowDarkensTheGroundBesideHim) {
  const MapView& view = GetParam();
  const auto ground = PhysicsWorld::Of(engine_).Raycast(view.soldierAt + Vector3(0, 10, 0), math::kDown, 20.0f);
  ASSERT_TRUE(ground.has_value());
  const Vector3 feet = ground->point;

  GameObject* soldier = BuildSoldier(engine_, kPoliticians[0], {Color::FromBytes(40, 40, 60), kWhite, kBlack});
  soldier->transform().SetPosition(feet);
  engine_.Frame(1.0 / 60.0);
  // The body that others see, without the soldier's own eyes taking the screen.
  auto* network = soldier->GetComponent<PlayerNetwork>();
  network->firstPersonView->SetActive(false);
  network->thirdPersonModel->SetActive(true);

  // The ground along the sun's rays past his body, from the knees to the head,
  // and the same distances on his other side, in the sun.
  const Light* sun = engine_.Find("Sun")->GetComponent<Light>();
  const Vector3 d = sun->transform().forward();
  ASSERT_LT(d.y, -0.2f);
  const Vector3 perUnitHeight = Vector3(d.x, 0.0f, d.z) / -d.y;
  // Seen from the side of the rays, so that the soldier hides none of that ground.
  const Vector3 side = glm::normalize(glm::cross(Vector3(0.0f, 1.0f, 0.0f), perUnitHeight));
  Look(feet + side * 2.5f + Vector3(0.0f, 7.0f, 0.0f), feet);
  std::vector<Vector3> shaded, sunlit;
  for (float height = 0.6f; height <= 1.6f; height += 0.1f) {
    shaded.push_back(camera_->WorldToScreenPoint(feet + perUnitHeight * height));
    sunlit.push_back(camera_->WorldToScreenPoint(feet - perUnitHeight * height));
  }
  // The darkest spot along the rays, and the same spot without the soldier and on the sunny side.
  auto patch = [](const Texture& frame, const Vector3& at) {
    return PatchAt(frame, static_cast<int>(at.x), static_cast<int>(at.y), 2).mean;
  };
  const auto frame = Render("shadow");
  ASSERT_NE(frame, nullptr);
  size_t darkest = 0;
  for (size_t i = 1; i < shaded.size(); ++i) {
    if (patch(*frame, shaded[i]) < patch(*frame, shaded[darkest])) darkest = i;
  }
  const float inShadow = patch(*frame, shaded[darkest]), inSun = patch(*frame, sunlit[darkest]);
  soldier->SetActive(false);
  const auto bare = Render("no-soldier");
  const float without = patch(*bare, shaded[darkest]);

  // By night the moon throws a fainter shadow than the sun by day.
  EXPECT_LT(inShadow, 0.85f * inSun) << view.map << ": no shadow beside the soldier";
  EXPECT_LT(inShadow, 0.85f * without) << view.map << ": the darkening is not the soldier's";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapUnderADisplay, testing::ValuesIn(kViews),
                         [](const testing::TestParamInfo<MapView>& info) { return std::string(info.param.map); });
