// The kit gallery's scene: what it shows and the controls its checks look at.
#pragma once

#include "engine/ui/button.hpp"
#include "engine/ui/control.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"

namespace vellmar {
class Village;
}

namespace gallery {

struct Shown {
  engine::ui::Button* amber = nullptr;    // a light button at rest
  engine::ui::Button* shortcut = nullptr;  // the first page shortcut
  engine::ui::Button* keyed = nullptr;     // a button with a key cap badge
  vellmar::ShortcutBadge* badge = nullptr;
  vellmar::CurvedModalHeader* header = nullptr;
  framework::DialogueBox* dialogue = nullptr;
};

// Fills `root` (a full-screen control) with the gallery; `en` picks the English samples.
Shown build(engine::ui::Control* root, vellmar::Village& village, bool en);

}  // namespace gallery
