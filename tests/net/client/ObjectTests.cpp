// Tests of networked objects: creation, destruction, late joiners, leaving
// members and the state stream.
#include <gtest/gtest.h>

#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

const engine::Quaternion kNoTurn(1, 0, 0, 0);

int CountSoldiers(TestPeer& peer) {
  int count = 0;
  for (engine::GameObject* root : peer.engine->RootObjects()) {
    if (root->name == "Soldier" && !root->isDestroyed()) ++count;
  }
  return count;
}

TEST(Objects, AnInstantiatedObjectAppearsOnEveryClientOwnedByItsCreator) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* mine = a.client->Instantiate("Soldier", engine::Vector3(1, 2, 3), kNoTurn);
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->GetComponent<NetView>()->isMine());
  EXPECT_EQ(mine->GetComponent<NetView>()->viewId(), 1001);
  ASSERT_TRUE(net.RunUntil([&] { return CountSoldiers(b) == 1; }));
  NetView* copy = b.client->FindView(1001);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isMine());
  EXPECT_EQ(copy->owner()->nickname(), "A");
  EXPECT_EQ(copy->gameObject().transform().position(), engine::Vector3(1, 2, 3));
}

TEST(Objects, ALateJoinerGetsTheObjectsThatStillExistAndNotTheDestroyedOnes) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  engine::GameObject* kept = a.client->Instantiate("Soldier", engine::Vector3(1, 0, 0), kNoTurn);
  engine::GameObject* gone = a.client->Instantiate("Soldier", engine::Vector3(2, 0, 0), kNoTurn);
  net.RunFor(0.2);
  a.client->Destroy(gone);
  net.RunFor(0.2);
  TestPeer& late = net.InRoom("Late", "R");
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(late), 1);
  NetView* view = late.client->FindView(kept->GetComponent<NetView>()->viewId());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject().transform().position(), engine::Vector3(1, 0, 0));
}

TEST(Objects, TheObjectsOfALeavingMemberVanishOnEveryClient) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  b.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  b.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  a.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  ASSERT_TRUE(net.RunUntil([&] { return CountSoldiers(a) == 3 && CountSoldiers(c) == 3; }));
  b.client->LeaveRoom();
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(a), 1);
  EXPECT_EQ(CountSoldiers(c), 1);
  EXPECT_EQ(CountSoldiers(b), 0) << "the leaver's own copies are gone too";
  TestPeer& late = net.InRoom("Late", "R");
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(late), 1);
}

TEST(Objects, OnlyTheOwnerOrTheMasterDestroysAnObject) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  c.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  ASSERT_TRUE(net.RunUntil([&] { return CountSoldiers(a) == 1 && CountSoldiers(b) == 1; }));
  b.client->Destroy(&b.client->FindView(3001)->gameObject());
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(a), 1) << "B is neither owner nor master";
  a.client->Destroy(&a.client->FindView(3001)->gameObject());
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(b), 0);
  EXPECT_EQ(CountSoldiers(c), 0);
}

TEST(Objects, TheStateStreamCarriesTheSendersClockAndActorAtTheSendRate) {
  LoopbackRoom net({20.0, 5.0, 10.0, true, 7});
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* mine = a.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  auto* mover = mine->GetComponent<TestMover>();
  net.RunFor(0.5);
  for (int i = 0; i < 60; ++i) {
    mover->position = engine::Vector3(static_cast<float>(i), 0, 0);
    net.Step();
  }
  net.RunFor(0.5);
  auto* remote = b.client->FindView(1001)->gameObject().GetComponent<TestMover>();
  // About 10 a second for 1.5 s, less the 10 % lost.
  EXPECT_GE(remote->received.size(), 8u);
  EXPECT_LE(remote->received.size(), 17u);
  for (const MessageInfo& info : remote->infos) {
    EXPECT_EQ(info.senderActor, 1);
    EXPECT_GT(info.timestamp, kRoomClockStartSeconds);
    EXPECT_LT(info.timestamp, b.client->time());
  }
  EXPECT_TRUE(mover->received.empty()) << "the owner never reads its own stream";
}

// Jitter far above the send interval reorders the states on the way: the
// receiver takes them in send order only, dropping the ones overtaken.
TEST(Objects, AStateOvertakenOnTheWayIsDroppedSoTheStreamArrivesInSendOrder) {
  LoopbackRoom net({20.0, 150.0, 0.0, true, 3});
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* mine = a.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  auto* mover = mine->GetComponent<TestMover>();
  net.RunFor(0.5);
  for (int i = 0; i < 300; ++i) {
    mover->position = engine::Vector3(static_cast<float>(i), 0, 0);
    net.Step();
  }
  net.RunFor(0.5);
  auto* remote = b.client->FindView(1001)->gameObject().GetComponent<TestMover>();
  ASSERT_GE(remote->infos.size(), 10u);
  EXPECT_GT(b.client->statesOvertaken(), 0u) << "the jitter reordered some";
  for (size_t i = 1; i < remote->infos.size(); ++i) {
    EXPECT_GE(remote->infos[i].timestamp, remote->infos[i - 1].timestamp) << "state " << i;
    EXPECT_GE(remote->received[i].x, remote->received[i - 1].x) << "state " << i;
  }
}

TEST(Objects, AReliableStreamSendsOnlyWhenTheStateChanged) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* mine = a.client->Instantiate("Soldier", engine::Vector3(0), kNoTurn);
  mine->GetComponent<NetView>()->synchronization = ViewSynchronization::Reliable;
  net.RunFor(1.0);
  mine->GetComponent<TestMover>()->position = engine::Vector3(5, 0, 0);
  net.RunFor(1.0);
  auto* remote = b.client->FindView(1001)->gameObject().GetComponent<TestMover>();
  ASSERT_EQ(remote->received.size(), 2u);
  EXPECT_EQ(remote->received[1], engine::Vector3(5, 0, 0));
}

TEST(Objects, ASceneViewWithAFixedIdReceivesCallsOnEveryClient) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  std::vector<std::string> got;
  for (TestPeer* peer : {&a, &b}) {
    auto* view = peer->engine->CreateObject("Match")->AddComponent<NetView>();
    view->SetViewId(100);
    view->RegisterTypedCall<std::string, std::string, std::string, int32_t, int32_t>(
        "PostActivityRemote", [&got, peer](const std::string& l, const std::string&, const std::string&, int32_t,
                                           int32_t, const MessageInfo& info) {
          got.push_back(peer->client->localPlayer()->nickname() + ":" + l + ":" + std::to_string(info.senderActor));
        });
  }
  net.RunFor(0.2);
  b.client->FindView(100)->RPC("PostActivityRemote", CallTarget::All, "B", " joined ", "TEAM A", 1, 2);
  net.RunFor(0.2);
  EXPECT_EQ(got, (std::vector<std::string>{"B:B:2", "A:B:2"}));
  EXPECT_TRUE(a.client->FindView(100)->isMine()) << "a scene view is the master's";
}

}  // namespace
}  // namespace net::test
