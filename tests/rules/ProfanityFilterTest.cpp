// The room-name filter on the word lists of content/, by a table of names.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "rules/ProfanityFilter.h"

namespace {
const ProfanityFilter& Lists() {
  static const ProfanityFilter filter = ProfanityFilter::FromSources({});
  return filter;
}
}  // namespace

TEST(ProfanityFilter, ReadsEveryWordListOfTheContentFolder) { EXPECT_GT(Lists().wordCount(), 150u); }

TEST(ProfanityFilter, SeesThroughCaseRepeatsDigitsAndSpacingButKeepsOrdinaryNames) {
  const struct {
    const char* name;
    bool refused;
    ProfanityCheck kind;
  } cases[] = {
      {"Freedom Square 40213", false, ProfanityCheck::BadWords},
      {"Debate Night 42", false, ProfanityCheck::BadWords},
      {"Room 455", false, ProfanityCheck::BadWords},           // a number stays a number
      {"Scunthorpe United", false, ProfanityCheck::BadWords},  // not a whole word
      {"Classic Cocktails", false, ProfanityCheck::BadWords},
      {"Fight as one", false, ProfanityCheck::BadWords},
      {"Assassins Guild", false, ProfanityCheck::BadWords},
      {"Analysis Club", false, ProfanityCheck::BadWords},
      {"Mr. Smith goes to D.C.", false, ProfanityCheck::Punctuation},
      {"shit show", true, ProfanityCheck::BadWords},
      {"SHIT show", true, ProfanityCheck::BadWords},
      {"Sh1iiit Show", true, ProfanityCheck::BadWords},
      {"sh!t happens", true, ProfanityCheck::BadWords},
      {"a55 kickers", true, ProfanityCheck::BadWords},
      {"f u c k this", true, ProfanityCheck::BadWords},
      {"f.u.c.k", true, ProfanityCheck::BadWords},
      {"motherfuckers", true, ProfanityCheck::BadWords},
      {"little bitches", true, ProfanityCheck::BadWords},
      {"Hurensohn", true, ProfanityCheck::BadWords},
      {"puta madre", true, ProfanityCheck::BadWords},
      {"merde alors", true, ProfanityCheck::BadWords},
      {"cazzo", true, ProfanityCheck::BadWords},
      {"kill all of them", true, ProfanityCheck::BadWords},  // a phrase of our own list
      {"free wallhack", true, ProfanityCheck::BadWords},
      {"vantorq-deals.com", true, ProfanityCheck::Domains},
      {"join www now", true, ProfanityCheck::Domains},
      {"best.gg", true, ProfanityCheck::Domains},
      {"NOOBS STAY OUT", true, ProfanityCheck::Caps},
      {"Come in!!!", true, ProfanityCheck::Punctuation},
      {"?!?!", true, ProfanityCheck::Punctuation},
      // Ordinary names that merely contain a listed word or look loud.
      {"Spicy Tacos", false, ProfanityCheck::BadWords},
      {"Cumin Street", false, ProfanityCheck::BadWords},
      {"Shiitake Farm", false, ProfanityCheck::BadWords},
      {"USA vs USSR", false, ProfanityCheck::Caps},
      {"Hello... again", false, ProfanityCheck::Punctuation},
      {"Dickens Readers", false, ProfanityCheck::BadWords},
      {"Therapist Lounge", false, ProfanityCheck::BadWords},
      // Unicode and split evasions.
      {"\u0455hit show", true, ProfanityCheck::BadWords},            // a Cyrillic look-alike letter
      {"fu\u0441k off", true, ProfanityCheck::BadWords},             // another one
      {"\uff46\uff55\uff43\uff4b", true, ProfanityCheck::BadWords},  // full-width letters
      {"sh\u200bit show", true, ProfanityCheck::BadWords},           // a zero-width space
      {"f\u00fcck", true, ProfanityCheck::BadWords},                 // a diacritic
      {"bi\u0308tch", true, ProfanityCheck::BadWords},               // a combining diacritic
      {"fu ck this", true, ProfanityCheck::BadWords},                // split in two
      {"shi t show", true, ProfanityCheck::BadWords},
      {"Good\u202egame", true, ProfanityCheck::Hidden},  // a right-to-left override
  };
  for (const auto& c : cases) {
    const auto found = Lists().FindMatches(c.name, kAllProfanityChecks);
    EXPECT_EQ(!found.empty(), c.refused) << c.name << (found.empty() ? "" : ": " + found.front().what);
    if (c.refused && !found.empty()) {
      EXPECT_EQ(found.front().kind, c.kind) << c.name;
    }
  }
}

TEST(ProfanityFilter, PlayerNamesRefuseBadWordsAndInvisibleOrControlCharacters) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"Guest 4021", false},
      {"Zo\u00eb", false},
      {"\u0410\u043d\u043d\u0430", false},  // Zoë, Анна
      {"SpicyTaco", false},
      {"fuck\u00e9r", true},
      {"Bob\u202e", true},  // right-to-left override
      {"Bob\u2066x", true},
      {"Bo\u200bb", true},
      {"Bob\u0085", true},  // a C1 control
      {"Bob\x07", true},
      {"\xff\xfe"
       "Bob",
       true},
      {"\ufeffBob", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!Lists().FindNameMatches(c.name).empty(), c.refused) << c.name;
  }
}

TEST(ProfanityFilter, ChecksOnlyTheKindsAskedForAndTheNamedSources) {
  EXPECT_TRUE(Lists().FindMatches("NOOBS STAY OUT", static_cast<unsigned>(ProfanityCheck::BadWords)).empty());
  const ProfanityFilter germanOnly = ProfanityFilter::FromSources({"de"});
  EXPECT_FALSE(germanOnly.FindMatches("Arschloch", kAllProfanityChecks).empty());
  EXPECT_TRUE(germanOnly.FindMatches("cazzo", kAllProfanityChecks).empty());
  engine::ScopedLogCapture log;
  const ProfanityFilter missing = ProfanityFilter::FromSources({"klingon"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "klingon.txt cannot be read"));
  EXPECT_EQ(missing.wordCount(), 0u);
}
