// Tests of the round results the room server tells its sink: a round's end marked
// by the master's "GameStatus", each member's kills, win and published player id,
// and no result from a write the server refuses.
#include <gtest/gtest.h>

#include "net/server/RoundResultSink.h"
#include "net/server/ServerConfig.h"
#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

// Keeps every result as "room status: id kills won/lost, ...".
struct RecordingSink : RoundResultSink {
  std::vector<std::string> results;
  void Report(const RoundResult& result) override {
    std::string line = result.room + " " + result.gameMode + " " + std::to_string(result.gameStatus) + ":";
    for (const PlayerRoundResult& p : result.players) {
      line += " " + p.playerId + " " + std::to_string(p.kills) + (p.won ? " won" : " lost");
    }
    results.push_back(line);
  }
};

// A server with the shipped write rules, whose rounds go to sink.
ServerConfig ConfigWith(RecordingSink& sink) {
  ServerConfig shipped;
  std::string error;
  EXPECT_TRUE(LoadServerConfig(VANTORQ_SERVER_CONFIG, shipped, error)) << error;
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.writeRules = shipped.writeRules;
  config.roundResults = &sink;
  return config;
}

using RoundResults = testing::Test;

TEST_F(RoundResults, EachRoundEndIsToldOnceWithTheKillsAndWinsOfTheSignedInMembers) {
  RecordingSink sink;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, ConfigWith(sink));
  RoomOptions options;
  options.customProperties.Set("GameMode", Value("TDM"));
  TestPeer& a = net.InRoom("A", "R", options);
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& guest = net.InRoom("Guest", "R");  // never signed in: publishes no id
  net.RunFor(0.2);
  NetRoom& room = *a.client->currentRoom();
  room.SetCustomProperties({{"GameStatus", Value(0)}});
  a.client->localPlayer()->SetCustomProperties({{"PlayerId", Value("11")}, {"Team", Value(1)}});
  b.client->localPlayer()->SetCustomProperties({{"PlayerId", Value("12")}, {"Team", Value(2)}});
  guest.client->localPlayer()->SetCustomProperties({{"PlayerId", Value("")}, {"Team", Value(1)}});
  net.RunFor(0.2);
  a.client->FindPlayer(1)->SetCustomProperties({{"Kills", Value(3)}});
  a.client->FindPlayer(2)->SetCustomProperties({{"Kills", Value(1)}});
  net.RunFor(0.2);
  struct Step {
    PropertyTable write;
    double thenSeconds;    // played before the next step
    const char* expected;  // nullptr: no result
  };
  const Step steps[] = {
      {{{"GameStatus", Value(1)}, {"WinningPlayer", Value(nullptr)}}, 15.0, "R TDM 1: 11 3 won 12 1 lost"},
      {{{"GameStatus", Value(1)}}, 0.2, nullptr},   // still over: the same round
      {{{"GameStatus", Value(0)}}, 16.0, nullptr},  // the next round starts
      {{{"GameStatus", Value(3)}, {"WinningPlayer", Value(ActorRef{2})}}, 0.2, "R TDM 3: 11 3 lost 12 1 won"},
      {{{"GameStatus", Value(0)}}, 5.0, nullptr},
      // Sooner than any rule of the game ends a round: not reported.
      {{{"GameStatus", Value(2)}}, 0.2, nullptr},
  };
  net.RunFor(15.0);
  for (const Step& step : steps) {
    sink.results.clear();
    room.SetCustomProperties(step.write);
    net.RunFor(step.thenSeconds);
    if (step.expected == nullptr) {
      EXPECT_TRUE(sink.results.empty()) << step.write.Describe() << ": " << sink.results.front();
    } else {
      EXPECT_EQ(sink.results, std::vector<std::string>{step.expected}) << step.write.Describe();
    }
  }
}

TEST_F(RoundResults, NoMemberButTheMasterEndsARoundOrWritesAnothersPlayerId) {
  RecordingSink sink;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, ConfigWith(sink));
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.2);
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(0)}});
  b.client->localPlayer()->SetCustomProperties({{"PlayerId", Value("12")}, {"Team", Value(1)}});
  net.RunFor(0.2);
  // The master may not put its own id on another member, nor may a member end the round.
  net.RunFor(15.0);
  a.client->FindPlayer(2)->SetCustomProperties({{"PlayerId", Value("11")}});
  b.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(1)}});
  net.RunFor(0.3);
  EXPECT_TRUE(sink.results.empty());
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(1)}});
  net.RunFor(0.2);
  EXPECT_EQ(sink.results, std::vector<std::string>{"R  1: 12 0 won"});
}

}  // namespace
}  // namespace net::test
