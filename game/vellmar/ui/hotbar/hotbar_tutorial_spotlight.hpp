// The hotbar lesson's eyes and drawing: which screen areas it lights and lets the pointer through,
// where its card goes, the dimming veil with its holes and the gold guides drawn over it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"
#include "game/vellmar/data/grid.hpp"

namespace engine::ui {
class Canvas;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class Board;
class PersonalPack;

// The veil over the screen during the lesson: `mask_color` everywhere except inside up to three
// holes, whose corners are rounded by `corner_radius` and edges softened over `feather` pixels.
// It lets the pointer through; the overlay above it decides what the pointer reaches.
class SpotlightMask : public engine::ui::Control {
 public:
  static constexpr std::string_view SHADER = "game/vellmar/ui/spotlight_mask";
  static constexpr int MAX_HOLES = 3;

  SpotlightMask();

  // Set once by the lesson.
  engine::Color mask_color{0.05f, 0.06f, 0.08f, 0.68f};
  float corner_radius = 10.0f;
  float feather = 2.5f;
  // Set on every sync: the view size (at least 1 x 1), the holes in use and the three slots,
  // each (x, y, width, height), zero beyond `hole_count`.
  engine::ui::vec2 view_size{1.0f, 1.0f};
  int hole_count = 0;
  std::array<std::array<float, 4>, MAX_HOLES> holes{};

  // Takes the first three of `rects` and the view size, zero-filling the slots left over.
  void set_holes(const std::vector<engine::ui::Rect2>& rects, engine::ui::vec2 view);
  // The shader's parameters as they are drawn.
  std::vector<engine::UiShaderParam> shader_params() const;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// A full-size layer above the veil that lets the pointer through and, whenever it draws, asks its
// owner to draw the guides onto it.
class SpotlightDecorLayer : public engine::ui::Control {
 public:
  SpotlightDecorLayer();
  std::function<void(engine::ui::Canvas&)> draw_guides;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

class HotbarTutorialSpotlight {
 public:
  using vec2 = engine::ui::vec2;
  using Rect2 = engine::ui::Rect2;

  // The lesson's steps, in the overlay's order.
  enum class Step { NONE, PLACE_IN_HOTBAR, SELECT_HOTBAR, OPEN_TAB };

  static constexpr float VISUAL_PAD = 6.0f;
  static constexpr float SLOT_VISUAL_PAD = 5.0f;
  static constexpr float HIT_PAD = 2.0f;   // boards and navigation buttons; belt slots take 0
  static constexpr float CLIP_PAD = 2.0f;  // the pack's scroll area grows by this to clip holes
  static constexpr float CARD_MAX_WIDTH = 468.0f;
  static constexpr float CARD_MARGIN = 16.0f;
  static constexpr float GUIDE_MIN_SPAN = 16.0f;  // closer cell centres draw no guide
  static constexpr float BOW_SPAN = 48.0f;        // closer in x: the guide bows to the right
  static constexpr int GUIDE_STEPS = 26;
  static constexpr engine::Color GOLD_BORDER = engine::Color::rgb8(0xf5d47a);
  static constexpr engine::Color GOLD_BRIGHT = engine::Color::rgb8(0xfff0b5);
  static constexpr engine::Color GOLD_GLOW{0.96f, 0.83f, 0.48f, 1.0f};

  // What one frame of the lesson shows, read from the live controls. Every control may be null
  // (gone); hidden ones count as gone.
  struct Inputs {
    Step step = Step::NONE;
    // The overlay: holes are in its coordinates and its size is the view.
    const engine::ui::Control* overlay = nullptr;
    double elapsed = 0.0;   // seconds in the current step
    bool dragging = false;  // a drag-and-drop is in progress anywhere in the interface
    // Step 1, while the pack screen exists: its outer and bag scroll areas (held at the top),
    // the designated source's board view and stored cell (no board: no source), the belt grid
    // view and the designated destination cell.
    bool pack_open = false;
    engine::ui::ScrollContainer* holder = nullptr;
    engine::ui::ScrollContainer* bag_scroll = nullptr;
    const Board* source_board = nullptr;
    Grid::Cell source_cell{};
    const Board* belt_board = nullptr;
    Grid::Cell dest_cell{};
    // Step 2: the target belt slot's button (null when the belt is gone or the slot is not one
    // of its columns).
    const engine::ui::Control* slot_button = nullptr;
    // Tab guide: the navigation dock's button of the target page.
    const engine::ui::Control* tab_button = nullptr;
    // The lesson's card and its body, placed at the end of every sync when given.
    engine::ui::Control* card = nullptr;
    engine::ui::Control* card_body = nullptr;
  };

