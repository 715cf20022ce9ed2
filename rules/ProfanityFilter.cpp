// The room-name filter: skeleton matching of word-list entries, addresses,
// capitals and punctuation.
#include "rules/ProfanityFilter.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/core/Log.h"
#include "rules/ContentPaths.h"
#include "rules/TextFolding.h"

namespace {

constexpr std::string_view kLeetSymbols = "@$!+|";
// Endings a whole-word entry may carry: "bitches", "pissed", "sluts".
// Not "y" or "in": "Spicy" and "Cumin" are ordinary words.
constexpr std::array<std::string_view, 14> kEndings = {"",   "s",   "es", "er", "ers", "ed", "ing",
                                                       "ie", "ies", "a",  "o",  "e",   "en", "z"};
// A word this short may be the half of a split one: "fu ck".
constexpr size_t kSplitHalfLetters = 2;
// All-capital words this short are acronyms ("USA vs USSR"), not shouting.
constexpr int kAcronymLetters = 4;
// Letters typed one by one ("f u c k") are read as one word from this many on.
constexpr size_t kSpelledOutLetters = 3;
constexpr int kShoutingLetters = 8;  // fewer letters than this are never "shouted"

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWide(char c) { return static_cast<unsigned char>(c) >= 0x80; }  // a byte of a UTF-8 letter
bool IsLeetSymbol(char c) { return kLeetSymbols.find(c) != std::string_view::npos; }
bool IsWordChar(char c) { return IsAsciiLetter(c) || IsDigit(c) || IsWide(c) || IsLeetSymbol(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsPunctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// The letter a digit or symbol stands for; oneAs decides between "i" and "l".
char ReadAsLetter(char c, char oneAs) {
  switch (c) {
    case '0': return 'o';
    case '1':
    case '|': return oneAs;
    case '2': return 'z';
    case '3': return 'e';
    case '4':
    case '@': return 'a';
    case '5':
    case '$': return 's';
    case '6':
    case '9': return 'g';
    case '7':
    case '+': return 't';
    case '8': return 'b';
    case '!': return 'i';
    default: return Lower(c);
  }
}

std::string Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = line.find_last_not_of(" \t\r");
  return std::string(line.substr(first, last - first + 1));
}

template <class Add>
bool LoadLines(const std::filesystem::path& file, Add add) {
  std::ifstream in(file);
  if (!in) {
    engine::Log::Warning("Word list " + file.string() + " cannot be read; the room-name filter goes without it");
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    const std::string entry = Trimmed(line);
    if (!entry.empty() && entry.front() != '#') add(entry);
  }
  return true;
}

}  // namespace

ProfanityFilter ProfanityFilter::FromSources(const std::vector<std::string>& sources) {
  ProfanityFilter filter;
  const std::filesystem::path folder = ContentPath("wordlists");
  std::vector<std::filesystem::path> lists;
  for (const std::string& source : sources) lists.push_back(folder / (source + ".txt"));
  if (sources.empty()) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
      if (file.path().extension() == ".txt" && file.path().stem() != "domains") lists.push_back(file.path());
    }
    std::sort(lists.begin(), lists.end());
  }
  for (const auto& list : lists) filter.LoadWordList(list);
  filter.LoadDomainList(folder / "domains.txt");
  return filter;
}

bool ProfanityFilter::LoadWordList(const std::filesystem::path& file) {
  return LoadLines(file, [this](const std::string& entry) { AddWord(entry); });
}

bool ProfanityFilter::LoadDomainList(const std::filesystem::path& file) {
  return LoadLines(file, [this](const std::string& entry) { AddDomain(entry); });
}

void ProfanityFilter::AddDomain(std::string_view topLevelDomain) {
  std::string domain;
  for (char c : topLevelDomain) domain += Lower(c);
  if (!domain.empty()) domains_.push_back(domain);
}

void ProfanityFilter::AddWord(std::string_view line) {
  Entry entry;
  entry.text = Trimmed(line);
  std::string_view body = entry.text;
  if (!body.empty() && body.front() == '*') entry.openStart = true, body.remove_prefix(1);
  if (!body.empty() && body.back() == '*') entry.openEnd = true, body.remove_suffix(1);
  for (const auto& word : WordsOf(body)) entry.words.push_back(word.front());
  if (!entry.words.empty()) entries_.push_back(std::move(entry));
}

