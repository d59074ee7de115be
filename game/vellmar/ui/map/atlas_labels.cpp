// The regional map's ink layer: laying out the labels, route, goal, player, key box and
// cross-hair, and drawing them.
#include "game/vellmar/ui/map/atlas_labels.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace {

using vec2 = engine::ui::vec2;
using Rect2 = engine::ui::Rect2;
using Color = engine::Color;

// Gold is kept for the route and the goal, while names, the seal and the player take the layer's
// INK, PAPER and SEAL.
constexpr Color ROUTE_GLOW = Color::rgb8(0xFFE085);
constexpr Color GOAL_RING = Color::rgb8(0xD19921);
constexpr Color GOAL_TEXT = Color::rgb8(0xFFE39B);
constexpr Color DIVIDER = Color::rgb8(0xC7AE85);
constexpr Color LEGEND = Color::rgb8(0x615342);
const char* const GOAL_MARK = "◆ ";
constexpr float PLAYER_DOT = 6.0f;                 // the dot's outer radius
constexpr float PLAYER_CLEAR = PLAYER_DOT + 2.0f;  // kept free of names around its centre

// May return null; width_of then gives 0, and the layout and drawing fall back on the nominal size
// for heights and ascents.
engine::Font* sans(float size) { return engine::fonts().font(engine::FontFace::SANS, size); }

float width_of(const std::string& text, float size) {
  engine::Font* f = sans(size);
  return f ? f->measure(text).width : 0.0f;
}

// The shared area in square pixels, used as a placement penalty: 10 by 3 shared pixels cost 30.
// The placement loop takes exactly 0 as a free spot and stops searching there.
float overlap(const Rect2& a, const Rect2& b) {
  const Rect2 i = a.intersection(b);
  return i.size.x * i.size.y;
}

engine::TextStyle text_style(float size, Color color) {
  engine::TextStyle t;
  t.size = size;
  t.color = color;
  return t;
}

}  // namespace

// Kinds left out below ZOOMED_OUT. The layout asks this for minor places alone, so a major place
// of one of these kinds keeps its name.
const std::vector<std::string>& AtlasLabels::LOW_ZOOM_SKIP() {
  static const std::vector<std::string> kinds{"home", "farm", "locker", "bridge", "arch"};
  return kinds;
}

AtlasLabels::AtlasLabels() {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  nameplate.bg_color = Color::rgba8(0xFFF5DCF0);
  nameplate.border_width = 1.0f;
  nameplate.border_color = Color::rgb8(0xA48759);
  nameplate.corner_radius = 4.0f;
  // Copied once the plate's colours are set and before any shade is added: both boxes share fill,
  // border and corners, and the shade goes to the landmark box alone.
  landmark = nameplate;
  HudArt::shade_box(landmark, 5.0f, 2.0f, 0.19f);
  key_sb.bg_color = Color::rgba8(0xF8EFDBF2);
  key_sb.border_width = 1.0f;
  key_sb.border_color = Color::rgb8(0x77664D);
  key_sb.corner_radius = 7.0f;
  HudArt::shade_box(key_sb);
}

// Camera pixels are scaled to layer pixels, as the render view and the layer may differ in size: x
// 400 in a view 1280 wide becomes 200 on a layer 640 wide. Returns false without a camera, with an
// empty view or when the camera can't project the point, and then leaves out untouched.
bool AtlasLabels::project(engine::Vec3 p, vec2& out) const {
  if (!atlas_ || !atlas_->camera || atlas_->view_size.x <= 0.0f || atlas_->view_size.y <= 0.0f)
    return false;
  engine::Vec2 s;
  if (!engine::world_to_screen(*atlas_->camera, p, atlas_->view_size.x, atlas_->view_size.y, s))
    return false;
  out = {s.x * size().x / atlas_->view_size.x, s.y * size().y / atlas_->view_size.y};
  return true;
}

