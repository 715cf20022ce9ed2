// Log fan-out to the sinks.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Passes each log entry to the console sink, if enabled, and then to the added sinks in the order
// they were added. The sinks live in one process-wide LogState, whose mutex covers both writing to
// them and changing the list. CaptureLogSink guards its entries with a mutex of its own, because
// they can be read while other threads log. ScopedLogCapture registers such a sink for its own
// lifetime.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Kept apart from sinks, so RemoveSink cannot drop it and it can be switched off and on again.
  std::shared_ptr<LogSink> console = std::make_shared<ConsoleLogSink>();
  bool consoleEnabled = true;
};

LogState& State() {
  // Built on first use, so logging works even during static initialisation, and C++ makes that
  // first use thread-safe.
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  std::fprintf(stderr, "[%s] %s\n", ToString(entry.level), entry.text.c_str());
}

void CaptureLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> CaptureLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// Takes no lock itself, because Count locks the same non-recursive mutex.
bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text.find(text) != std::string::npos; });
}

// Counts entries, not occurrences: one entry "a a" counts once for "a".
int CaptureLogSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; }));
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const LogEntry entry{level, std::string(text)};
  // Held through each sink's Write, so a sink must not log from within Write: std::mutex is not
  // recursive.
  std::lock_guard lock(state.mutex);
  if (state.consoleEnabled) state.console->Write(entry);
  for (const auto& sink : state.sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Removes every equal pointer, so a sink added twice goes in one call.
  std::erase(state.sinks, sink);
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleEnabled = enabled;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
