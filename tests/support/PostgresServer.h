// A PostgreSQL server of the machine's Debian packages, for the tests of the
// services' storage: a cluster made with initdb in a temporary folder, reached
// only through a socket in that folder (no TCP listener), and stopped, with the
// folder removed, when the object goes. Run as the postgres user when the tests
// run as root, since the server refuses root.
#pragma once

#include <libpq-fe.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FreePort.h"

namespace testing_support {

class PostgresServer {
 public:
  PostgresServer() {
    bin_ = FindBinaries();
    if (bin_.empty()) {
      why_ = "the PostgreSQL server binaries (initdb, pg_ctl) are not installed: run scripts/install-deps";
      return;
    }
    std::string pattern = "/tmp/vantorq-pg-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      why_ = "cannot make a temporary folder";
      return;
    }
    folder_ = pattern;
    if (::geteuid() == 0) {
      const passwd* user = ::getpwnam("postgres");
      if (!user || ::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
        why_ = "running as root, and there is no postgres user to run the server as";
        return;
      }
      asUser_ = "runuser -u postgres -- ";
    }
    port_ = FreeUdpPort();  // names the socket file only; the folder is ours alone
    const std::string data = (folder_ / "data").string();
    const std::string init = asUser_ + bin_ + "/initdb -D " + data +
                             " -U vantorq -A trust -E UTF8 --locale=C --no-sync --no-instructions > " +
                             (folder_ / "initdb.log").string() + " 2>&1";
    const std::string start =
        asUser_ + bin_ + "/pg_ctl -D " + data + " -l " + (folder_ / "server.log").string() + " -w -t 30 -o \"-p " +
        std::to_string(port_) + " -k " + folder_.string() +
        " -c listen_addresses='' -c fsync=off -c full_page_writes=off -c shared_buffers=16MB\" start > /dev/null 2>&1";
    if (std::system(init.c_str()) != 0) {
      why_ = "initdb failed: see " + (folder_ / "initdb.log").string();
      return;
    }
    if (std::system(start.c_str()) != 0) {
      why_ = "the server did not start: see " + (folder_ / "server.log").string();
      return;
    }
    started_ = true;
  }
  ~PostgresServer() {
    if (started_) {
      const std::string stop =
          asUser_ + bin_ + "/pg_ctl -D " + (folder_ / "data").string() + " -m immediate -w stop > /dev/null 2>&1";
      if (std::system(stop.c_str()) != 0) return;  // keep the folder to see why
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool running() const { return started_; }
  const std::string& why() const { return why_; }

  // The URL of a database.
  std::string Url(const std::string& database) const {
    return "postgresql://vantorq@/" + database + "?host=" + folder_.string() + "&port=" + std::to_string(port_);
  }
  // A fresh, empty database; its URL ("" when it cannot be made).
  std::string NewDatabase() {
    static std::atomic<int> next{0};
    const std::string name = "t" + std::to_string(++next);
    PGconn* conn = PQconnectdb(Url("postgres").c_str());
    bool made = PQstatus(conn) == CONNECTION_OK;
    if (made) {
      PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());  // a name of ours
      made = PQresultStatus(result) == PGRES_COMMAND_OK;
      PQclear(result);
    }
    PQfinish(conn);
    return made ? Url(name) : "";
  }

  // One server for the whole test program: made at the first call.
  static PostgresServer& Shared() {
    static PostgresServer server;
    return server;
  }

 private:
  static std::string FindBinaries() {
    std::string best;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
      const std::filesystem::path bin = entry.path() / "bin";
      if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") && bin.string() > best)
        best = bin.string();
    }
    return best;
  }

  std::string bin_;
  std::string asUser_;
  std::filesystem::path folder_;
  int port_ = 0;
  bool started_ = false;
  std::string why_;
};

}  // namespace testing_support