// A place is the goal when the regions match and both coordinates agree within 0.001; the goal's
// map_point, if given, counts before its p. Reads atlas_ unchecked, so call it only after layout
// has tested the pointer.
bool AtlasLabels::is_goal(const AtlasPlaceRecord& place) const {
  if (!atlas_->goal) return false;
  const AtlasGoal& g = *atlas_->goal;
  if (place.region != g.region) return false;
  const engine::Vec2 at = g.map_point.value_or(g.p);
  return std::fabs(place.map_point.x - at.x) < 1e-3f && std::fabs(place.map_point.y - at.y) < 1e-3f;
}

void AtlasLabels::redraw() { layout(); }

void AtlasLabels::layout() {
  // Cleared before the early return, so a layer that lost its camera also stops answering place_at
  // with old names.
  hit_labels_.clear();
  laid_.clear();
  laid_out_ = false;
  if (!atlas_ || !atlas_->camera) return;
  laid_out_ = true;
  const vec2 layer = size();
  // The key box.
  // The legend names the gestures of the input in use: a finger has no wheel to zoom with.
  const game::Controls::Mode mode = game::Controls::mode();
  legend_ = engine::tr(mode == game::Controls::PAD     ? "PIN_MAP_PAD"
                       : mode == game::Controls::TOUCH ? "PIN_MAP_TOUCH"
                                                       : "PIN_MAP_LEGEND");
  // The margins match the drawing: the location starts 25 px in, after the seal, with 13 px left
  // before the divider; the legend starts 10 px after the divider and keeps 12 px behind it.
  where_ = width_of(atlas_->location, 14.0f) + 38.0f;
  help_ = width_of(legend_, 13.0f) + 22.0f;
  key_stacked_ = where_ + help_ > layer.x - 24.0f;
  const vec2 box = key_stacked_ ? vec2(std::min(std::max(where_, help_), layer.x - 24.0f), 50.0f)
                                : vec2(where_ + help_, 28.0f);
  key_box_ = {{12.0f, layer.y - 10.0f - box.y}, box};
  std::vector<Rect2> occupied{key_box_.grown(6.0f)};
  if (atlas_->quest_card_visible) occupied.push_back(atlas_->quest_card.grown(6.0f));
  // The goal's caption is reserved before any name.
  vec2 goal;
  if (atlas_->goal && project(atlas_->goal_point, goal)) {
    occupied.push_back({goal + vec2(6.0f, -25.0f),
                        {width_of(GOAL_MARK + atlas_->goal->label, 16.0f) + 6.0f, 25.0f}});
  }
  // So is the player's dot: a name laid over it would hide where the player stands.
  vec2 player;
  if (project(atlas_->player, player))
    occupied.push_back({player - vec2(PLAYER_CLEAR), vec2(2.0f * PLAYER_CLEAR)});
  const bool zoomed_out = atlas_->zoom < ZOOMED_OUT;
  std::vector<vec2> minor_anchors;
  // Major places choose their spots first and minor ones fit in around them. The goal's own place
  // is skipped, since the goal's caption already stands for it.
  for (const bool major : {true, false}) {
    for (const AtlasPlaceRecord& place : atlas_->landmarks) {
      if (place.major != major || is_goal(place)) continue;
      vec2 anchor;
      if (!project(place.anchor, anchor) || !Rect2{{0, 0}, layer}.has_point(anchor)) continue;
      if (zoomed_out && !major) {
        const auto& skip = LOW_ZOOM_SKIP();
        if (std::find(skip.begin(), skip.end(), place.kind) != skip.end()) continue;
        // Distances are taken to the minor places already labelled, so list order decides who
        // wins: with anchors at x 100 and 130 on one row the second is dropped, at 134 it stays.
        const bool crowded = std::any_of(minor_anchors.begin(), minor_anchors.end(),
                                         [&](vec2 a) { return glm::distance(a, anchor) < 34.0f; });
        if (crowded) continue;
      }
      // The type grows with the zoom by at most 4 px: a minor name is 18 at zoom 1, 20 at zoom 3.4
      // and 22 from zoom 5 on.
      const int font = int(std::lround((major ? 25.0f : 18.0f) +
                                       std::min(4.0f, atlas_->zoom - 1.0f)));
      engine::Font* f = sans(float(font));
      // 6 px of padding on the left and right and 2 px above and below; _draw insets the title by
      // the same 6 and 2.
      const vec2 label{width_of(place.title, float(font)) + 12.0f,
                       (f ? f->line_height() : float(font)) + 4.0f};
      // A name may move 48 px from its anchor when zoomed out and 96 px otherwise, in steps of 16.
      const int rings = zoomed_out ? 3 : 6;
      // Above, right, left, below. The order matters: on equal penalties the earlier candidate
      // stays, since only a strictly smaller one replaces it.
      const vec2 directions[4] = {{0, -1}, {1, 0}, {-1, 0}, {0, 1}};
      Rect2 best;
      // Below zero means that no candidate has been tried yet, so the first one is taken whatever
      // its penalty.
      float best_penalty = -1.0f;
      for (int ring = 0; ring <= rings && best_penalty != 0.0f; ++ring) {
        for (const vec2 d : directions) {
          const vec2 centre = anchor + d * (16.0f * float(ring));
          vec2 corner = centre - label * 0.5f;
          corner.x = std::clamp(corner.x, 6.0f, std::max(0.0f, layer.x - label.x - 6.0f));
          corner.y = std::clamp(corner.y, 6.0f, std::max(0.0f, layer.y - label.y - 6.0f));
          const Rect2 candidate{corner, label};
          float penalty = 0.0f;
          // Overlaps add up, so a spot that touches two boxes costs more than one that touches
          // either alone.
          for (const Rect2& o : occupied) penalty += overlap(candidate, o);
          if (best_penalty < 0.0f || penalty < best_penalty) {
            best = candidate;
            best_penalty = penalty;
          }
          if (best_penalty == 0.0f) break;
          if (ring == 0) break;  // the first ring is the anchor itself: one candidate
        }
      }
      // A minor name is dropped if even its best spot covers more than 10 square pixels; a major
      // one stays on its least bad spot.
      if (!major && best_penalty > 10.0f) continue;
      occupied.push_back(best.grown(2.0f));
      if (!major) minor_anchors.push_back(anchor);
      Laid l{place, best, font, false, anchor, anchor};
      const vec2 centre = best.center();
      // One ring out is 16 px and still reads as belonging to the anchor; two rings, 32 px, need a
      // line. The elbow follows the longer axis first: from (30, 100) to a centre at (46, 68) it
      // lies at (30, 68), up and then across.
      if (glm::distance(centre, anchor) > 16.0f) {
        l.leader = true;
        l.elbow = std::fabs(centre.y - anchor.y) > std::fabs(centre.x - anchor.x)
                      ? vec2(anchor.x, centre.y)
                      : vec2(centre.x, anchor.y);
      }
      laid_.push_back(l);
      hit_labels_.push_back({best, place});
    }
  }
}

