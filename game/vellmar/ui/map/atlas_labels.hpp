// The ink layer of the regional map: place names that never overlap, the walking route, the
// quest goal, the player, a key box with the location and a control legend, and a cross-hair in
// pad mode. It remembers where each label went, so that a tap on a label picks its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"
#include "game/vellmar/models/kit/atlas_places.hpp"

namespace vellmar {

// The tracked quest's pin as the labels read it.
struct AtlasGoal {
  std::string region;  // "village", "city" or "coast"
  std::string label;
  engine::Vec2 p;
  std::optional<engine::Vec2> map_point;
};

// What the map page shows, read at every drawing.
struct AtlasHost {
  std::optional<engine::Camera> camera;  // the atlas camera; nothing is drawn without one
  engine::ui::vec2 view_size{0.0f};      // the map's render view, in pixels
  float zoom = 1.0f;                     // 1 to 8
  std::string location;                  // for the key box
  std::vector<AtlasPlaceRecord> landmarks;
  engine::Vec3 player;
  std::optional<AtlasGoal> goal;
  engine::Vec3 goal_point;
  std::vector<engine::Vec3> route;
  bool quest_card_visible = false;
  engine::ui::Rect2 quest_card;
};

struct LabelHitRecord {
  engine::ui::Rect2 rect;  // in layer pixels
  AtlasPlaceRecord place;
};

class AtlasLabels : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  using Rect2 = engine::ui::Rect2;
  using Color = engine::Color;

  static constexpr Color INK = Color::rgb8(0x372F26);
  static constexpr Color PAPER = Color::rgb8(0xF4E7C9);
  static constexpr Color SEAL = Color::rgb8(0xA23C2D);
  static constexpr float ZOOMED_OUT = 1.85f;
  static const std::vector<std::string>& LOW_ZOOM_SKIP();

  AtlasLabels();
  // The page that hosts the layer; the layer reads it at every drawing.
  void set_atlas(const AtlasHost* host) { atlas_ = host; }
  // Lays the labels out again and redraws (after framing, zoom, pan or an input-mode change).
  void redraw();
  // Where each label went, in drawing order: a tap picks the first match.
  const std::vector<LabelHitRecord>& hit_labels() const { return hit_labels_; }
  // The first label under a layer point, if any.
  const AtlasPlaceRecord* place_at(vec2 point) const;
  // The key box's rectangle and whether it is stacked (two lines), as last laid out.
  const Rect2& key_box() const { return key_box_; }
  bool key_stacked() const { return key_stacked_; }
  // The font size a label got, by title, as last laid out (tests and the page's picking).
  std::optional<int> font_size_of(const std::string& title) const;
  // Whether a leader was drawn to a label, by title.
  bool has_leader(const std::string& title) const;

  engine::ui::StyleBox nameplate, landmark, key_sb;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  struct Laid {
    AtlasPlaceRecord place;
    Rect2 rect;
    int size = 18;
    bool leader = false;
    vec2 anchor, elbow;
  };
  bool project(engine::Vec3 p, vec2& out) const;
  bool is_goal(const AtlasPlaceRecord& place) const;
  void layout();

  const AtlasHost* atlas_ = nullptr;
  std::vector<LabelHitRecord> hit_labels_;
  std::vector<Laid> laid_;
  Rect2 key_box_;
  bool key_stacked_ = false;
  float where_ = 0.0f, help_ = 0.0f;
  std::string legend_;
  bool laid_out_ = false;
};

}  // namespace vellmar
