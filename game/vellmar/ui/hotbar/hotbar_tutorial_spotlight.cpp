// The hotbar lesson's spotlight geometry: holes over the pack's boards, the belt slot or a dock
// button, the veil's parameters, the overlay's hit test and where the instruction card goes.
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar {

namespace ui = engine::ui;
using Rect2 = ui::Rect2;
using vec2 = ui::vec2;

namespace {

bool has_area(const Rect2& r) { return r.size.x > 0.0f && r.size.y > 0.0f; }

// Where the overlay's origin lies on the screen (the screen's own origin without an overlay).
vec2 origin_of(const ui::Control* overlay) {
  return overlay ? overlay->global_drawn_rect().position : vec2(0.0f);
}

float overlap(const Rect2& a, const Rect2& b) {
  const Rect2 i = a.intersection(b);
  return i.size.x * i.size.y;
}

}  // namespace

// --- Rectangles of controls ----------------------------------------------------------------------

Rect2 HotbarTutorialSpotlight::_local_rect_of(const ui::Control* overlay, const ui::Control* c,
                                              float growth) {
  // A null control and one hidden through its parents both give an empty rectangle, so callers can
  // pass whatever the live scene holds.
  if (!c || !c->is_visible_in_tree()) return {};
  const vec2 s = c->size();
  // Tested on the control's own size, before growth: a collapsed control of width 0 grown by 2
  // would otherwise gain an area and open a hole.
  if (s.x <= 0.5f || s.y <= 0.5f) return {};
  const Rect2 screen = c->global_drawn_rect();
  return screen.moved(-origin_of(overlay)).grown(growth);
}

Rect2 HotbarTutorialSpotlight::_cell_rect_of(const ui::Control* overlay, const Board* board,
                                             Grid::Cell cell) {
  if (!board || !board->is_visible_in_tree()) return {};
  // Lesson cells are stored cells; the board maps them to where it draws them. With a cell size of
  // 40, a cell drawn at (3, 1) starts at (120, 40) inside the board.
  const Grid::Cell drawn = board->visual_cell(cell);
  const float side = float(board->cell_size());
  const Rect2 local{{float(drawn.x) * side, float(drawn.y) * side}, {side, side}};
  return local.moved(board->global_drawn_rect().position - origin_of(overlay));
}

Rect2 HotbarTutorialSpotlight::_clipped(const Rect2& rect, const Rect2& clip) {
  if (!has_area(rect)) return {};
  // An empty clip here means the scroll area is gone or hidden, so it sets no limit instead of
  // erasing the hole.
  if (!has_area(clip)) return rect;
  return rect.intersection(clip);
}

// The weights add up to 1: t = 0 gives a, t = 1 gives c, and t = 0.5 mixes a quarter of each end
// with half of the control point b.
vec2 HotbarTutorialSpotlight::_quad_bezier(vec2 a, vec2 b, vec2 c, float t) {
  const float u = 1.0f - t;
  return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}

void HotbarTutorialSpotlight::read_pack(Inputs& in, const PersonalPack* pack) {
  // Only says that a pack object was given; whether its boards can be seen is checked for each
  // board in sync. A null pack also clears the three pointers, so none stays from an earlier
  // frame.
  in.pack_open = pack != nullptr;
  in.holder = pack ? pack->holder() : nullptr;
  in.bag_scroll = pack ? pack->bag_scroll() : nullptr;
  in.belt_board = pack ? pack->hotbar : nullptr;
}

// --- Geometry sync -------------------------------------------------------------------------------

void HotbarTutorialSpotlight::sync(const Inputs& in, SpotlightMask* mask) {
  // Kept for the later hit test and card placement, which read the step and the overlay from here.
  // The raw pointers are stored too, so the overlay must stay alive until the next sync as long as
  // takes_point(local) may be called.
  inputs_ = in;
  geometry_ = {};
  Geometry& g = geometry_;
  const ui::Control* overlay = in.overlay;
  // A hole is kept only when the pointer can reach something through it.
  const auto add = [&g](const Rect2& hit, const Rect2& visual) {
    // Both lists grow together or not at all, so one index, such as dest_hole, names the same hole
    // in each.
    if (!has_area(hit)) return false;
    g.hit_holes.push_back(hit);
    g.visual_holes.push_back(visual);
    return true;
  };
  if (in.step == Step::PLACE_IN_HOTBAR && in.pack_open) {
    // The holes are taken where the boards lie at the top: a scroll away snaps back.
    for (ui::ScrollContainer* area : {in.holder, in.bag_scroll}) {
      // Must run before any rectangle below is read, because scrolling moves the boards that the
      // holes are measured from.
      if (area && (area->scroll_vertical() != 0.0f || area->scroll_horizontal() != 0.0f)) {
        area->set_scroll_vertical(0.0f);
        area->set_scroll_horizontal(0.0f);
      }
    }
    const Rect2 clip = _local_rect_of(overlay, in.holder, CLIP_PAD);
    const bool source = in.source_board && in.source_board->is_visible_in_tree();
    if (source) {
      // The source goes in first, so the belt's hole is 1 when both are lit and 0 when the
      // source's hole was clipped away.
      add(_clipped(_local_rect_of(overlay, in.source_board, HIT_PAD), clip),
          _clipped(_local_rect_of(overlay, in.source_board, VISUAL_PAD), clip));
    }
    const bool belt = in.belt_board && in.belt_board->is_visible_in_tree();
    if (belt && add(_clipped(_local_rect_of(overlay, in.belt_board, HIT_PAD), clip),
                    _clipped(_local_rect_of(overlay, in.belt_board, VISUAL_PAD), clip))) {
      g.dest_hole = int(g.hit_holes.size()) - 1;
    }
    // The guide needs both ends. If either cell is empty, both line points stay at zero, which
    // has_line reads as no line.
    if (source && belt) {
      g.source_cell = _cell_rect_of(overlay, in.source_board, in.source_cell);
      g.dest_cell = _cell_rect_of(overlay, in.belt_board, in.dest_cell);
      if (has_area(g.source_cell) && has_area(g.dest_cell)) {
        g.line_start = g.source_cell.center();
        g.line_end = g.dest_cell.center();
      }
    }
  } else if (in.step == Step::SELECT_HOTBAR) {
    // The pointer passes only through the button's exact rectangle; a press on the lit rim around
    // it is still taken by the overlay.
    if (add(_local_rect_of(overlay, in.slot_button, 0.0f),
            _local_rect_of(overlay, in.slot_button, SLOT_VISUAL_PAD))) {
      g.dest_hole = 0;
    }
  } else if (in.step == Step::OPEN_TAB) {
    if (add(_local_rect_of(overlay, in.tab_button, HIT_PAD),
            _local_rect_of(overlay, in.tab_button, SLOT_VISUAL_PAD))) {
      g.dest_hole = 0;
    }
  }
  // Without an overlay the view is 1 x 1, under the minimum of 10 that card placement asks for, so
  // the card is left as it was.
  const vec2 view = overlay ? overlay->size() : vec2(1.0f);
  if (mask) {
    mask->set_holes(g.visual_holes, view);
    // In step 1 the veil stays up even with no pack or visible boards. It then has no holes, and
    // takes_point claims the whole view.
    mask->set_visible(in.step == Step::PLACE_IN_HOTBAR || in.step == Step::SELECT_HOTBAR);
  }
  // Comes last because the position is worked out from the visual holes gathered above.
  if (in.card) _position_card(in.card, in.card_body, view);
}

bool HotbarTutorialSpotlight::takes_point(vec2 local) const {
  return takes_point(local, inputs_.overlay ? inputs_.overlay->size() : vec2(0.0f));
}

bool HotbarTutorialSpotlight::takes_point(vec2 local, vec2 view) const {
  if (inputs_.step == Step::NONE) return false;
  if (!Rect2{{0.0f, 0.0f}, view}.has_point(local)) return false;
  return std::none_of(geometry_.hit_holes.begin(), geometry_.hit_holes.end(),
                      [local](const Rect2& hole) { return hole.has_point(local); });
}

// --- The card ------------------------------------------------------------------------------------

namespace {

float max_card_width(float view_width) {
  // A view 1280 wide allows the full 468; a view 400 wide allows 400 - 32 = 368.
  return std::min(HotbarTutorialSpotlight::CARD_MAX_WIDTH,
                  view_width - 2.0f * HotbarTutorialSpotlight::CARD_MARGIN);
}

}  // namespace

float HotbarTutorialSpotlight::card_width(float content_width, float view_width) {
  const float most = max_card_width(view_width);
  // In a view 1280 wide, content of 300 gives 380 and content of 600 gives 468. In a view 300 wide
  // the limit is 268, which also lowers the 380 floor, so the card is 268 wide.
  return std::min(std::max(content_width, std::min(380.0f, most)), most);
}

float HotbarTutorialSpotlight::body_min_width(float view_width) {
  return std::max(200.0f, max_card_width(view_width) - 40.0f);
}

std::optional<vec2> HotbarTutorialSpotlight::place_card(Step step, const std::vector<Rect2>& holes,
                                                        vec2 card, vec2 view) {
  const float W = view.x, H = view.y, M = CARD_MARGIN;
  if (W < 10.0f || H < 10.0f) return std::nullopt;
  // std::clamp wants low <= high; a card wider than the view keeps to the margin.
  const auto fit = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
  // The largest top-left position that keeps the margin. A card 320 wide in a view 300 wide gives
  // x_hi = -36, and fit then answers 16.
  const float x_hi = W - card.x - M, y_hi = H - card.y - M;
  if (holes.empty()) return vec2((W - card.x) * 0.5f, M);
  const Rect2& first = holes.front();
  if (step == Step::OPEN_TAB) {
    // To the right of the dock button and centred on its height. A hole at (10, 200) of 60 x 60
    // with a card 120 high gives x = 70 + 38 = 108 and y = 230 - 60 = 170.
    return vec2(fit(first.end().x + 38.0f, M, x_hi),
                fit(first.center().y - card.y * 0.5f, M, y_hi));
  }
  if (step == Step::SELECT_HOTBAR) {
    // Above the belt slot with a gap of 46: a hole starting at y = 640 and a card 120 high give y
    // = 474. Near the top of the view the margin wins.
    return vec2(fit(first.center().x - card.x * 0.5f, M, x_hi),
                std::max(M, first.position.y - card.y - 46.0f));
  }
  // Grows to the smallest rectangle around all the holes, so the first two candidates clear the
  // group and not just one board.
  Rect2 u = first;
  for (const Rect2& h : holes) {
    const vec2 a = glm::min(u.position, h.position), b = glm::max(u.end(), h.end());
    u = {a, b - a};
  }
  const float cx = fit(u.center().x - card.x * 0.5f, M, x_hi);
  const float sx = fit((W - card.x) * 0.5f, M, x_hi);
  // In order of preference: below the holes, above them, then centred at the bottom and at the top
  // of the view. The first that fits without touching a hole is used.
  const std::array<vec2, 4> candidates{vec2(cx, u.end().y + 18.0f),
                                       vec2(cx, u.position.y - card.y - 18.0f),
                                       vec2(sx, H - card.y - M), vec2(sx, M)};
  const Rect2 inside{{M, M}, {W - 2.0f * M, H - 2.0f * M}};
  vec2 best{0.0f};
  float least = -1.0f;
  for (vec2 p : candidates) {
    p.x = std::clamp(p.x, M, std::max(M, x_hi));
    // Clamping comes before the overlap test because it can push a card back onto the holes. In a
    // view 720 high, a card 120 high wanted at 668 moves up to 584 and is then judged there.
    p.y = std::clamp(p.y, M, std::max(M, y_hi));
    const Rect2 at{p, card};
    float covered = 0.0f;
    // Holes are widened by 8 for this test, so a card that only just misses one still counts as
    // covering it. The gap of 18 used above leaves room for this.
    for (const Rect2& h : holes) covered += overlap(at, h.grown(8.0f));
    const bool within = at.position.x >= inside.position.x && at.position.y >= inside.position.y &&
                        at.end().x <= inside.end().x && at.end().y <= inside.end().y;
    if (covered <= 0.0f && within) return p;
    // The negative start means nothing has been measured yet. On a tie the earlier candidate
    // stays, so the order of preference also holds for the fallback.
    if (least < 0.0f || covered < least) least = covered, best = p;
  }
  return best;
}

void HotbarTutorialSpotlight::_position_card(ui::Control* card, ui::Control* body,
                                             vec2 view) const {
  if (!card || view.x < 10.0f || view.y < 10.0f) return;
  // Must be set before the card is measured, since the card's combined minimum size depends on
  // what its body asks for.
  if (body) body->set_custom_minimum_size({body_min_width(view.x), 0.0f});
  const vec2 content = card->combined_minimum_size();
  const vec2 size{card_width(content.x, view.x), content.y};
  card->set_size(size);
  if (const std::optional<vec2> at = card_position(size, view)) card->set_position(*at);
}

// --- The veil and the guides' layer --------------------------------------------------------------

SpotlightMask::SpotlightMask() : Control("SpotlightMask") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
}