// The pointer leads into hit_labels_ and is valid until the next layout clears that list. Copy the
// place if it must last longer.
const AtlasPlaceRecord* AtlasLabels::place_at(vec2 point) const {
  for (const LabelHitRecord& h : hit_labels_)
    if (h.rect.has_point(point)) return &h.place;
  return nullptr;
}

// Empty when no label with this title was placed, as for a crowded minor place or the goal's own;
// with equal titles the first one answers.
std::optional<int> AtlasLabels::font_size_of(const std::string& title) const {
  for (const Laid& l : laid_)
    if (l.place.title == title) return l.size;
  return std::nullopt;
}

bool AtlasLabels::has_leader(const std::string& title) const {
  for (const Laid& l : laid_)
    if (l.place.title == title) return l.leader;
  return false;
}

// Labels and the key box come from the last layout, while route, goal and player are projected
// anew here. After a camera change the two agree again only once redraw has run.
void AtlasLabels::_draw(engine::ui::Canvas& canvas) {
  if (!laid_out_ || !atlas_ || !atlas_->camera) return;
  const vec2 layer = size();
  // The route: ink, then a gold line over it.
  if (atlas_->route.size() > 1) {
    std::vector<vec2> line;
    for (const engine::Vec3& p : atlas_->route) {
      vec2 s;
      // A point that can't be projected is skipped and its neighbours are joined directly; with
      // fewer than two points left no line is drawn.
      if (project(p, s)) line.push_back(s);
    }
    if (line.size() > 1) {
      canvas.polyline(line, INK, 5.0f);
      canvas.polyline(line, ROUTE_GLOW, 2.5f);
    }
  }
  // The labels with their leaders.
  for (const Laid& l : laid_) {
    if (l.leader) {
      Color ink = INK;
      ink.a = 0.52f;
      // Drawn before the plate: the line runs to the plate's centre, and the plate then covers its
      // inner end.
      canvas.polyline({l.anchor, l.elbow, l.rect.center()}, ink, 1.0f);
      canvas.disc(l.anchor, 2.2f, SEAL);
    }
    canvas.style(l.place.major ? landmark : nameplate, l.rect);
    // The title sits 6 px in, its baseline one ascent + 2 below the top.
    canvas.text(l.rect.position + vec2(6.0f, 2.0f), l.place.title,
                text_style(float(l.size), l.place.major ? SEAL : INK));
  }
  // The goal marker and its caption.
  vec2 goal;
  if (atlas_->goal && project(atlas_->goal_point, goal)) {
    canvas.ring(goal, 8.0f, 3.0f, GOAL_RING);
    const std::string caption = GOAL_MARK + atlas_->goal->label;
    const float w = width_of(caption, 16.0f);
    const vec2 at{std::clamp(goal.x + 8.0f, 4.0f, std::max(4.0f, layer.x - w - 4.0f)),
                  std::clamp(goal.y - 7.0f, 18.0f, layer.y - 5.0f)};
    engine::TextStyle t = text_style(16.0f, GOAL_TEXT);
    t.outline_width = 5.0f;
    t.outline_color = INK;
    engine::Font* f = sans(16.0f);
    // at holds the baseline, but canvas.text takes the top of the line, so the ascent comes off;
    // without a font the size stands in for it.
    canvas.text(at - vec2(0.0f, f ? f->ascent() : 16.0f), caption, t);
  }
  // The player.
  vec2 player;
  if (project(atlas_->player, player)) {
    canvas.disc(player, PLAYER_DOT, PAPER);
    canvas.disc(player, 4.0f, SEAL);
  }
  // The key box: seal, location, divider, legend.
  canvas.style(key_sb, key_box_);
  // From here to pop_origin, coordinates count from the key box's corner. The clips are pushed and
  // popped inside that span and must stay nested in it.
  canvas.push_origin(canvas.origin() + key_box_.position);
  canvas.disc({14.0f, 14.0f}, 4.0f, SEAL);
  engine::Font* f14 = sans(14.0f);
  // A location too long for the box is cut off 5 px before its right edge instead of running out
  // over the map.
  canvas.push_clip({{25.0f, 0.0f}, {std::max(0.0f, key_box_.size.x - 30.0f), key_box_.size.y}});
  canvas.text({25.0f, 19.0f - (f14 ? f14->ascent() : 14.0f)}, atlas_->location,
              text_style(14.0f, INK));
  canvas.pop_clip();
  if (!key_stacked_) canvas.rect({{where_, 5.0f}, {1.0f, 18.0f}}, DIVIDER);
  // Baselines: 19 for a single line, and 40 for the legend under the location in the stacked box,
  // which has no divider.
  const vec2 legend_at = key_stacked_ ? vec2(10.0f, 40.0f) : vec2(where_ + 10.0f, 19.0f);
  engine::Font* f13 = sans(13.0f);
  canvas.push_clip({{legend_at.x, 0.0f}, {std::max(0.0f, key_box_.size.x - legend_at.x - 5.0f),
                                          key_box_.size.y}});
  canvas.text({legend_at.x, legend_at.y - (f13 ? f13->ascent() : 13.0f)}, legend_,
              text_style(13.0f, LEGEND));
  canvas.pop_clip();
  canvas.pop_origin();
  // The pad's cross-hair at the centre, where the pad picks.
  if (game::Controls::mode() == game::Controls::PAD) {
    const vec2 c = layer * 0.5f;
    canvas.ring(c, 10.0f, 4.0f, INK);
    canvas.ring(c, 10.0f, 2.0f, PAPER);
    canvas.disc(c, 2.5f, SEAL);
  }
}

}  // namespace vellmar
