// One libpq connection and the results of its queries. Values only ever reach
// SQL as parameters ($1, $2, ...), never as text of the query; bytes travel in
// the binary format, everything else as text.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace services {

struct PgParam {
  PgParam(int64_t value) : text(std::to_string(value)) {}  // NOLINT: parameters read as values
  PgParam(int value) : text(std::to_string(value)) {}      // NOLINT
  PgParam(std::string_view value) : text(value) {}         // NOLINT
  PgParam(const std::string& value) : text(value) {}       // NOLINT
  PgParam(const char* value) : text(value) {}              // NOLINT
  static PgParam Bytes(std::string_view bytes) {
    PgParam param(bytes);
    param.binary = true;
    return param;
  }
  std::string text;
  bool binary = false;
};

class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result) {}
  ~PgResult() { PQclear(result_); }
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PgResult& operator=(PgResult&&) = delete;

  // The statement ran (rows or none).
  bool ok() const;
  int rows() const { return result_ ? PQntuples(result_) : 0; }
  int64_t affected() const;
  int64_t Int(int row, int column) const;
  std::string Text(int row, int column) const;
  std::string Bytes(int row, int column) const;  // a bytea column
  // The five-character SQLSTATE of a failure ("" when none).
  std::string State() const;
  std::string Error() const;

 private:
  PGresult* result_;
};

// Runs one statement with parameters on conn; a failure is logged, and its
// SQLSTATE kept for PgLastFailureState on this thread.
PgResult PgExec(PGconn* conn, const char* sql, std::initializer_list<PgParam> params = {});
const std::string& PgLastFailureState();
// Runs a script of several statements that take no parameters (the schema's steps).
bool PgExecScript(PGconn* conn, const char* sql);

}  // namespace services
