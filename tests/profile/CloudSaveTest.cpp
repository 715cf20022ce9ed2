// The profile's sign-in and cloud save against a real vantorq-services process.
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineFixture.h"
#include "services/protocol/Base64.h"

using testing_support::ApiAnswer;

namespace {
// The cloud profile as stored, read with a second device of the same player.
struct SecondDevice {
  std::unique_ptr<httplib::SSLClient> client;
  testing_support::SignedIn who;
  SecondDevice(testing_support::ServicesProcess& process)
      : client(process.Client()), who(testing_support::SignIn(*client, OnlineServices::DeviceKey())) {}
  std::string path() const { return "/api/v1/players/" + std::to_string(who.playerId) + "/saves/Autosaved4"; }
  ApiAnswer Read() { return testing_support::Get(*client, path(), who.token); }
  std::string Contents() { return *services::DecodeBase64(Read().body["data"].get<std::string>()); }
  ApiAnswer Commit(int64_t base, int64_t played, const std::string& data) {
    return testing_support::Post(*client, path() + "/commit",
                                 nlohmann::json{{"baseVersion", base},
                                                {"description", "other device"},
                                                {"playedTimeSeconds", played},
                                                {"data", services::EncodeBase64(data)}}
                                     .dump(),
                                 who.token);
  }
};
}  // namespace

using CloudSave = OnlineFixture;

TEST_F(CloudSave, TheFirstSignInFindsAnEmptyCloudSaveAndWritesTheProfileToIt) {
  gc().leaderPoints = 75;
  ASSERT_TRUE(SignInProfile()) << process.Log();
  EXPECT_TRUE(log.Contains("Signed in to the games service as Tester"));
  EXPECT_EQ(gc().PlayerName(), "Tester");
  EXPECT_TRUE(log.Contains("GetData True"));
  EXPECT_TRUE(log.Contains("SaveGameLoaded, success=Success"));
  EXPECT_TRUE(log.Contains("no data at all"));
  EXPECT_TRUE(log.Contains("Saving to Autosaved4 (version 0"));
  EXPECT_TRUE(log.Contains("Game Saved Game at "));
  SecondDevice other(process);
  EXPECT_EQ(other.Contents(), gc().DataToString());
  EXPECT_EQ(other.Read().body["game"]["version"], 1);
}

TEST_F(CloudSave, ALoadAndASaveIssuedInTheSameFrameEachDoTheirOwnKind) {
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  const int64_t version = other.Read().body["game"]["version"].get<int64_t>();
  ASSERT_EQ(other.Commit(version, 10, "500#0#01/01/0001 00:00:00#-1#-1#0#False##False#False#0#0#0#0").status(),
            "Success");
  log.sink().Clear();
  gc().leaderPoints = 7;
  gc().SetData();
  gc().GetData();  // the same frame: the shared flag now says "loading"
  ASSERT_TRUE(Settle());
  EXPECT_EQ(log.Count("Saving to Autosaved4"), 1);
  EXPECT_EQ(log.Count(" written"), 1);
  EXPECT_EQ(log.Count("SaveGameLoaded, success=Success"), 1);
  // The save wrote the 7 over the other device's 500, and the load, which was
  // asked for after it, read that back.
  EXPECT_EQ(other.Contents().substr(0, 2), "7#");
  EXPECT_EQ(gc().leaderPoints, 7);
}

TEST_F(CloudSave, EachCommitCarriesThePlayTimeCountedUpFromTheCloudsTotal) {
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  const int64_t version = other.Read().body["game"]["version"].get<int64_t>();
  ASSERT_EQ(other.Commit(version, 5000, gc().DataToString()).status(), "Success");
  gc().SetData();
  ASSERT_TRUE(Settle());
  const ApiAnswer stored = other.Read();
  EXPECT_GE(stored.body["game"]["playedTimeSeconds"].get<int64_t>(), 5000);
  EXPECT_EQ(stored.body["game"]["version"], version + 2);  // this commit built on the other one
  EXPECT_GE(gc().playTime.Seconds(), 5000);
}

