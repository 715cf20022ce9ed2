// Bugs that would otherwise be undefined behaviour stop at an assert in the
// checking build (the sanitizer build keeps asserts on).
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace {

#ifdef NDEBUG
constexpr bool kAssertsOn = false;
#else
constexpr bool kAssertsOn = true;
#endif

class Probe : public engine::Component {};

TEST(BugAsserts, DereferencingADestroyedObjectsHandleAsserts) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  EXPECT_DEATH(
      {
        engine::Engine engine;
        engine::Handle<engine::GameObject> handle(engine.CreateObject("gone"));
        engine.Destroy(handle.Get());
        engine.Frame(0.01);
        (void)handle->name;
      },
      "handle whose target is destroyed");
  EXPECT_DEATH(
      {
        engine::Handle<Probe> never;
        (void)(*never).enabled();
      },
      "never set");
}

TEST(BugAsserts, AComponentUsedBeforeItIsAttachedAsserts) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  EXPECT_DEATH(
      {
        auto loose = std::make_shared<Probe>();
        (void)loose->transform();
      },
      "before it is attached");
  EXPECT_DEATH(
      {
        auto loose = std::make_shared<Probe>();
        loose->Invoke("Later", 1.0f, [] {});
      },
      "before it is attached");
}

TEST(BugAsserts, TheCheckingBuildKeepsAssertsOn) {
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_TRUE(kAssertsOn) << "the sanitizer build must not define NDEBUG";
#else
  GTEST_SKIP() << "not the sanitizer build";
#endif
}

}  // namespace