  // Fills the pack screen's part of step 1's inputs from the screen itself: whether it shows,
  // its two scroll areas and its belt grid (the source and cells stay the lesson's choice).
  static void read_pack(Inputs& in, const PersonalPack* pack);

  // Rebuilt from scratch on every sync, in the overlay's coordinates.
  struct Geometry {
    std::vector<Rect2> visual_holes;
    std::vector<Rect2> hit_holes;
    int dest_hole = -1;
    Rect2 source_cell;
    Rect2 dest_cell;
    vec2 line_start{0.0f};
    vec2 line_end{0.0f};
    bool has_line() const { return line_start != vec2(0.0f) || line_end != vec2(0.0f); }
  };

  // A control's rectangle in `overlay`'s coordinates grown by `growth`; empty when the control
  // is gone, hidden or 0.5 or less wide or high.
  static Rect2 _local_rect_of(const engine::ui::Control* overlay, const engine::ui::Control* c,
                              float growth);
  // A stored cell of a board in `overlay`'s coordinates, at its drawn position; empty when the
  // board is gone or hidden.
  static Rect2 _cell_rect_of(const engine::ui::Control* overlay, const Board* board,
                             Grid::Cell cell);
  // An empty rectangle stays empty, an empty clip leaves it whole, else the intersection.
  static Rect2 _clipped(const Rect2& rect, const Rect2& clip);
  static vec2 _quad_bezier(vec2 a, vec2 b, vec2 c, float t);

  // Rebuilds the geometry for this frame (scrolling the pack's areas back to the top in step 1),
  // hands the holes to `mask` when given (shown in steps 1 and 2 only) and places the card.
  void sync(const Inputs& in, SpotlightMask* mask = nullptr);
  const Geometry& geometry() const { return geometry_; }
  Step step() const { return inputs_.step; }

  // The overlay takes a point (its own coordinates) only while a step runs, inside the view and
  // outside every hit hole.
  bool takes_point(vec2 local, vec2 view) const;
  // The same inside the overlay of the last sync.
  bool takes_point(vec2 local) const;

  // The card's width for a view width W: at least min(380, max), at most max = min(468, W - 32),
  // for content `content_width` wide.
  static float card_width(float content_width, float view_width);
  // The least width the card's body asks for in a view W wide: max(200, max - 40).
  static float body_min_width(float view_width);
  // Where a card of `card` size goes for a step and its visual holes; none while W or H < 10.
  static std::optional<vec2> place_card(Step step, const std::vector<Rect2>& holes, vec2 card,
                                        vec2 view);
  // The same for this frame's step and holes.
  std::optional<vec2> card_position(vec2 card, vec2 view) const {
    return place_card(inputs_.step, geometry_.visual_holes, card, view);
  }
  // Fits the card to its content with the body's least width set, sizes and places it.
  void _position_card(engine::ui::Control* card, engine::ui::Control* body, vec2 view) const;

  // Draws the outlines, cells, arrows and drag guide of this frame (nothing while no step runs).
  void _draw_decor(engine::ui::Canvas& canvas);
  void _draw_down_arrow(engine::ui::Canvas& canvas, vec2 tip);
  void _draw_left_arrow(engine::ui::Canvas& canvas, vec2 tip);
  void _draw_drag_guide(engine::ui::Canvas& canvas, vec2 start, vec2 end, bool dragging);
  // One reused box without fill: border `width` rounded half away from zero, at least 1.
  void _draw_rounded_outline(engine::ui::Canvas& canvas, const Rect2& rect, float radius,
                             engine::Color color, float width);
  // The border width an outline of `width` draws.
  static float outline_width(float width);

  // The guide's control point and its 13 dashes, the orb's place and alpha (its alpha 0 when it
  // does not show), for tests and the bench.
  static vec2 guide_control(vec2 start, vec2 end);
  static float guide_alpha(bool dragging) { return dragging ? 0.42f : 0.92f; }
  struct Orb {
    vec2 at{0.0f};
    float alpha = 0.0f;
  };
  static Orb orb(vec2 start, vec2 end, double elapsed);

 private:
  Inputs inputs_;
  Geometry geometry_;
  engine::ui::StyleBox outline_;  // the one reused outline box
};

}  // namespace vellmar
