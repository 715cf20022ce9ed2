// TextFolding: the form of a typed name that the name filters match on, and
// the invisible characters a name must not hold.
//
// Folding maps full-width forms to their plain letters, Latin letters with
// diacritics to their base letters (and drops combining marks), Cyrillic and
// Greek letters that look like Latin ones to those, and strips zero-width,
// direction and control characters, so "ｆｕｃｋ", "fück", "fuсk" (a Cyrillic
// letter) and "fu\u200Bck" all fold to "fuck". Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TextFolding {
  // The folded text: ASCII where a letter has an ASCII look-alike, other letters
  // kept as they are (UTF-8).
  static std::string Fold(std::string_view utf8);

  // Zero-width characters, bidirectional marks, embeddings, overrides and
  // isolates, C0 and C1 controls, DEL and the byte-order mark.
  static bool IsHiddenCharacter(uint32_t codePoint);
  // True when the text holds any hidden character (or bytes that are no UTF-8).
  static bool HasHiddenCharacters(std::string_view utf8);
};
