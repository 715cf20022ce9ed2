// The batches of group commit: one transaction, a savepoint per write.
#include "services/storage/SqliteGroupCommit.h"

#include "engine/core/Log.h"

namespace services {

namespace {
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

bool SqliteGroupCommit::Run(const std::function<bool()>& work) {
  Job job{&work};
  std::unique_lock lock(mutex_);
  queue_.push_back(&job);
  while (!job.done) {
    if (batchUnderWay_) {
      finished_.wait(lock);
      continue;
    }
    batchUnderWay_ = true;
    std::deque<Job*> batch;
    while (!queue_.empty() && batch.size() < kMaxBatch) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    for (Job* done : batch) done->done = true;
    batchUnderWay_ = false;
    finished_.notify_all();
  }
  return job.ok;
}

void SqliteGroupCommit::RunBatch(std::deque<Job*>& batch) {
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    engine::Log::Error(std::string("services storage: cannot begin a transaction: ") + sqlite3_errmsg(db_));
    return;  // every job stays not ok
  }
  for (Job* job : batch) {
    if (!Exec(db_, "SAVEPOINT write")) break;
    job->ok = (*job->work)();
    if (!job->ok) Exec(db_, "ROLLBACK TO write");
    Exec(db_, "RELEASE write");
    // Some faults (a full disk, an I/O error) end the whole transaction: then
    // nothing of this batch is stored, and no job of it may say otherwise.
    if (sqlite3_get_autocommit(db_) != 0) {
      for (Job* failed : batch) failed->ok = false;
      return;
    }
  }
  if (!Exec(db_, "COMMIT")) {
    engine::Log::Error(std::string("services storage: commit failed: ") + sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    for (Job* failed : batch) failed->ok = false;
  }
}

}  // namespace services
