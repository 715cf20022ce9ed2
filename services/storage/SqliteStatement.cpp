// Prepared statements.
#include "services/storage/SqliteStatement.h"

#include "engine/core/Log.h"

namespace services {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
    engine::Log::Error(std::string("services storage: cannot prepare statement: ") + sqlite3_errmsg(db));
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  if (statement_ == nullptr || sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) bindFailed_ = true;
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  if (statement_ == nullptr ||
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    bindFailed_ = true;
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  if (statement_ == nullptr ||
      sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    bindFailed_ = true;
  return *this;
}

int SqliteStatement::Step() {
  if (statement_ == nullptr || bindFailed_) return SQLITE_MISUSE;
  const int code = sqlite3_step(statement_);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    engine::Log::Error(std::string("services storage: statement failed: ") +
                       sqlite3_errmsg(sqlite3_db_handle(statement_)));
  }
  return code;
}

bool SqliteStatement::Run() { return Step() == SQLITE_DONE; }

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::string SqliteStatement::Blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

}  // namespace services
