// Small pieces the register's pages share: untranslated labels, formatted lines and the inks of
// warnings, good news and figures.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/types.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::RegisterParts {

inline constexpr engine::Color RED_INK = engine::Color::rgb8(0x8A3A2A);
inline constexpr engine::Color JADE_INK = engine::Color::rgb8(0x2C623D);
inline constexpr engine::Color AMBER_INK = engine::Color::rgb8(0x8A5A1C);
inline constexpr engine::Color MUTED_INK = engine::Color::rgb8(0x7A6A55);

// A label showing `text` as it is (already translated).
inline engine::ui::Label* said(engine::ui::Control* parent, std::string text, float points = 15,
                               engine::Color ink = HudArt::INK) {
  engine::ui::Label* l = SheetKit::label(parent, std::move(text), points, ink);
  l->set_auto_translate(false);
  return l;
}

// The translated key with its arguments filled in.
inline std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

}  // namespace vellmar::RegisterParts