void SpotlightMask::set_holes(const std::vector<Rect2>& rects, vec2 view) {
  view_size = glm::max(view, vec2(1.0f));
  hole_count = std::min(int(rects.size()), MAX_HOLES);
  holes = {};
  for (int i = 0; i < hole_count; ++i) {
    const Rect2& r = rects[std::size_t(i)];
    holes[std::size_t(i)] = {r.position.x, r.position.y, r.size.x, r.size.y};
  }
}

std::vector<engine::UiShaderParam> SpotlightMask::shader_params() const {
  // Five fixed parameters, then one for each hole slot. Entries without an explicit size keep the
  // default of UiShaderParam. SLOTS needs a name for every slot, so raising MAX_HOLES means adding
  // names there too.
  std::vector<engine::UiShaderParam> params(5 + MAX_HOLES);
  params[0].name = "mask_color";
  params[0].size = 4;
  params[0].v[0] = mask_color.r, params[0].v[1] = mask_color.g;
  params[0].v[2] = mask_color.b, params[0].v[3] = mask_color.a;
  params[1].name = "corner_radius";
  params[1].v[0] = corner_radius;
  params[2].name = "feather";
  params[2].v[0] = feather;
  params[3].name = "view_size";
  params[3].size = 2;
  params[3].v[0] = view_size.x, params[3].v[1] = view_size.y;
  params[4].name = "hole_count";
  params[4].v[0] = float(hole_count);
  static constexpr const char* SLOTS[MAX_HOLES] = {"hole_0", "hole_1", "hole_2"};
  for (int i = 0; i < MAX_HOLES; ++i) {
    engine::UiShaderParam& p = params[std::size_t(5 + i)];
    p.name = SLOTS[i];
    p.size = 4;
    for (int k = 0; k < 4; ++k) p.v[k] = holes[std::size_t(i)][std::size_t(k)];
  }
  return params;
}

