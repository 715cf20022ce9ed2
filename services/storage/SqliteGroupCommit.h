// Group commit on one SQLite connection: the writes that queue while a
// transaction is being made durable share the next one, so many writers pay
// for one flush to disk instead of one each. Each write runs inside a savepoint
// of the shared transaction: one that fails is rolled back alone.
//
// Thread-safe: any thread calls Run; the first to find no batch under way runs
// the queued ones on the connection (which nothing else may use meanwhile), the
// others wait for theirs. Run returns only after the transaction holding the
// write has committed (with synchronous FULL: reached the disk).
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace services {

class SqliteGroupCommit {
 public:
  explicit SqliteGroupCommit(sqlite3* db) : db_(db) {}
  // work runs inside the shared transaction and says whether it succeeded; true
  // once it did and its transaction is committed.
  bool Run(const std::function<bool()>& work);

 private:
  struct Job {
    const std::function<bool()>* work;
    bool done = false;
    bool ok = false;
  };
  void RunBatch(std::deque<Job*>& batch);

  static constexpr size_t kMaxBatch = 64;  // bounds the wait of the first in a batch
  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Job*> queue_;
  bool batchUnderWay_ = false;
};

}  // namespace services
