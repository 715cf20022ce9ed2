// The one UTF-8 decoder: what each byte form decodes to, and how the tolerant
// stepping of typed text reads the malformed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace {

using engine::utf8::Decode;
using engine::utf8::Sequence;

struct DecodeCase {
  const char* what;
  std::string bytes;
  size_t at;
  Sequence expected;
};

}  // namespace

TEST(Utf8, EachByteFormDecodesToItsCodePointLengthAndValidity) {
  const std::vector<DecodeCase> cases = {
      {"one byte", "A", 0, {0x41, 1, true}},
      {"NUL is a code point", std::string("\0", 1), 0, {0, 1, true}},
      {"two bytes", "\xc3\xa9", 0, {0xE9, 2, true}},
      {"smallest two-byte form", "\xc2\x80", 0, {0x80, 2, true}},
      {"three bytes", "\xe2\x82\xac", 0, {0x20AC, 3, true}},
      {"last before the surrogates", "\xed\x9f\xbf", 0, {0xD7FF, 3, true}},
      {"four bytes ending the text", "\xf0\x9f\x98\x80", 0, {0x1F600, 4, true}},
      {"highest code point", "\xf4\x8f\xbf\xbf", 0, {0x10FFFF, 4, true}},
      {"at an offset", "ab\xc3\xa9", 2, {0xE9, 2, true}},
      {"overlong slash in two bytes", "\xc0\xaf", 0, {0x2F, 2, false}},
      {"overlong in three bytes", "\xe0\x80\xaf", 0, {0x2F, 3, false}},
      {"overlong in four bytes", "\xf0\x80\x80\xaf", 0, {0x2F, 4, false}},
      {"first surrogate half", "\xed\xa0\x80", 0, {0xD800, 3, false}},
      {"last surrogate half", "\xed\xbf\xbf", 0, {0xDFFF, 3, false}},
      {"above the highest code point", "\xf4\x90\x80\x80", 0, {0x110000, 4, false}},
      {"lone continuation byte", "\x80", 0, {0, 0, false}},
      {"five-byte lead", "\xf8\x88\x80\x80\x80", 0, {0, 0, false}},
      {"byte 0xff", "\xff", 0, {0, 0, false}},
      {"two-byte lead at the end", "\xc3", 0, {0, 0, false}},
      {"three bytes cut after two", "\xe2\x82", 0, {0, 0, false}},
      {"four bytes cut after three", "x\xf0\x9f\x98", 1, {0, 0, false}},
      {"continuation replaced by ASCII", "\xc3\x41", 0, {0, 0, false}},
      {"last continuation replaced by a lead", "\xe2\x82\xc3\xa9", 0, {0, 0, false}},
  };
  for (const DecodeCase& c : cases) {
    const Sequence got = Decode(c.bytes, c.at);
    EXPECT_EQ(got.codePoint, c.expected.codePoint) << c.what;
    EXPECT_EQ(got.length, c.expected.length) << c.what;
    EXPECT_EQ(got.wellFormed, c.expected.wellFormed) << c.what;
  }
}

TEST(Utf8, SteppingReadsABrokenSequenceAsOneReplacementAndAnOverlongAsItsBits) {
  // "é", a cut sequence, an overlong "/", a lone continuation, "€" cut at the end.
  const std::string text = "\xc3\xa9\xe2\x82\x41\xc0\xaf\x80\xe2\x82";
  std::vector<uint32_t> codePoints;
  for (size_t i = 0; i < text.size();) codePoints.push_back(engine::utf8::Next(text, i));
  EXPECT_EQ(codePoints, (std::vector<uint32_t>{0xE9, 0xFFFD, 0xFFFD, 0x41, 0x2F, 0xFFFD, 0xFFFD, 0xFFFD}));
  EXPECT_EQ(engine::utf8::Length(text), codePoints.size());
}

TEST(Utf8, AppendedCodePointsDecodeBackAndStepBackByWholeSequences) {
  std::string text;
  const std::vector<uint32_t> codePoints = {0x41, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
  for (uint32_t cp : codePoints) engine::utf8::Append(text, cp);
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    const Sequence sequence = Decode(text, i);
    EXPECT_TRUE(sequence.wellFormed) << std::hex << sequence.codePoint;
    EXPECT_EQ(sequence.codePoint, codePoints[starts.size() - 1]);
    i += sequence.length;
  }
  EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 3, 6, 9, 13}));
  size_t at = text.size();
  for (size_t k = starts.size(); k-- > 0;) EXPECT_EQ(at = engine::utf8::Previous(text, at), starts[k]);
  EXPECT_EQ(engine::utf8::Previous(text, 0), 0u);
}
