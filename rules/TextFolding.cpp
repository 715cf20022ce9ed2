// Folding of typed names for the filters: tables of look-alikes and diacritics.
#include "rules/TextFolding.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Utf8.h"

namespace {

// U+00C0..U+017F, each read as the ASCII it is written over ('\0': none).
using namespace std::string_view_literals;
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIII"     // C0
    "DNOOOOO\0OUUUUYTs"    // D0 (D7 multiplication sign, DE thorn, DF sharp s)
    "aaaaaaaceeeeiiii"     // E0
    "dnooooo\0ouuuuyty"    // F0
    "AaAaAaCcCcCcCcDd"     // 100
    "DdEeEeEeEeEeGgGg"     // 110
    "GgGgHhHhIiIiIiIi"     // 120
    "IiJjJjKkkLlLlLlL"     // 130
    "lLlNnNnNnnNnOoOo"     // 140
    "OoOoRrRrRrSsSsSs"     // 150
    "SsTtTtTtUuUuUuUu"     // 160
    "UuUuWwYyYZzZzZzs"sv;  // 170

// Cyrillic and Greek letters drawn like Latin ones.
constexpr std::array<std::pair<uint32_t, char>, 48> kLookAlikes = {{
    {0x0430, 'a'}, {0x0410, 'A'}, {0x0432, 'b'}, {0x0412, 'B'}, {0x0435, 'e'}, {0x0415, 'E'}, {0x0451, 'e'},
    {0x043A, 'k'}, {0x041A, 'K'}, {0x043C, 'm'}, {0x041C, 'M'}, {0x043D, 'h'}, {0x041D, 'H'}, {0x043E, 'o'},
    {0x041E, 'O'}, {0x0440, 'p'}, {0x0420, 'P'}, {0x0441, 'c'}, {0x0421, 'C'}, {0x0442, 't'}, {0x0422, 'T'},
    {0x0443, 'y'}, {0x0423, 'Y'}, {0x0445, 'x'}, {0x0425, 'X'}, {0x0455, 's'}, {0x0405, 'S'}, {0x0456, 'i'},
    {0x0406, 'I'}, {0x0458, 'j'}, {0x0408, 'J'}, {0x0501, 'd'}, {0x03B1, 'a'}, {0x0391, 'A'}, {0x0392, 'B'},
    {0x03B5, 'e'}, {0x0395, 'E'}, {0x0397, 'H'}, {0x03B9, 'i'}, {0x0399, 'I'}, {0x03BA, 'k'}, {0x039A, 'K'},
    {0x039C, 'M'}, {0x039D, 'N'}, {0x03BF, 'o'}, {0x039F, 'O'}, {0x03C1, 'p'}, {0x03C5, 'u'},
}};

bool IsCombiningMark(uint32_t c) { return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF); }

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space.
uint32_t FoldWidth(uint32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
  if (c == 0x3000) return ' ';
  return c;
}

}  // namespace

bool TextFolding::IsHiddenCharacter(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD || c == 0x034F || c == 0x061C ||
         (c >= 0x180B && c <= 0x180E) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

bool TextFolding::HasHiddenCharacters(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const engine::utf8::Sequence sequence = engine::utf8::Decode(utf8, i);
    if (!sequence.wellFormed || IsHiddenCharacter(sequence.codePoint)) return true;
    i += sequence.length;
  }
  return false;
}

std::string TextFolding::Fold(std::string_view utf8) {
  std::string folded;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t c = FoldWidth(engine::utf8::Next(utf8, i));
    if (IsHiddenCharacter(c) || IsCombiningMark(c)) continue;
    if (c < 0x80) {
      folded += static_cast<char>(c);
      continue;
    }
    if (c >= 0xC0 && c <= 0x17F && kLatinBase[c - 0xC0] != '\0') {
      folded += kLatinBase[c - 0xC0];
      if (c == 0xDF) folded += 's';  // sharp s reads as "ss"
      continue;
    }
    bool mapped = false;
    for (const auto& [from, to] : kLookAlikes) {
      if (from == c) {
        folded += to;
        mapped = true;
        break;
      }
    }
    if (!mapped) engine::utf8::Append(folded, c);
  }
  return folded;
}
