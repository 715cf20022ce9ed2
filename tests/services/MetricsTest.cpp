// The metrics scrape of vantorq-services: off unless asked for, on loopback,
// and counting what the process really answered.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "services/storage/PgConnection.h"
#include "tests/services/RawConnection.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
int MetricsPortOf(const std::string& log) {
  const std::string said = "metrics on http://127.0.0.1:";
  const size_t at = log.find(said);
  return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + said.size());
}

// The value of one sample line (name with its labels, as written), or -1.
double Sample(const std::string& text, const std::string& series) {
  const size_t at = text.find("\n" + series + " ");
  if (at == std::string::npos) return -1;
  return std::atof(text.c_str() + at + series.size() + 2);
}
}  // namespace

TEST(ServicesMetrics, TheScrapeCountsRequestsByRouteLatenciesRefusalsAndConnections) {
  ServicesProcess services(nlohmann::json{{"metricsPort", 0}});
  ASSERT_TRUE(services.Start()) << services.Log();
  const int port = MetricsPortOf(services.Log());
  ASSERT_GT(port, 0) << services.Log();
  auto client = services.Client();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Get(*client, "/health").status(), "Success");
  ASSERT_GT(SignIn(*client, "device-metrics-0123456789").playerId, 0);
  EXPECT_EQ(Get(*client, "/api/v1/leaderboards/lp", "forged-token-0123456789abcdef0123456789").code, 401);
  EXPECT_EQ(Get(*client, "/no/such/path/secret-looking-name").code, 404);

  RawConnection held(services.port()), another(services.port());  // open while the scrape runs
  ASSERT_TRUE(held.Handshake(services.certificateFile()) && another.Handshake(services.certificateFile()));

  httplib::Client scraper("127.0.0.1", port);
  const auto scrape = scraper.Get("/metrics");
  ASSERT_TRUE(scrape);
  EXPECT_EQ(scrape->status, 200);
  EXPECT_NE(scrape->get_header_value("Content-Type").find("text/plain"), std::string::npos);
  const std::string& text = scrape->body;
  EXPECT_EQ(Sample(text, R"(vantorq_services_requests_total{route="/health",method="GET",code="200"})"), 3) << text;
  EXPECT_EQ(Sample(text, R"(vantorq_services_request_duration_seconds_count{route="/health"})"), 3);
  EXPECT_EQ(Sample(text, R"(vantorq_services_request_duration_seconds_bucket{route="/health",le="+Inf"})"), 3);
  EXPECT_GE(Sample(text, R"(vantorq_services_refusals_total{reason="bad-token"})"), 1);
  EXPECT_EQ(Sample(text, R"(vantorq_services_requests_total{route="unmatched",method="other",code="404"})"), 1);
  EXPECT_EQ(text.find("secret-looking-name"), std::string::npos) << "a path nobody routes is never a label";
  EXPECT_EQ(Sample(text, "vantorq_services_storage_errors_total"), 0);
  EXPECT_GE(Sample(text, "vantorq_services_open_connections"), 2);
  // Buckets are cumulative: never fewer below a larger bound.
  const std::string bucket = "vantorq_services_request_duration_seconds_bucket{route=\"";
  std::map<std::string, long> last;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(bucket, 0) != 0) continue;
    const std::string route = line.substr(bucket.size(), line.find("\",le=") - bucket.size());
    const long value = std::stol(line.substr(line.rfind(' ') + 1));
    EXPECT_GE(value, last[route]) << line;
    last[route] = value;
  }
  EXPECT_FALSE(last.empty());

  EXPECT_EQ(scraper.Get("/other")->status, 404);
  EXPECT_EQ(scraper.Post("/metrics", "", "text/plain")->status, 405);
}

TEST(ServicesMetrics, NoMetricsPortIsOpenUnlessOneIsConfigured) {
  ServicesProcess services;
  ASSERT_TRUE(services.Start()) << services.Log();
  EXPECT_EQ(MetricsPortOf(services.Log()), 0);
  EXPECT_EQ(services.Log().find("metrics on"), std::string::npos);
}

TEST(ServicesMetrics, AFailedStorageCallIsCountedAndAnsweredAsAnInternalError) {
  PostgresServer& server = PostgresServer::Shared();
  if (!server.running()) GTEST_SKIP() << "no PostgreSQL to test on: " << server.why();
  const std::string url = server.NewDatabase();
  ServicesProcess services(nlohmann::json{{"metricsPort", 0}, {"storage", url}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, "device-metrics-0123456789");
  ASSERT_GT(ann.playerId, 0);
  PGconn* raw = PQconnectdb(url.c_str());
  ASSERT_TRUE(services::PgExec(raw, "DROP TABLE scores").ok());  // what a broken database looks like to a call
  PQfinish(raw);
  const ApiAnswer posted = Post(*client, "/api/v1/players/" + std::to_string(ann.playerId) + "/leaderboards/lp",
                                nlohmann::json{{"score", 5}}.dump(), ann.token);
  EXPECT_EQ(posted.status(), "InternalError");
  // A token check the storage could not make is no verdict on the token.
  raw = PQconnectdb(url.c_str());
  ASSERT_TRUE(services::PgExec(raw, "DROP TABLE tokens").ok());
  PQfinish(raw);
  EXPECT_EQ(Get(*client, "/api/v1/leaderboards/lp", ann.token).status(), "InternalError");
  httplib::Client scraper("127.0.0.1", MetricsPortOf(services.Log()));
  const auto scrape = scraper.Get("/metrics");
  ASSERT_TRUE(scrape);
  EXPECT_EQ(Sample(scrape->body, "vantorq_services_storage_errors_total"), 2);
  EXPECT_EQ(Sample(scrape->body, R"(vantorq_services_refusals_total{reason="bad-token"})"), -1) << "never counted";
}
