// Intent bubbles: the small status bubble that floats over a village resident, the dock merchant,
// the official, the guide or a town resident (what the person wants or is doing), and the one
// routine that draws a bubble while keeping clear of what the overlay drew before.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/style_box.hpp"

namespace vellmar {

class Village;

// {icon, glyph, badge, tone, priority}; the empty record shows no bubble. Missing keys read as
// icon "", glyph "…", badge "", tone "work", priority 0.
using IntentRecord = engine::Value;

// The colours of one bubble tone.
struct IntentTone {
  std::string_view name;
  engine::Color bg, border, tail, badge_bg, badge_fg;
  float border_width = 1.0f;
};

class IntentBubble {
 public:
  using vec2 = engine::ui::vec2;
  using Rect2 = engine::ui::Rect2;

  static constexpr float WIDTH = 30.0f, HEIGHT = 28.0f;
  // alert, quest, eat, battle, work; any other tone draws as the last.
  static const std::array<IntentTone, 5> TONES;
  // Town resident job -> the icon of its duty.
  static const std::map<std::string, std::string, std::less<>> TOWN_JOB_ICONS;

  // --- Records ---------------------------------------------------------------------------
  static IntentRecord make(std::string_view icon, std::string_view badge, std::string_view tone,
                           std::int64_t priority, std::string_view glyph = "");
  static std::string icon(const IntentRecord& r);
  static std::string glyph(const IntentRecord& r);
  static std::string badge(const IntentRecord& r);
  static std::string tone(const IntentRecord& r);
  static std::int64_t priority(const IntentRecord& r);
  static bool shown(const IntentRecord& r);
  // The tone of a name, "work" for one not listed.
  static const IntentTone& tone_of(std::string_view name);
  // The box of a tone: its fill and border, corner radius 12 and the HUD drop shadow (blur 4,
  // 1.5 down, alpha 0.2); made once per tone name.
  static engine::ui::StyleBoxRef box_style(std::string_view name);
  // The item or building id has an icon in the goods atlas (the rules' test), and a texture to
  // draw (the drawing's).
  static bool has_icon(std::string_view id);

  // --- Who wants what: the first matching rule wins, priority only orders drawing -----------
  static IntentRecord for_resident(const Village& sim, const engine::Value& resident);
  static IntentRecord for_dock_merchant(const Village& sim);
  static IntentRecord for_official(const Village& sim);
  static IntentRecord for_duvivo(const Village& sim);
  // `person` a town resident record {id, job}, `pose` its pose {activity, next_activity}; the
  // flags come from the town stage. `sim` may be null (no village rules).
  static IntentRecord for_town_resident(const Village* sim, const engine::Value& person,
                                        const engine::Value& pose, bool sleeping, bool in_room,
                                        bool near_player);
  // The commission catalogue of a lane (the quests' by default; tests give fixtures).
  static std::function<engine::Value(std::string_view lane)> catalog;

  // --- Drawing ---------------------------------------------------------------------------
  // Draws the record's bubble with its bottom 7 px above `anchor` (the head's screen point),
  // bobbing with `time_sec`; lifted once above every earlier rectangle of `occupied` it overlaps,
  // and dropped when it leaves `bounds` or still overlaps one. The rectangle drawn (appended to
  // `occupied`), or an empty rectangle when nothing was drawn.
  static Rect2 draw_bubble(engine::ui::Canvas& canvas, vec2 anchor, const IntentRecord& record,
                           std::vector<Rect2>& occupied, const Rect2& bounds, double time_sec,
                           double phase_seed = 0.0);
};

}  // namespace vellmar
