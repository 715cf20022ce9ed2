// ProfanityFilter: the room-name check of the lobby. It finds bad words (from
// word lists in content/wordlists/), web addresses, names shouted in capitals and
// floods of punctuation.
//
// Bad words are matched on a skeleton of each word: lower case, digits and
// symbols read as the letters they stand for ("sh1t", "a$$"), and every run of a
// letter matching the same letter repeated at least as often ("fuuuck"). Letters
// typed one by one with spaces or dots between them ("f u c k") are read as one
// word, and so are two neighbours when one is very short ("fu ck"); a word made
// only of digits stays a number, so "Room 455" passes. An entry matches a whole
// word, also with a common ending; "*" after an entry lets it start a longer word
// (a stem, spelled as listed), "*" before it lets it end one. The text is folded
// first: full-width forms, diacritics, look-alike letters and invisible
// characters do not hide a word.
//
// Built once per lobby; the check itself is pure and cheap. Frame thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ProfanityMatch.h"

class ProfanityFilter {
 public:
  // The lists content/wordlists/<source>.txt; no sources: every list there but
  // the domain list. The domain list is always read. A missing list is logged.
  static ProfanityFilter FromSources(const std::vector<std::string>& sources);

  // One entry as a list line holds it ("bitch", "*fuck*", "kill all").
  void AddWord(std::string_view entry);
  void AddDomain(std::string_view topLevelDomain);
  // False (and a warning) when the file cannot be read; "#" lines are comments.
  bool LoadWordList(const std::filesystem::path& file);
  bool LoadDomainList(const std::filesystem::path& file);
  size_t wordCount() const { return entries_.size(); }

  // Every finding of the checks asked for (ProfanityCheck flags), none for a
  // clean text. The text is folded first (rules/TextFolding.h).
  std::vector<ProfanityMatch> FindMatches(std::string_view text, unsigned checks) const;
  // The player-name check: bad words, and no invisible or control characters.
  std::vector<ProfanityMatch> FindNameMatches(std::string_view playerName) const;

 private:
  // A word as runs of one letter: "fuuck" is f1 u2 c1 k1.
  struct Run {
    char letter;
    int count;
  };
  using Skeleton = std::vector<Run>;
  struct Entry {
    std::string text;
    std::vector<Skeleton> words;  // several for a phrase
    bool openStart = false;       // "*" before: may end a longer word
    bool openEnd = false;         // "*" after: may start a longer word
  };

  static std::vector<Skeleton> SkeletonsOf(std::string_view word);
  static std::vector<std::string> TokensOf(std::string_view text);
  static std::vector<std::vector<Skeleton>> WordsOf(std::string_view text);
  static std::vector<std::vector<Skeleton>> SplitWordsOf(std::string_view text);
  bool EntryMatchesAt(const Entry& entry, const std::vector<std::vector<Skeleton>>& words, size_t at) const;
  static bool WordMatches(const std::vector<Skeleton>& variants, const Skeleton& entryWord, bool openStart,
                          bool openEnd);
  void FindBadWords(std::string_view text, std::vector<ProfanityMatch>& found) const;
  void FindDomains(std::string_view text, std::vector<ProfanityMatch>& found) const;

  std::vector<Entry> entries_;
  std::vector<std::string> domains_;
};