TEST_F(CloudSave, ASaveThatLosesAConflictToALongerGameLoadsThatGame) {
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  const int64_t version = other.Read().body["game"]["version"].get<int64_t>();
  // This device opened the game before the other one committed a version
  // played far longer; its commit arrives from the older version.
  SavedGame stale;
  stale.name = "Autosaved4";
  stale.version = version;
  const std::string longer = "900#0#01/01/0001 00:00:00#-1#-1#0#False##False#False#0#0#0#0";
  ASSERT_EQ(other.Commit(version, 99999, longer).status(), "Success");
  gc().leaderPoints = 3;
  log.sink().Clear();
  gc().SavedGameOpened(services::ServiceStatus::Success, stale, SavedGameKind::Save);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cloud save conflict: kept Autosaved4"));
  EXPECT_FALSE(log.Contains("Game Saved Game at"));
  EXPECT_EQ(gc().leaderPoints, 900);  // the longer game, loaded again
  EXPECT_EQ(other.Contents(), longer);
}

TEST_F(CloudSave, TwoSavesWithinOneSecondBothLandAndTheLaterOneIsKept) {
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  log.sink().Clear();
  gc().leaderPoints = 11;
  gc().SetData();
  gc().leaderPoints = 22;
  gc().SetData();  // both open the same version
  ASSERT_TRUE(Settle());
  EXPECT_EQ(log.Count(" written"), 2);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Cloud save conflict"));
  EXPECT_EQ(other.Contents().substr(0, 3), "22#");
  EXPECT_EQ(gc().leaderPoints, 22);
}

TEST_F(CloudSave, APurchaseRefusedDuringAConflictReloadIsAppliedOnTheReloadedProfile) {
  gc().titlesOwned.clear();
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  const int64_t version = other.Read().body["game"]["version"].get<int64_t>();
  SavedGame stale;
  stale.name = "Autosaved4";
  stale.version = version;
  const std::string longer = "900#0#01/01/0001 00:00:00#-1#-1#0#False##False#False#0#0#0#0";
  ASSERT_EQ(other.Commit(version, 99999, longer).status(), "Success");
  gc().leaderPoints = 900;
  gc().SavedGameOpened(services::ServiceStatus::Success, stale, SavedGameKind::Save);
  ASSERT_TRUE(FramesUntil([&] { return log.Contains(engine::LogLevel::Warning, "Cloud save conflict"); }));
  ASSERT_FALSE(gc().loaded()) << "the conflict's reload is on its way";

  const int president = 16;
  gc().Buy({500, president, false, false});  // its save is refused until the reload is in
  EXPECT_TRUE(log.Contains("SetData refused"));
  ASSERT_TRUE(Settle());

  EXPECT_EQ(gc().leaderPoints, 400);
  EXPECT_NE(std::find(gc().titlesOwned.begin(), gc().titlesOwned.end(), president), gc().titlesOwned.end());
  EXPECT_EQ(other.Contents(), gc().DataToString()) << "the purchase is in the cloud";
  EXPECT_EQ(gc().unsavedPurchases(), 0u);
  gc().titlesOwned.clear();
}

TEST_F(CloudSave, ADamagedCloudCopyIsReportedOnceThenReplacedByTheNextSave) {
  ASSERT_TRUE(SignInProfile());
  SecondDevice other(process);
  const int64_t version = other.Read().body["game"]["version"].get<int64_t>();
  ASSERT_EQ(other.Commit(version, 10, "damaged#copy").status(), "Success");
  gc().leaderPoints = 321;
  log.sink().Clear();
  gc().GetData();
  ASSERT_TRUE(Settle());
  gc().GetData();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(log.Count("Cloud profile damaged"), 1);
  EXPECT_TRUE(gc().loaded());
  EXPECT_EQ(gc().leaderPoints, 321) << "this device's profile wins";

  gc().SetData();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(other.Contents(), gc().DataToString());
  EXPECT_TRUE(log.Contains("Cloud profile repaired"));
  log.sink().Clear();
  gc().GetData();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(log.Contains("Cloud profile damaged"));
  EXPECT_EQ(gc().leaderPoints, 321);
}

TEST_F(CloudSave, SignInWithTheServiceDownFailsAndTheProfileStaysOffline) {
  process.Stop();
  gc().GetData();  // the lobby loads the offline profile first
  gc().AuthenticateUser();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("Sign-in to the games service failed: InternalError"); }));
  EXPECT_FALSE(gc().IsSignedIn());
  gc().SetData();
  EXPECT_TRUE(log.Contains("SetData False"));
}