std::vector<ProfanityFilter::Skeleton> ProfanityFilter::SkeletonsOf(std::string_view word) {
  std::vector<std::string_view> forms = {word};
  // "shit!" also reads as "shit": symbols at the edges may be plain punctuation.
  const size_t first = word.find_first_not_of(kLeetSymbols);
  const size_t last = word.find_last_not_of(kLeetSymbols);
  if (first != std::string_view::npos && (first > 0 || last + 1 < word.size())) {
    forms.push_back(word.substr(first, last - first + 1));
  }
  const bool hasLetter = std::any_of(word.begin(), word.end(), [](char c) { return IsAsciiLetter(c) || IsWide(c); });
  const bool oneIsAmbiguous = word.find_first_of("1|") != std::string_view::npos;
  std::vector<Skeleton> skeletons;
  for (std::string_view form : forms) {
    for (char oneAs : {'i', 'l'}) {
      if (oneAs == 'l' && !(hasLetter && oneIsAmbiguous)) continue;
      Skeleton skeleton;
      for (char c : form) {
        // A number stays a number: "Room 455" is not "Room ass".
        const char letter = hasLetter ? ReadAsLetter(c, oneAs) : Lower(c);
        if (!skeleton.empty() && skeleton.back().letter == letter) {
          ++skeleton.back().count;
        } else {
          skeleton.push_back({letter, 1});
        }
      }
      skeletons.push_back(std::move(skeleton));
    }
  }
  return skeletons;
}

std::vector<std::string> ProfanityFilter::TokensOf(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (IsWordChar(c)) {
      current += c;
    } else if (!current.empty()) {
      tokens.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

std::vector<std::vector<ProfanityFilter::Skeleton>> ProfanityFilter::WordsOf(std::string_view text) {
  const std::vector<std::string> tokens = TokensOf(text);
  // Runs of single letters become one word: "f u c k", "f.u.c.k".
  std::vector<std::string> words;
  for (size_t i = 0; i < tokens.size();) {
    size_t end = i;
    while (end < tokens.size() && tokens[end].size() == 1) ++end;
    if (end - i >= kSpelledOutLetters) {
      std::string joined;
      for (size_t k = i; k < end; ++k) joined += tokens[k];
      words.push_back(std::move(joined));
      i = end;
    } else {
      words.push_back(tokens[i++]);
    }
  }
  std::vector<std::vector<Skeleton>> skeletons;
  for (const std::string& word : words) skeletons.push_back(SkeletonsOf(word));
  return skeletons;
}

bool ProfanityFilter::WordMatches(const std::vector<Skeleton>& variants, const Skeleton& entryWord, bool openStart,
                                  bool openEnd) {
  for (const Skeleton& word : variants) {
    if (word.size() < entryWord.size()) continue;
    const size_t lastStart = openStart ? word.size() - entryWord.size() : 0;
    for (size_t start = 0; start <= lastStart; ++start) {
      bool same = true;
      bool exact = true;  // every run as long as the entry's, not longer
      for (size_t k = 0; k < entryWord.size() && same; ++k) {
        same = word[start + k].letter == entryWord[k].letter && word[start + k].count >= entryWord[k].count;
        exact = exact && word[start + k].count == entryWord[k].count;
      }
      if (!same) continue;
      std::string rest;
      for (size_t k = start + entryWord.size(); k < word.size(); ++k) rest.append(word[k].count, word[k].letter);
      // A whole word (with a common ending) may stretch its letters ("fuuuck");
      // a stem that starts a longer word must be spelled as listed, so that
      // "Shiitake" is not read as "shit" + "ake".
      if (std::find(kEndings.begin(), kEndings.end(), rest) != kEndings.end()) return true;
      if (openEnd && exact) return true;
    }
  }
  return false;
}

bool ProfanityFilter::EntryMatchesAt(const Entry& entry, const std::vector<std::vector<Skeleton>>& words,
                                     size_t at) const {
  if (at + entry.words.size() > words.size()) return false;
  const size_t last = entry.words.size() - 1;
  for (size_t k = 0; k <= last; ++k) {
    const bool openStart = k == 0 && entry.openStart;
    const bool openEnd = k == last && entry.openEnd;
    if (!WordMatches(words[at + k], entry.words[k], openStart, openEnd)) return false;
  }
  return true;
}

// Two neighbours read as one word when one of them is very short: "fu ck".
std::vector<std::vector<ProfanityFilter::Skeleton>> ProfanityFilter::SplitWordsOf(std::string_view text) {
  const std::vector<std::string> tokens = TokensOf(text);
  std::vector<std::vector<Skeleton>> joined;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].size() <= kSplitHalfLetters || tokens[i + 1].size() <= kSplitHalfLetters) {
      joined.push_back(SkeletonsOf(tokens[i] + tokens[i + 1]));
    }
  }
  return joined;
}