void SpotlightMask::_draw(ui::Canvas& c) {
  const vec2 s = size(), o = c.origin();
  const engine::ShaderId shader = engine::ui_shaders().get(SHADER);
  if (!shader) {
    // Without the shader the veil is cut into bands around the holes, their corners square.
    std::vector<float> ys{0.0f, s.y};
    for (int i = 0; i < hole_count; ++i) {
      const auto& h = holes[std::size_t(i)];
      // Every hole's top and bottom becomes a band edge, clamped to the view. Edges that coincide
      // make bands without height, which the loop skips.
      ys.push_back(std::clamp(h[1], 0.0f, s.y));
      ys.push_back(std::clamp(h[1] + h[3], 0.0f, s.y));
    }
    std::sort(ys.begin(), ys.end());
    for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
      const float y0 = ys[b], y1 = ys[b + 1];
      if (y1 <= y0) continue;
      std::vector<std::pair<float, float>> cut;
      for (int i = 0; i < hole_count; ++i) {
        const auto& h = holes[std::size_t(i)];
        // No hole edge lies inside a band, so a hole either spans the whole band or misses it, and
        // this test needs no partial case.
        if (h[1] <= y0 && h[1] + h[3] >= y1) cut.push_back({h[0], h[0] + h[2]});
      }
      std::sort(cut.begin(), cut.end());
      float x = 0.0f;
      for (const auto& [a, e] : cut) {
        if (a > x) c.rect({{x, y0}, {std::min(a, s.x) - x, y1 - y0}}, mask_color);
        // Taking the maximum handles overlapping holes. With cuts 100 to 200 and 150 to 300 in a
        // width of 800, the veil is drawn from 0 to 100 and from 300 to 800.
        x = std::max(x, e);
      }
      if (x < s.x) c.rect({{x, y0}, {s.x - x, y1 - y0}}, mask_color);
    }
    return;
  }
  // The draw list is called directly, so the canvas origin is put into the rectangle here; the
  // bands above give the canvas local coordinates instead.
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, shader_params(), mask_color);
}

SpotlightDecorLayer::SpotlightDecorLayer() : Control("SpotlightDecor") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
}

void SpotlightDecorLayer::_draw(ui::Canvas& canvas) {
  // Calling an empty std::function throws, so a layer whose owner has not set the callback draws
  // nothing.
  if (draw_guides) draw_guides(canvas);
}

}  // namespace vellmar
