// Where the wardrobe's choices sit in the thumbnail atlas, and the cached cut-outs.
#include "game/vellmar/characters/creator/choice_previews.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar::Previews {

// A wardrobe choice becomes a picture in steps: its group gives a starting atlas row, its place in
// the group's value list gives the tile, and the tile becomes a texture cut-out that a control
// paints scaled over a button. Position is the sole link between a value and its tile, so the
// order of the lists must match the order of the pictures in the atlas. A group or value without a
// tile gives an empty rectangle, which in turn gives an empty cut-out.
int first_row(std::string_view group) {
  for (const auto& [name, row] : GROUP_ROWS)
    if (name == group) return row;
  return -1;
}

bool has_pictures(std::string_view group) { return first_row(group) >= 0; }

std::vector<std::string> values(std::string_view group) {
  std::vector<std::string> out;
  const Appearance::Wardrobe& w = Appearance::wardrobe();
  auto count = [&](int n) {
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(i));
  };
  if (group == "hair") {
    for (const auto& row : w.hair) out.push_back(row.id);
  } else if (group == "outfit") {
    for (const auto& row : w.outfits) out.push_back(row.id);
  } else if (group == "eyes") {
    count(w.eyes);
  } else if (group == "brows") {
    count(w.brows);
  } else if (group == "iris") {
    count(int(Appearance::IRISES.size()));
  } else if (group == "eye_pose") {
    out.assign(EYE_POSES.begin(), EYE_POSES.end());
  } else if (group == "mouth") {
    out.assign(MOUTHS.begin(), MOUTHS.end());
  }
  return out;
}

engine::ui::Rect2 region(std::string_view group, std::string_view value) {
  const int row0 = first_row(group);
  if (row0 < 0) return {};
  const std::vector<std::string> list = values(group);
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return {};
  const int i = int(it - list.begin());
  // Values fill a row of five tiles before wrapping. The sixth hair (i = 5) lands in column 0 of
  // row 1, at 0, 128; the mouth "speak" (i = 2) lands in column 2 of row 7, at 320, 896.
  const int column = i % COLUMNS, row = row0 + i / COLUMNS;
  return {{float(column * TILE_W), float(row * TILE_H)}, {float(TILE_W), float(TILE_H)}};
}

const engine::ui::TextureInfo& icon(std::string_view group, std::string_view value) {
  static std::map<std::string, engine::ui::TextureInfo, std::less<>> cache;
  std::string key = std::string(group) + "/" + std::string(value);
  // An empty result is cached as well. The returned reference stays valid while later entries are
  // added, because a std::map does not move its nodes.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  engine::ui::TextureInfo cut;
  engine::ui::Rect2 r = region(group, value);
  const engine::ui::TextureInfo atlas = HudArt::texture(ATLAS);
  if (atlas && r.size.x > 0.0f) {
    if (group == "hair" || group == "outfit") {
      r.position.x += NARROW;
      r.size.x -= 2.0f * NARROW;
    }
    // Clipped to the picture.
    r.size.x = std::min(r.size.x, atlas.size.x - r.position.x);
    r.size.y = std::min(r.size.y, atlas.size.y - r.position.y);
    if (r.size.x > 0.0f && r.size.y > 0.0f) {
      cut = atlas;
      cut.uv = {r.position.x / atlas.size.x, r.position.y / atlas.size.y, r.size.x / atlas.size.x,
                r.size.y / atlas.size.y};
      cut.size = r.size;
    }
  }
  return cache.emplace(std::move(key), cut).first->second;
}

std::string key_part(std::string_view id) {
  std::string out(id);
  // The cast matters because toupper is undefined for a negative char.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

Face::Face(engine::ui::TextureInfo icon, bool bottom)
    : Control("Picture"), icon_(icon), bottom_(bottom) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void Face::_draw(engine::ui::Canvas& canvas) {
  using engine::ui::vec2;
  if (!icon_) return;
  const vec2 room = size() - vec2(12.0f);
  if (room.x <= 0 || room.y <= 0) return;
  // The smaller ratio keeps the proportions. A 112 x 128 picture on a 100 x 140 button has 88 x
  // 128 of room, so k is 0.786 and it is drawn about 88 x 101.
  const float k = std::min(room.x / icon_.size.x, room.y / icon_.size.y);
  const vec2 d = icon_.size * k;
  const vec2 at{(size().x - d.x) / 2, bottom_ ? size().y - 6.0f - d.y : (size().y - d.y) / 2};
  canvas.push_clip({{3, 3}, size() - vec2(6)});
  canvas.texture({at, d}, icon_.id, icon_.uv);
  canvas.pop_clip();
}

}  // namespace vellmar::Previews
