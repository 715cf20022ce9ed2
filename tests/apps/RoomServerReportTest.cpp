// A real vantorq-server reporting to a real vantorq-services: two signed-in
// players finish a round in a room, the room server reports it with its key, the
// services credit the leader-points board, and a client's score beyond the
// credit is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "net/client/NetClient.h"
#include "net/client/NetRoom.h"
#include "net/transport/EnetTransport.h"
#include "tests/support/FreePort.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
const std::string kBoard = "leaderboard_leader_points";
const std::string kRoomServerKey = "room-server-key-0123456789abcdef0123456789";

// The room server process, its log in folder; stopped with SIGTERM at the end.
class RoomServerProcess {
 public:
  RoomServerProcess(const std::filesystem::path& folder, std::vector<std::string> extraArgs)
      : log_(folder / "room-server.log"), port_(FreeUdpPort()) {
    std::vector<std::string> args = {VANTORQ_SERVER_BINARY,
                                     "--config",
                                     VANTORQ_SERVER_CONFIG,
                                     "--address",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(port_),
                                     "--region",
                                     "eu",
                                     "--shards",
                                     "1",
                                     "--stats-seconds",
                                     "0",
                                     "--max-seconds",
                                     "120"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~RoomServerProcess() {
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 400 && waitpid(pid_, &status, WNOHANG) != pid_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, WNOHANG);
  }
  bool WaitUntilListening() const {
    for (int i = 0; i < 600; ++i) {
      if (Log().find("listening on") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string Log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::filesystem::path log_;
  int port_;
  pid_t pid_ = -1;
};

// One game client in its own engine, connected over UDP.
struct Member {
  engine::Engine engine;
  net::NetClient* client = nullptr;
  explicit Member(const std::string& server, const std::string& name) {
    net::ClientSettings settings;
    settings.regions = {{"eu", server}};
    settings.transportFactory = [] { return net::CreateEnetClientTransport(5000); };
    settings.rememberBestRegion = false;
    settings.nickname = name;
    client = &engine.AddSubsystem<net::NetClient>(&engine, settings);
  }
};

// Steps both members until done() or 30 s.
bool RunBoth(Member& a, Member& b, const std::function<bool()>& done) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    a.engine.Frame(0.01);
    b.engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

int64_t BoardScoreOf(httplib::SSLClient& client, const SignedIn& who) {
  const ApiAnswer top = Get(client, "/api/v1/leaderboards/" + kBoard + "?top=10", who.token);
  for (const auto& entry : top.body["entries"]) {
    if (entry["playerId"].get<int64_t>() == who.playerId) return entry["score"].get<int64_t>();
  }
  return -1;
}
}  // namespace

TEST(RoomServerReports, AFinishedRoundCreditsTheBoardAndAScoreBeyondItIsRefused) {
  TempFolder folder("vantorq-room-reports");
  const std::filesystem::path keyFile = folder.path() / "room-server.key";
  std::ofstream(keyFile) << kRoomServerKey << "\n";
  ServicesProcess services(nlohmann::json{{"creditedLeaderboard", kBoard}, {"roomServerKeyFile", keyFile.string()}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto api = services.Client();
  const SignedIn ann = SignIn(*api, "device-ann-0123456789abcdef", "Ann");
  const SignedIn bob = SignIn(*api, "device-bob-0123456789abcdef", "Bob");
  ASSERT_GT(ann.playerId, 0);

  RoomServerProcess server(folder.path(),
                           {"--services", "127.0.0.1:" + std::to_string(services.port()), "--services-ca",
                            services.certificateFile().string(), "--services-key-file", keyFile.string()});
  ASSERT_TRUE(server.WaitUntilListening()) << server.Log();
  const std::string version = "vantorqV1m-reports-" + std::to_string(services.port());
  Member a(server.address(), "Ann"), b(server.address(), "Bob");
  net::RoomOptions options;
  options.customProperties.Set("GameMode", net::Value("TDM"));
  a.client->ConnectToRegion("eu", version);
  b.client->ConnectToRegion("eu", version);
  ASSERT_TRUE(RunBoth(a, b, [&] {
    for (Member* m : {&a, &b}) {
      if (m->client->isConnected() && !m->client->inRoom()) m->client->JoinOrCreateRoom("reports", options);
    }
    return a.client->inRoom() && b.client->inRoom() && a.client->playerList().size() == 2 &&
           b.client->playerList().size() == 2;
  })) << server.Log();
  Member& master = a.client->localPlayer()->isMasterClient() ? a : b;
  // Each member publishes its own services id and team; the master runs the round.
  a.client->localPlayer()->SetCustomProperties(
      {{"PlayerId", net::Value(std::to_string(ann.playerId))}, {"Team", net::Value(1)}});
  b.client->localPlayer()->SetCustomProperties(
      {{"PlayerId", net::Value(std::to_string(bob.playerId))}, {"Team", net::Value(2)}});
  master.client->currentRoom()->SetCustomProperties({{"GameStatus", net::Value(0)}});
  ASSERT_TRUE(RunBoth(a, b, [&] {
    return master.client->playerList().size() == 2 &&
           master.client->FindPlayer(b.client->localPlayer()->actorNumber())->customProperties().Has("PlayerId");
  }));
  // The room server reports no round shorter than the game's rules allow.
  const auto roundStart = std::chrono::steady_clock::now();
  RunBoth(a, b, [&] { return std::chrono::steady_clock::now() - roundStart > std::chrono::milliseconds(15500); });
  master.client->FindPlayer(a.client->localPlayer()->actorNumber())->SetCustomProperties({{"Kills", net::Value(3)}});
  master.client->FindPlayer(b.client->localPlayer()->actorNumber())->SetCustomProperties({{"Kills", net::Value(1)}});
  master.client->currentRoom()->SetCustomProperties({{"GameStatus", net::Value(1)}});

  // Team 1 won: Ann 3 kills and a first win (60 + 100), Bob 1 kill (20).
  ASSERT_TRUE(RunBoth(a, b, [&] { return BoardScoreOf(*api, bob) == 20; })) << server.Log() << services.Log();
  EXPECT_EQ(BoardScoreOf(*api, ann), 160);
  const std::string path = "/api/v1/players/" + std::to_string(ann.playerId) + "/leaderboards/" + kBoard;
  EXPECT_EQ(Post(*api, path, nlohmann::json{{"score", 160}}.dump(), ann.token).status(), "Success");
  const ApiAnswer beyond = Post(*api, path, nlohmann::json{{"score", 161}}.dump(), ann.token);
  EXPECT_EQ(beyond.status(), "BadInputError");
  EXPECT_NE(beyond.body.value("error", "").find("not recorded"), std::string::npos);
  EXPECT_EQ(BoardScoreOf(*api, ann), 160);
  EXPECT_EQ(server.Log().find(kRoomServerKey), std::string::npos);
}
