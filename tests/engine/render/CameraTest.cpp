// Camera projection, screen rays and per-layer culling, all headless.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using testing_support::ExpectNear;

namespace {

struct CameraFixture : testing::Test {
  Engine engine;
  Camera* camera = nullptr;
  void SetUp() override {
    Screen::Of(engine).SetResolution(800, 600, false);
    GameObject* object = engine.CreateObject("Main Camera");
    object->tag = "MainCamera";
    camera = object->AddComponent<Camera>();
  }
};

}  // namespace

using Cameras = CameraFixture;

TEST_F(Cameras, APointStraightAheadProjectsToTheViewportCentreWithItsDistance) {
  camera->transform().SetPosition({1, 2, 3});
  ExpectNear(camera->WorldToViewportPoint({1, 2, 13}), {0.5f, 0.5f, 10.0f});
  ExpectNear(camera->WorldToScreenPoint({1, 2, 13}), {400.0f, 300.0f, 10.0f});
}

TEST_F(Cameras, APointBehindTheCameraHasANegativeDepth) {
  const Vector3 behind = camera->WorldToViewportPoint({0, 1, -5});
  EXPECT_NEAR(behind.z, -5.0f, 1e-4f);
  const Vector3 inFront = camera->WorldToViewportPoint({0, 1, 5});
  EXPECT_GT(inFront.z, 0.0f);
  EXPECT_GT(inFront.y, 0.5f);  // above the axis in front shows in the upper half
}

TEST_F(Cameras, APointAtTheTopEdgeOfTheFieldOfViewProjectsToTheTopOfTheViewport) {
  camera->fieldOfView = 90.0f;  // tan(45) = 1: the top edge at distance d is d up
  ExpectNear(camera->WorldToViewportPoint({0, 10, 10}), {0.5f, 1.0f, 10.0f});
  // Right of the axis is right on screen (+X right in a left-handed frame).
  EXPECT_GT(camera->WorldToViewportPoint({1, 0, 10}).x, 0.5f);
}

TEST_F(Cameras, ProjectionFollowsTheCameraRotation) {
  camera->transform().SetRotation(math::Euler(0, 90, 0));  // looking along +X
  ExpectNear(camera->WorldToViewportPoint({10, 0, 0}), {0.5f, 0.5f, 10.0f});
  EXPECT_LT(camera->WorldToViewportPoint({-10, 0, 0}).z, 0.0f);
}

TEST_F(Cameras, AScreenPointRayStartsOnTheNearPlaneAndGoesThroughTheProjectedPoint) {
  camera->transform().SetPositionAndRotation({0, 1, -4}, math::Euler(20, 30, 0));
  const Vector3 target{2, 0.5f, 6};
  const Vector3 screen = camera->WorldToScreenPoint(target);
  const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  EXPECT_NEAR(math::Magnitude(ray.direction), 1.0f, 1e-5f);
  const Vector3 toTarget = math::Normalized(target - ray.origin);
  ExpectNear(ray.direction, toTarget, 1e-4f);
  EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
}

TEST_F(Cameras, ViewportToWorldInvertsWorldToViewport) {
  camera->transform().SetPositionAndRotation({3, 2, 1}, math::Euler(-10, 200, 5));
  const Vector3 world{-4, 7, 2};
  ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 1e-3f);
}

TEST_F(Cameras, ThePixelRectFollowsTheScreenAndTheNormalisedRect) {
  camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_EQ(camera->pixelRect(), (Rect{400, 0, 400, 600}));
  EXPECT_NEAR(camera->aspect(), 400.0f / 600.0f, 1e-6f);
  EXPECT_EQ(Camera::Main(engine), camera);
}

TEST_F(Cameras, LayerCullDistancesHideFarObjectsOfThatLayerOnly) {
  auto makeBox = [&](const char* name, int layer, float z) {
    GameObject* object = engine.CreateObject(name);
    object->layer = layer;
    object->transform().SetPosition({0, 0, z});
    return object->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create(kWhite));
  };
  camera->layerCullDistances[0] = 110.0f;
  MeshRenderer* nearDefault = makeBox("near", 0, 100);
  MeshRenderer* farDefault = makeBox("far", 0, 120);
  MeshRenderer* farOther = makeBox("far other layer", 8, 120);
  EXPECT_TRUE(camera->ShouldDraw(*nearDefault));
  EXPECT_FALSE(camera->ShouldDraw(*farDefault));
  EXPECT_TRUE(camera->ShouldDraw(*farOther));  // a zero entry means the far plane
  camera->cullingMask &= ~(1u << 8);
  EXPECT_FALSE(camera->ShouldDraw(*farOther));
  EXPECT_EQ(RenderWorld::Of(engine).renderers().size(), 3u);
}

TEST(RenderWorld, DisabledComponentsLeaveTheWorldAndCamerasSortByDepth) {
  Engine engine;
  auto* first = engine.CreateObject("a")->AddComponent<Camera>();
  auto* second = engine.CreateObject("b")->AddComponent<Camera>();
  first->depth = 5;
  EXPECT_EQ(RenderWorld::Of(engine).cameras(), (std::vector<Camera*>{second, first}));
  second->gameObject().SetActive(false);
  EXPECT_EQ(RenderWorld::Of(engine).cameras(), (std::vector<Camera*>{first}));
  EXPECT_EQ(Camera::Main(engine), nullptr);  // none is tagged
}
