// The effect pool: pieces live their time and go, a tracer goes once its tail has
// reached the end of the shot, a full pool reuses its oldest pieces instead of
// growing, so a long burst of fire costs no more than the pool holds, and what no
// camera would see up close is not made.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectPool.h"

namespace engine {
namespace {

TEST(EffectPool, PiecesLiveTheirTimeAndAFullPoolReusesItsOldest) {
  Engine engine;
  engine.CreateObject("Eyes")->AddComponent<Camera>();
  EffectPool& pool = EffectPool::Of(engine);
  EXPECT_EQ(&EffectPool::Of(engine), &pool) << "one pool per scene";
  pool.Burst({0, 0, 0}, {0, 1, 0}, kWhite, 10, 2.0f, 0.05f, 0.3f);
  pool.Tracer({0, 0, 0}, {0, 0, 35.0f}, kWhite);
  pool.Decal({0, 0, 5}, {0, 0, -1}, kBlack, 0.1f);
  EXPECT_EQ(pool.liveSparks(), 10);
  EXPECT_EQ(pool.liveTracers(), 1);
  EXPECT_EQ(pool.liveDecals(), 1);
  engine.Frame(0.05);
  EXPECT_EQ(pool.liveTracers(), 1) << "35 units at 350 a second: still on its way";
  for (int i = 0; i < 10; ++i) engine.Frame(0.05);
  EXPECT_EQ(pool.liveSparks(), 0) << "at most 0.36 s";
  EXPECT_EQ(pool.liveTracers(), 0);
  EXPECT_EQ(pool.liveDecals(), 1) << "marks stay for seconds";
  for (int i = 0; i < 200; ++i) engine.Frame(0.05);
  EXPECT_EQ(pool.liveDecals(), 0);

  for (int shot = 0; shot < 100; ++shot) {
    pool.Burst({0, 0, 0}, {0, 1, 0}, kWhite, 8, 2.0f, 0.05f, 5.0f);
    pool.Tracer({0, 0, 0}, {0, 0, 300.0f}, kWhite);
    pool.Decal({0, 0, 5}, {0, 0, -1}, kBlack, 0.1f);
  }
  EXPECT_EQ(pool.liveSparks(), EffectPool::kSparks);
  EXPECT_EQ(pool.liveTracers(), EffectPool::kTracers);
  EXPECT_EQ(pool.liveDecals(), EffectPool::kDecals);
}

TEST(EffectPool, NothingIsMadeWhereNoCameraWouldSeeItUpClose) {
  Engine engine;
  EffectPool& pool = EffectPool::Of(engine);
  pool.Burst({0, 0, 0}, {0, 1, 0}, kWhite, 4, 2.0f, 0.05f, 1.0f);
  pool.Decal({0, 0, 5}, {0, 0, -1}, kBlack, 0.1f);
  pool.Tracer({0, 0, 0}, {0, 0, 30}, kWhite);
  EXPECT_EQ(pool.liveSparks() + pool.liveDecals() + pool.liveTracers(), 0) << "headless: no camera at all";
  engine.CreateObject("Eyes")->AddComponent<Camera>();
  const float far = EffectPool::kDetailDistance + 5.0f;
  pool.Burst({far, 0, 0}, {0, 1, 0}, kWhite, 4, 2.0f, 0.05f, 1.0f);
  pool.Decal({far, 0, 0}, {-1, 0, 0}, kBlack, 0.1f);
  EXPECT_EQ(pool.liveSparks() + pool.liveDecals(), 0) << "beyond the detail distance";
  pool.Tracer({far, 0, 0}, {far, 0, 30}, kWhite);
  EXPECT_EQ(pool.liveTracers(), 1) << "a tracer is seen from further away";
  pool.Decal({far - 10.0f, 0, 0}, {-1, 0, 0}, kBlack, 0.1f);
  EXPECT_EQ(pool.liveDecals(), 1);
}

}  // namespace
}  // namespace engine
