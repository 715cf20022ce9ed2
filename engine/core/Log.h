// The engine log: informational, warning and error lines sent to every sink.
//
// Process-wide and thread-safe (the room server and the services log from their
// own threads). The console sink is on by default; tests add a CaptureLogSink and
// read what was written.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[info] text" lines to standard error.
class ConsoleLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Keeps every entry in memory for tests.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  // True when some entry of the level contains text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Turns the default console sink on or off.
  static void SetConsoleEnabled(bool enabled);
};

// Adds a capture sink for the life of a scope; tests use it to assert log lines.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& sink() { return *sink_; }
  bool Contains(std::string_view text) const { return sink_->Contains(text); }
  bool Contains(LogLevel level, std::string_view text) const { return sink_->Contains(level, text); }
  int Count(std::string_view text) const { return sink_->Count(text); }

 private:
  std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace engine
