// The persistent key-value preferences store: typed int, float and string values
// in one file of a per-user data folder.
//
// Save() replaces the file atomically (temporary file, flush, rename), so a crash
// in the middle of a save leaves the old or the new contents, never a torn file.
// A corrupt or unreadable file is reported with a warning and read as empty.
// Values with any characters round-trip. Frame thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
 public:
  // Opens the store kept in folder/fileName (the folder is created on save); the
  // file name is the program's own.
  Prefs(std::filesystem::path folder, std::string fileName);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the store to disk; false (and a warning) when the file cannot be written.
  bool Save();
  // Re-reads the file, dropping unsaved changes.
  void Reload();

  const std::filesystem::path& filePath() const { return path_; }

  // The process-wide store used by the game. The game opens it at start, naming its
  // file (in DefaultFolder()); tests that touch game code open it in a temporary
  // folder first. Global() before OpenGlobal() is our bug.
  static Prefs& Global();
  static void OpenGlobal(const std::filesystem::path& folder, std::string fileName);
  // $VANTORQ_DATA_DIR, else $XDG_DATA_HOME/vantorq, else ~/.local/share/vantorq.
  static std::filesystem::path DefaultFolder();

 private:
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
