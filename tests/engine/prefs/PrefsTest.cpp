// The preferences store: typed values, round-trips, corrupt files and crash-safe saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

using testing_support::TempFolder;

// Any name: the program names the file of its store.
constexpr char kFileName[] = "store.prefs";

// Two whole, recognisable contents for the crash test.
void Fill(Prefs& prefs, char generation) {
  prefs.DeleteAll();
  for (int i = 0; i < 200; ++i) {
    prefs.SetString("key" + std::to_string(i), std::string(2000, generation));
  }
  prefs.SetInt("generation", generation);
}

}  // namespace

TEST(Prefs, TypedValuesRoundTripThroughTheFileWithAnyCharacters) {
  TempFolder folder;
  const std::string tricky = "say \"hi\"\nline two\r\n\ttab \xC3\xA9\xE2\x82\xAC \xFF\xFE raw bytes 12:34 END 3 4\n";
  {
    Prefs prefs(folder.path(), kFileName);
    prefs.SetInt("PlayerLevel", -42);
    prefs.SetFloat("Sensitivity", 1.1f);
    prefs.SetString("name", tricky);
    prefs.SetString(tricky, "the key is odd too");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
  }
  Prefs reopened(folder.path(), kFileName);
  EXPECT_EQ(reopened.GetInt("PlayerLevel"), -42);
  EXPECT_EQ(reopened.GetFloat("Sensitivity"), 1.1f);
  EXPECT_EQ(reopened.GetString("name"), tricky);
  EXPECT_EQ(reopened.GetString(tricky), "the key is odd too");
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
}

TEST(Prefs, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
  TempFolder folder;
  Prefs prefs(folder.path(), kFileName);
  prefs.SetString("MapName", "City");
  EXPECT_EQ(prefs.GetInt("MapName", 7), 7);
  EXPECT_EQ(prefs.GetInt("absent", 3), 3);
  EXPECT_EQ(prefs.GetString("absent", "x"), "x");
  prefs.SetInt("MapName", 2);  // a write replaces the type too
  EXPECT_EQ(prefs.GetInt("MapName"), 2);
  EXPECT_EQ(prefs.GetString("MapName", "none"), "none");
}

TEST(Prefs, DeletingOneKeyOrAllKeysIsKeptAfterSaving) {
  TempFolder folder;
  Prefs prefs(folder.path(), kFileName);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.DeleteKey("a");
  prefs.DeleteKey("never there");
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Prefs(folder.path(), kFileName).HasKey("a"));
  EXPECT_TRUE(Prefs(folder.path(), kFileName).HasKey("b"));
  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Prefs(folder.path(), kFileName).HasKey("b"));
}

TEST(Prefs, ACorruptOrTruncatedFileIsReportedAndReadAsEmpty) {
  TempFolder folder;
  {
    Prefs prefs(folder.path(), kFileName);
    prefs.SetString("name", "Guest123");
    prefs.SetInt("level", 5);
    ASSERT_TRUE(prefs.Save());
  }
  const fs::path file = folder.path() / kFileName;
  const auto size = fs::file_size(file);
  for (const auto damage : {0, 1, 2}) {
    std::string text;
    {
      std::ifstream in(file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (damage == 0) text.resize(size / 2);           // torn write
    if (damage == 1) text[text.find("Guest")] = 'Q';  // edited by hand
    if (damage == 2) text = "\x00\x01garbage";        // not ours at all
    const fs::path copy = folder.path() / ("damaged" + std::to_string(damage));
    fs::create_directories(copy);
    std::ofstream(copy / kFileName, std::ios::binary) << text;

    engine::ScopedLogCapture capture;
    Prefs damaged(copy, kFileName);
    EXPECT_FALSE(damaged.HasKey("name")) << damage;
    EXPECT_FALSE(damaged.HasKey("level")) << damage;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is corrupt or unreadable")) << damage;
  }
}

TEST(Prefs, AProcessKilledInTheMiddleOfSavesLeavesTheOldOrTheNewContents) {
  TempFolder folder;
  {
    Prefs prefs(folder.path(), kFileName);
    Fill(prefs, 'A');
    ASSERT_TRUE(prefs.Save());
  }
  engine::Random random(1234);
  for (int attempt = 0; attempt < 12; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::SetConsoleEnabled(false);
      Prefs prefs(folder.path(), kFileName);
      for (char generation = 'B';; generation = generation == 'Z' ? 'B' : static_cast<char>(generation + 1)) {
        Fill(prefs, generation);
        prefs.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random.Range(2000, 40000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    engine::ScopedLogCapture capture;
    Prefs survivor(folder.path(), kFileName);
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Warning, "corrupt")) << attempt;
    const int generation = survivor.GetInt("generation", -1);
    ASSERT_GE(generation, 'A') << attempt;
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(survivor.GetString("key" + std::to_string(i)), std::string(2000, static_cast<char>(generation)));
    }
  }
}
