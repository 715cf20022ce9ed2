// RichText: a single pass over the markup with a stack of colours.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendRun(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
  } else {
    runs.push_back({std::string(text), color});
  }
}

constexpr std::array<std::string_view, 4> kDroppedTags = {"<b>", "</b>", "<i>", "</i>"};

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i + 1]);
    const int lo = i + 2 < hex.size() ? HexDigit(hex[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, const Color& baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{baseColor};
  size_t textStart = 0;
  size_t i = 0;
  auto flush = [&](size_t end) { AppendRun(runs, markup.substr(textStart, end - textStart), stack.back()); };
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = markup.find('>', i);
    if (close == std::string_view::npos) break;
    const std::string_view tag = markup.substr(i, close - i + 1);
    Color color;
    bool consumed = true;
    if (tag.starts_with("<color=") && ParseHexColor(tag.substr(7, tag.size() - 8), color)) {
      flush(i);
      stack.push_back(color);
    } else if (tag == "</color>" && stack.size() > 1) {
      flush(i);
      stack.pop_back();
    } else if (std::find(kDroppedTags.begin(), kDroppedTags.end(), tag) != kDroppedTags.end()) {
      flush(i);
    } else {
      consumed = false;
    }
    if (consumed) {
      i = close + 1;
      textStart = i;
    } else {
      ++i;
    }
  }
  flush(markup.size());
  return runs;
}

std::string RichText::Strip(std::string_view markup) {
  std::string plain;
  for (const TextRun& run : Parse(markup, kWhite)) plain += run.text;
  return plain;
}

}  // namespace engine
