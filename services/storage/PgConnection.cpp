// Running parameterised statements on libpq.
#include "services/storage/PgConnection.h"

#include <vector>

#include "engine/core/Log.h"

namespace services {

namespace {
thread_local std::string lastFailureState;
}  // namespace

const std::string& PgLastFailureState() { return lastFailureState; }

bool PgResult::ok() const {
  const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int64_t PgResult::affected() const {
  const char* count = result_ ? PQcmdTuples(result_) : "";
  return *count ? std::stoll(count) : 0;
}

int64_t PgResult::Int(int row, int column) const {
  if (PQgetisnull(result_, row, column)) return 0;
  return std::stoll(PQgetvalue(result_, row, column));
}

std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

std::string PgResult::Bytes(int row, int column) const {
  size_t length = 0;
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
  if (!bytes) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

std::string PgResult::State() const {
  const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

std::string PgResult::Error() const { return result_ ? PQresultErrorMessage(result_) : "no result (out of memory)"; }

namespace {
void LogFailure(const PgResult& result) {
  lastFailureState = result.State();
  std::string message = result.Error();
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  engine::Log::Error("services storage: " + message);
}
}  // namespace

bool PgExecScript(PGconn* conn, const char* sql) {
  const PgResult result(PQexec(conn, sql));
  if (!result.ok()) LogFailure(result);
  return result.ok();
}

PgResult PgExec(PGconn* conn, const char* sql, std::initializer_list<PgParam> params) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const PgParam& param : params) {
    values.push_back(param.text.data());
    lengths.push_back(static_cast<int>(param.text.size()));
    formats.push_back(param.binary ? 1 : 0);
  }
  // Text parameters must end in a NUL; std::string guarantees one after its data.
  PgResult result(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                               formats.data(), 0));
  if (!result.ok()) LogFailure(result);
  return result;
}

}  // namespace services
