// The day's route graph up the mountain as a tall chart in a scrolling view: one row per floor
// from the day's departure at the bottom to the summit at the top, the rooms in lanes, curved
// links between them, floor numbers in a gutter on the left and large cards for the rooms of the
// next floor that may be chosen now.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class ScrollContainer;
}

namespace vellmar {

class TrailChart;

// The card of a selectable room: a disc with the room's icon over a caption plate. Its own
// button faces are empty, and pointer input passes on to the view so that a drag scrolls it.
class TrailCard : public engine::ui::Button {
 public:
  explicit TrailCard(std::string name) : Button(std::move(name)) {}
  TrailChart* chart = nullptr;
  std::string key;
  int lane = 0;
  // The focused, hovered or pressed look.
  bool lit() const;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

class TrailChart : public engine::ui::Control {
 public:
  // Colours that code state: the current floor, travelled links and lit cards; the next floor
  // and onward links; other floor numbers; faces and halos; plain links.
  static constexpr engine::Color MOSS = engine::Color::rgb8(0x2f6555);
  static constexpr engine::Color BRASS = engine::Color::rgb8(0xaf6923);
  static constexpr engine::Color UMBER = engine::Color::rgb8(0x79664e);
  static constexpr engine::Color PARCHMENT = engine::Color::rgb8(0xfcf7e9);
  static constexpr engine::Color PLAIN_LINK = engine::Color::rgb8(0xa99e89);
  static constexpr engine::Color AMBER = engine::Color::rgb8(0xd39a45);
  static constexpr engine::Color ROOM_FALLBACK = engine::Color::rgb8(0x8cb7a9);
  static constexpr float UNKNOWN_RADIUS = 18.0f, MIN_FONT = 11.0f;
  static constexpr float ROWS_IN_VIEW = 4.15f, MIN_PITCH = 90.0f, MAX_PITCH = 142.0f;
  static constexpr int LINK_POINTS = 25;

  TrailChart();

  // Puts the chart into `host` with the day's rows (rising depth) seen from `depth`, and the
  // day's departure floor.
  void setup(engine::ui::ScrollContainer* host, std::vector<engine::Value> data, int depth,
             int departure_floor);
  // Adds the card of a selectable node of the next floor ("TrailChoice" and its index).
  TrailCard* add_step(const engine::Value& node, const std::string& caption);
  // Sizes the rows to the view (about four in sight) and places the cards.
  void fit();
  // A floor's row centre, from the chart's top.
  float y_at(int depth) const;
  // A next-floor card's two lines (translated).
  std::string title_for(std::string_view key) const;
  std::string detail_for(std::string_view key) const;

  // --- Geometry ----------------------------------------------------------------------------
  float gutter() const { return compact ? 64.0f : 88.0f; }
  // A node's centre on the chart, in whole pixels.
  engine::ui::vec2 node_point(int depth, int lane) const;
  // Where links meet a node.
  float link_radius(const engine::Value& node, int depth) const;
  engine::ui::vec2 card_size() const;
  // The index of a floor's row, -1 for none.
  int row_of(int depth) const;
  // The first and last row index drawn: the rows in view plus one either side.
  std::pair<int, int> drawn_rows() const;
  // A card's rectangle lies wholly inside the view.
  bool in_view(const engine::ui::Control* card) const;

  std::vector<engine::Value> rows;
  int current = 0;
  int departure = 1;
  float pitch = MIN_PITCH;
  bool compact = false;
  engine::ui::ScrollContainer* scroll = nullptr;
  std::vector<TrailCard*> steps;
  std::vector<int> lanes;
  // Rows drawn by the last draw, for the tests and the bench.
  int rows_drawn = 0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  void _draw_links(engine::ui::Canvas& canvas, int first, int last);
  void _draw_label(engine::ui::Canvas& canvas, int depth);
  void _draw_room(engine::ui::Canvas& canvas, const engine::Value& node, int depth, int row);
};

// The room colours of the trail vignettes: its ink (MOSS for rooms without one) and the disc's
// tint, its sky mixed 38 % toward parchment (sea green without one).
engine::Color room_ink(std::string_view key);
engine::Color room_tint(std::string_view key);
// A room's icon inside a disc of `radius` about `centre`: a drawn wolf's head, cable car or
// flag, or the vignette's item for the room.
void draw_room_icon(engine::ui::Canvas& canvas, std::string_view key, engine::ui::vec2 centre,
                    float radius);
// Text centred in `width` about `centre`, its font shrunk a point at a time down to 11 until it
// fits; answers the size used.
float draw_fitted_text(engine::ui::Canvas& canvas, const std::string& text, engine::ui::vec2 centre,
                       float width, float size, engine::Color color);
float text_width(const std::string& text, float size);

}  // namespace vellmar
