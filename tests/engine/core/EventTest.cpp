// Events: handlers in subscription order, removal by the subscription from either side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(Event, RaisesEveryHandlerInSubscriptionOrderUntilItsSubscriptionIsDropped) {
  engine::Event<int> fired;
  std::vector<std::string> calls;
  auto first = fired.Subscribe([&](int n) { calls.push_back("first " + std::to_string(n)); });
  {
    auto second = fired.Subscribe([&](int n) { calls.push_back("second " + std::to_string(n)); });
    fired.Raise(1);
  }
  fired.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
  EXPECT_EQ(fired.subscriberCount(), 1u);
}

TEST(Event, AHandlerMayDropAnotherDuringTheRaiseAndThatOneIsNotCalled) {
  engine::Event<> fired;
  engine::Subscription second;
  int secondCalls = 0;
  auto first = fired.Subscribe([&] { second.Reset(); });
  second = fired.Subscribe([&] { ++secondCalls; });
  fired.Raise();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_FALSE(second.active());
}

TEST(Event, ASubscriptionThatOutlivesItsEventDropsQuietly) {
  engine::Subscription kept;
  {
    engine::Event<> fired;
    kept = fired.Subscribe([] {});
  }
  kept.Reset();  // the event is gone: nothing to remove, nothing to crash
  EXPECT_FALSE(kept.active());
}

}  // namespace
