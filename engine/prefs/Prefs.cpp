// Preferences store. The file is a small length-prefixed text format, so keys and
// values may hold any bytes (quotes, newlines, invalid UTF-8), with a trailer
// that detects a torn or edited file:
//
//   VANTORQ-PREFS 1
//   i <keyLength>:<key> <value>
//   f <keyLength>:<key> <value>
//   s <keyLength>:<key> <valueLength>:<value>
//   END <entryCount> <checksum of every byte above this line>
#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "VANTORQ-PREFS 1\n";

// FNV-1a over the body: cheap and good enough to tell a torn write from a whole one.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t position() const { return pos_; }
  bool Expect(std::string_view token) {
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  bool ReadChar(char& c) {
    if (AtEnd()) return false;
    c = text_[pos_++];
    return true;
  }
  // Reads up to (not including) the delimiter and skips the delimiter.
  bool ReadToken(char delimiter, std::string_view& token) {
    const size_t end = text_.find(delimiter, pos_);
    if (end == std::string_view::npos) return false;
    token = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }
  bool ReadSized(std::string& out) {
    std::string_view lengthText;
    size_t length = 0;
    if (!ReadToken(':', lengthText) || !ParseNumber(lengthText, length)) return false;
    if (length > text_.size() - pos_) return false;
    out.assign(text_.substr(pos_, length));
    pos_ += length;
    return true;
  }
  template <class T>
  static bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

template <class T>
std::string NumberText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Sized(std::string_view bytes) { return std::to_string(bytes.size()) + ":" + std::string(bytes); }

bool WriteFileDurably(const std::filesystem::path& path, const std::string& contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::unique_ptr<Prefs>& GlobalSlot() {
  static std::unique_ptr<Prefs> global;
  return global;
}

}  // namespace

Prefs::Prefs(std::filesystem::path folder, std::string fileName) : path_(std::move(folder) / fileName) { Reload(); }

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }
void Prefs::SetFloat(std::string_view key, float value) { values_.insert_or_assign(std::string(key), value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}
bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void Prefs::DeleteAll() { values_.clear(); }

bool Prefs::Save() {
  std::string body(kHeader);
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      body += "i " + Sized(key) + " " + NumberText(*i) + "\n";
    } else if (const float* f = std::get_if<float>(&value)) {
      body += "f " + Sized(key) + " " + NumberText(*f) + "\n";
    } else {
      body += "s " + Sized(key) + " " + Sized(std::get<std::string>(value)) + "\n";
    }
  }
  const std::string contents =
      body + "END " + std::to_string(values_.size()) + " " + std::to_string(Checksum(body)) + "\n";

  std::error_code error;
  std::filesystem::create_directories(path_.parent_path(), error);
  const std::filesystem::path temporary = path_.string() + ".tmp" + std::to_string(::getpid());
  if (!WriteFileDurably(temporary, contents)) {
    Log::Warning("Could not write the preferences file " + temporary.string());
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::filesystem::rename(temporary, path_, error);
  if (error) {
    Log::Warning("Could not replace the preferences file " + path_.string() + ": " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  SyncFolder(path_.parent_path());
  return true;
}

void Prefs::Reload() {
  values_.clear();
  std::ifstream file(path_, std::ios::binary);
  if (!file) return;  // no file yet: an empty store
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();

  std::map<std::string, Value, std::less<>> parsed;
  Reader reader(text);
  bool ok = reader.Expect(kHeader);
  while (ok) {
    const size_t lineStart = reader.position();
    char type = 0;
    if (!reader.ReadChar(type)) {
      ok = false;
      break;
    }
    if (type == 'E') {
      std::string_view countText;
      std::string_view sumText;
      size_t count = 0;
      uint64_t sum = 0;
      ok = reader.Expect("ND ") && reader.ReadToken(' ', countText) && reader.ReadToken('\n', sumText) &&
           Reader::ParseNumber(countText, count) && Reader::ParseNumber(sumText, sum) && count == parsed.size() &&
           sum == Checksum(std::string_view(text).substr(0, lineStart)) && reader.AtEnd();
      break;
    }
    std::string key;
    if (!reader.Expect(" ") || !reader.ReadSized(key) || !reader.Expect(" ")) {
      ok = false;
      break;
    }
    std::string_view number;
    if (type == 'i') {
      int value = 0;
      ok = reader.ReadToken('\n', number) && Reader::ParseNumber(number, value);
      parsed.insert_or_assign(key, value);
    } else if (type == 'f') {
      float value = 0.0f;
      ok = reader.ReadToken('\n', number) && Reader::ParseNumber(number, value);
      parsed.insert_or_assign(key, value);
    } else if (type == 's') {
      std::string value;
      ok = reader.ReadSized(value) && reader.Expect("\n");
      parsed.insert_or_assign(key, std::move(value));
    } else {
      ok = false;
    }
  }
  if (!ok) {
    Log::Warning("The preferences file " + path_.string() +
                 " is corrupt or unreadable; starting with empty preferences");
    return;
  }
  values_ = std::move(parsed);
}

std::filesystem::path Prefs::DefaultFolder() {
  if (const char* dir = std::getenv("VANTORQ_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "vantorq";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "vantorq";
  return std::filesystem::current_path() / "vantorq-data";
}

Prefs& Prefs::Global() {
  auto& slot = GlobalSlot();
  assert(slot && "Prefs::OpenGlobal names the game's file before the first use");
  return *slot;
}

void Prefs::OpenGlobal(const std::filesystem::path& folder, std::string fileName) {
  GlobalSlot() = std::make_unique<Prefs>(folder, std::move(fileName));
}

}  // namespace engine
