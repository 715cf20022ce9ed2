// How vantorq-services starts: what it refuses to start on (a taken port, a
// missing config, a bad address), the files it leaves (owner-only database,
// a leaf certificate), and the TLS it offers.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/services/RawConnection.h"
#include "tests/support/FreePort.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
struct ProcessRun {
  int exitCode = -1;
  std::string output;
};

// Runs vantorq-services with arguments to its end (each case here ends at once).
ProcessRun RunServices(const std::string& arguments) {
  ProcessRun run;
  FILE* pipe = ::popen((std::string(VANTORQ_SERVICES_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
}  // namespace

TEST(ServicesStartup, ATakenPortAMissingConfigAndABadAddressAreRefusedWithTheReason) {
  ServicesProcess first;
  ASSERT_TRUE(first.Start()) << first.Log();
  TempFolder folder("vantorq-services-startup");
  const std::string data = " --data " + (folder.path() / "data").string();
  struct Case {
    const char* what;
    std::string arguments;
    const char* said;
  };
  const Case cases[] = {
      {"a taken port", "--config " + first.configFile().string() + " --port " + std::to_string(first.port()) + data,
       "Address already in use"},
      {"a missing config", "--config " + (folder.path() / "nowhere.json").string() + data, "nowhere.json"},
      {"a bad address", "--config " + first.configFile().string() + " --address 999.9.9.9" + data,
       "the address 999.9.9.9 is not"},
      {"an unknown storage", "--config " + first.configFile().string() + " --storage mysql://h/db" + data,
       "the storage must be sqlite or a postgresql:// URL"},
      {"a PostgreSQL URL that does not read",
       "--config " + first.configFile().string() + " --storage 'postgresql://[::1/db'" + data, "unreadable URL"},
      {"a PostgreSQL database that does not answer",
       "--config " + first.configFile().string() +
           " --storage postgresql://127.0.0.1:" + std::to_string(FreeUdpPort()) + "/db" + data,
       "cannot connect to the database db on 127.0.0.1"},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunServices(c.arguments);
    EXPECT_NE(run.exitCode, 0) << c.what;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.what << ": " << run.output;
    EXPECT_EQ(run.output.find("listening on"), std::string::npos) << c.what << ": " << run.output;
  }
  EXPECT_EQ(Get(*first.Client(), "/health").status(), "Success");  // the first one still has its port
}

TEST(ServicesStartup, TheDatabaseIsTheOwnersAndTheCertificateIsAPinnedLeaf) {
  ServicesProcess services;
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  ASSERT_GT(SignIn(*client, "device-files-0123456789").playerId, 0);
  for (const char* suffix : {"", "-wal"}) {
    const std::filesystem::path file = services.databaseFile().string() + suffix;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(std::filesystem::status(file).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << file;
  }
  FILE* in = std::fopen(services.certificateFile().c_str(), "r");
  X509* certificate = PEM_read_X509(in, nullptr, nullptr, nullptr);
  std::fclose(in);
  ASSERT_NE(certificate, nullptr);
  EXPECT_EQ(X509_check_ca(certificate), 0) << "the generated certificate is an authority";
  X509_free(certificate);
}

TEST(ServicesStartup, Tls12OffersOnlyAeadSuites) {
  ServicesProcess services;
  ASSERT_TRUE(services.Start()) << services.Log();
  struct Case {
    const char* suites;
    bool accepted;
  };
  const Case cases[] = {{"ECDHE-ECDSA-AES128-GCM-SHA256", true},
                        {"ECDHE-ECDSA-CHACHA20-POLY1305", true},
                        {"ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA384:ECDHE-ECDSA-AES128-SHA256", false},
                        {"AES128-SHA:AES256-SHA:AES128-GCM-SHA256", false}};
  for (const Case& c : cases) {
    RawConnection connection(services.port());
    EXPECT_EQ(connection.Handshake(services.certificateFile(), c.suites), c.accepted) << c.suites;
  }
}
