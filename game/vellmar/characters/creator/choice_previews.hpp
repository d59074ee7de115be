// The thumbnails of wardrobe choices: where each hair, outfit, eye shape, iris, brow, eye pose
// and mouth sits in the packaged picture atlas, and the cut-outs the look screens show.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/control.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/panel.hpp"

namespace vellmar::Previews {

inline constexpr std::string_view ATLAS = "assets/vellmar/people/workshop/appearance_choices";
inline constexpr int TILE_W = 160, TILE_H = 128, COLUMNS = 5, ROWS = 8;
// Hair and outfit pictures are taller than wide: their cut-outs lose this much at each side.
inline constexpr int NARROW = 24;

// Group -> the atlas row its first value takes. A hair list longer than five runs on into row 1.
inline constexpr std::array<std::pair<std::string_view, int>, 7> GROUP_ROWS = {{
    {"hair", 0},
    {"eyes", 2},
    {"iris", 3},
    {"brows", 4},
    {"outfit", 5},
    {"eye_pose", 6},
    {"mouth", 7},
}};
inline constexpr std::array<std::string_view, 4> EYE_POSES = {"open", "left", "right", "closed"};
inline constexpr std::array<std::string_view, 4> MOUTHS = {"rest", "smile", "speak", "surprise"};

// The first row of a group, -1 for a group without pictures.
int first_row(std::string_view group);
bool has_pictures(std::string_view group);
// The values of a group in atlas order (catalogue ids, or indices as text); none for a group
// without pictures.
std::vector<std::string> values(std::string_view group);
// The atlas rectangle of a value (empty when the value is not in the group).
engine::ui::Rect2 region(std::string_view group, std::string_view value);
// The cut-out of that rectangle, cached for the run under "group/value": the same call gives the
// same picture. Hair and outfit cut-outs are 112 x 128.
const engine::ui::TextureInfo& icon(std::string_view group, std::string_view value);

// The translation key part of a choice id ("braid" -> "BRAID").
std::string key_part(std::string_view id);

// A picture choice's face over its button: the cut-out scaled into the button less a 6 px
// margin, centred, or set on the bottom (hair and outfit). It lets the pointer through.
class Face : public engine::ui::Control {
 public:
  Face(engine::ui::TextureInfo icon, bool bottom);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  engine::ui::TextureInfo icon_;
  bool bottom_;
};

}  // namespace vellmar::Previews