void ProfanityFilter::FindBadWords(std::string_view text, std::vector<ProfanityMatch>& found) const {
  const auto words = WordsOf(text);
  const auto splitWords = SplitWordsOf(text);
  for (const Entry& entry : entries_) {
    bool matched = false;
    for (size_t at = 0; at < words.size() && !matched; ++at) matched = EntryMatchesAt(entry, words, at);
    for (size_t at = 0; at < splitWords.size() && !matched && entry.words.size() == 1; ++at) {
      matched = WordMatches(splitWords[at], entry.words.front(), entry.openStart, entry.openEnd);
    }
    if (matched) found.push_back({ProfanityCheck::BadWords, entry.text});
  }
}

void ProfanityFilter::FindDomains(std::string_view text, std::vector<ProfanityMatch>& found) const {
  std::string lower;
  for (char c : text) lower += Lower(c);
  if (lower.find("www") != std::string::npos || lower.find("http") != std::string::npos ||
      lower.find("://") != std::string::npos) {
    found.push_back({ProfanityCheck::Domains, lower});
    return;
  }
  const auto isLabel = [](char c) { return (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-'; };
  for (size_t dot = lower.find('.'); dot != std::string::npos; dot = lower.find('.', dot + 1)) {
    size_t from = dot;
    while (from > 0 && isLabel(lower[from - 1])) --from;
    size_t to = dot + 1;
    while (to < lower.size() && lower[to] >= 'a' && lower[to] <= 'z') ++to;
    if (from == dot || to == dot + 1) continue;
    if (to < lower.size() && (isLabel(lower[to]) || IsWide(lower[to]))) continue;
    const std::string tld = lower.substr(dot + 1, to - dot - 1);
    if (std::find(domains_.begin(), domains_.end(), tld) != domains_.end()) {
      found.push_back({ProfanityCheck::Domains, lower.substr(from, to - from)});
      return;
    }
  }
}

namespace {

void FindShouting(std::string_view text, std::vector<ProfanityMatch>& found) {
  // Beside words in lower case, short all-capital words are acronyms and left out.
  const bool hasLowerCase = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  int letters = 0;
  int capitals = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && IsAsciiLetter(text[end])) ++end;
    if (end == i) {
      ++i;
      continue;
    }
    const int wordLetters = static_cast<int>(end - i);
    const int wordCapitals = static_cast<int>(
        std::count_if(text.begin() + i, text.begin() + end, [](char c) { return c >= 'A' && c <= 'Z'; }));
    i = end;
    if (hasLowerCase && wordCapitals == wordLetters && wordLetters <= kAcronymLetters) continue;
    letters += wordLetters;
    capitals += wordCapitals;
  }
  // More than three capitals in four letters, in a name long enough to shout.
  if (letters >= kShoutingLetters && capitals * 4 > letters * 3) {
    found.push_back({ProfanityCheck::Caps, std::string(text)});
  }
}

void FindPunctuationFlood(std::string_view text, std::vector<ProfanityMatch>& found) {
  int marks = 0;
  int visible = 0;
  int run = 0;
  bool runOfDots = false;
  for (char c : text) {
    if (c == ' ') continue;
    ++visible;
    if (IsPunctuation(c)) {
      ++marks;
      runOfDots = (run == 0 || runOfDots) && c == '.';
      ++run;
      // An ellipsis is ordinary writing ("Hello... again"); three other marks are not.
      if (run == 3 && !runOfDots) {
        found.push_back({ProfanityCheck::Punctuation, std::string(3, c)});
        return;
      }
    } else {
      run = 0;
    }
  }
  // Three marks or more making up over a third of what is written.
  if (marks >= 3 && marks * 3 > visible) found.push_back({ProfanityCheck::Punctuation, std::string(text)});
}

}  // namespace

std::vector<ProfanityMatch> ProfanityFilter::FindMatches(std::string_view typed, unsigned checks) const {
  std::vector<ProfanityMatch> found;
  // Every check reads the folded text: "ｆｕｃｋ", "fück" and a Cyrillic "с" are plain letters there.
  const std::string text = TextFolding::Fold(typed);
  if (checks & static_cast<unsigned>(ProfanityCheck::BadWords)) FindBadWords(text, found);
  if (checks & static_cast<unsigned>(ProfanityCheck::Domains)) FindDomains(text, found);
  if (checks & static_cast<unsigned>(ProfanityCheck::Caps)) FindShouting(text, found);
  if (checks & static_cast<unsigned>(ProfanityCheck::Punctuation)) FindPunctuationFlood(text, found);
  if ((checks & static_cast<unsigned>(ProfanityCheck::Hidden)) && TextFolding::HasHiddenCharacters(typed)) {
    found.push_back({ProfanityCheck::Hidden, std::string(typed)});
  }
  return found;
}

std::vector<ProfanityMatch> ProfanityFilter::FindNameMatches(std::string_view playerName) const {
  return FindMatches(playerName, ProfanityCheck::BadWords | ProfanityCheck::Hidden);
}
