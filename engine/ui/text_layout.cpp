// Line breaking for mixed Chinese and Latin text.
#include "engine/ui/text_layout.hpp"

#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"

namespace engine::ui {

bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x3000 && c <= 0x303F);
}

namespace {

bool no_line_start(char32_t c) {
  static constexpr std::u32string_view closers =
      U"，。、！？；：）」』》〉】〕”’…—·,.!?;:)]}%、～ー";
  return closers.find(c) != std::u32string_view::npos;
}

bool no_line_end(char32_t c) {
  static constexpr std::u32string_view openers = U"（「『《〈【〔“‘([{";
  return openers.find(c) != std::u32string_view::npos;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) append_utf8(out, c);
  return out;
}

// A break is allowed before index i (0 < i < size) of the line.
bool can_break_before(std::u32string_view s, std::size_t i) {
  const char32_t a = s[i - 1], b = s[i];
  if (no_line_start(b) || no_line_end(a)) return false;
  if (b == U' ') return true;  // the space itself is dropped at the break
  if (a == U' ') return true;
  return is_cjk(a) || is_cjk(b);
}

void break_paragraph(std::u32string_view s, const Font& font, float max_width,
                     std::vector<std::string>& out) {
  while (!s.empty()) {
    if (max_width <= 0.0f || font.line_width(s) <= max_width) {
      out.push_back(to_utf8(s));
      return;
    }
    // The longest prefix that fits.
    std::size_t fit = 0;
    float width = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
      width += font.advance(s[i]) + (i ? font.kerning(s[i - 1], s[i]) : 0.0f);
      if (width > max_width) break;
      fit = i + 1;
    }
    if (fit == 0) fit = 1;
    // The last allowed break at or before the fit.
    std::size_t cut = 0;
    for (std::size_t i = fit; i > 0; --i)
      if (i < s.size() && can_break_before(s, i)) {
        cut = i;
        break;
      }
    if (cut == 0) {
      // Nothing allowed: a space right after the fit, else cut inside the word.
      cut = fit;
    }
    std::u32string_view line = s.substr(0, cut);
    while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
    out.push_back(to_utf8(line));
    s.remove_prefix(cut);
    while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  }
}

}  // namespace

std::vector<std::string> break_lines(std::string_view text, const Font& font, float max_width) {
  std::vector<std::string> lines;
  const std::u32string all = utf8_to_utf32(text);
  std::u32string_view rest(all);
  while (true) {
    const std::size_t nl = rest.find(U'\n');
    const std::u32string_view para = rest.substr(0, nl);
    if (para.empty())
      lines.emplace_back();
    else
      break_paragraph(para, font, max_width, lines);
    if (nl == std::u32string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace engine::ui
