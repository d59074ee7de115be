// The item card's watches: following a watched source's pointer, its inspection taps and the
// touch layer's long press, pricing the piece found there, and placing the card beside the
// pointer inside the visible area.
#include "game/vellmar/ui/grid/item_detail_card.hpp"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/buyback.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

bool touch_mode() { return game::Controls::mode() == game::Controls::TOUCH; }

// The pack would buy the piece back: a tool of a sell-back family the player has a spare of. A
// grid view shows a copy of the bag, so the bag's own record of that piece stands in for it
// (the rule tells a piece from the others by its record).
bool bought_back(const Village& sim, const ItemPieceRecord& piece) {
  if (Buyback::family(engine::get_text(piece, "item")).empty()) return false;
  for (const char* board : {"bag", "hotbar"}) {
    const engine::Value* grid = engine::find(sim.player, board);
    const engine::Value* pieces = grid ? engine::find(*grid, "pieces") : nullptr;
    if (!pieces || !pieces->is_array()) continue;
    for (const ItemPieceRecord& own : *pieces)
      if (own == piece) return Buyback::can_return_tool(sim.player, own);
  }
  return Buyback::can_return_tool(sim.player, piece);
}

}  // namespace

ItemDetailCard::ItemDetailCard() : PanelContainer("ItemDetailCard") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  _build();
  hide();
}

ItemDetailCard::~ItemDetailCard() = default;

void ItemDetailCard::_enter_tree() {
  PanelContainer::_enter_tree();
  tree_links_ = std::make_unique<engine::Tracker>();
  if (engine::SceneTree* t = tree()) {
    // A pause puts every card away.
    t->pause_changed.connect(*tree_links_, [this](bool paused) {
      if (paused) _hide();
    });
  }
  if (ui::Gui* g = gui()) {
    g->drag_moved.connect(*tree_links_, [this](vec2) {
      if (visible()) _hide();
    });
  }
}

void ItemDetailCard::_exit_tree() {
  tree_links_.reset();
  PanelContainer::_exit_tree();
}

// A held button or a drag running over the card's source puts it away: the grid views keep
// their left presses to themselves, so the card sees them only as the pointer held.
void ItemDetailCard::_process(double) {
  if (!visible()) return;
  ui::Control* source = owner_.get();
  if (!source || !source->is_visible_in_tree()) return _hide();
  const ui::Gui* g = gui();
  if (!g) return;
  if (g->dragging()) return _hide();
  if (g->pointer_capture() == source) {
    const Watched* w = _watched(source);
    if (!(w && w->board && w->board->touch_inspects())) _hide();
  }
}

ItemDetailCard::Watched* ItemDetailCard::_watched(const ui::Control* source) {
  for (auto& w : watched_)
    if (w->control.get() == source) return w.get();
  return nullptr;
}

void ItemDetailCard::watch(ui::Control* source, const Village& sim, Resolve resolve,
                           QuoteDay quote_day) {
  if (!source || !resolve) return;
  auto w = std::make_unique<Watched>();
  w->control = source;
  w->sim = &sim;
  w->resolve = std::move(resolve);
  w->quote_day = std::move(quote_day);
  w->board = dynamic_cast<Board*>(source);
  w->links = std::make_unique<engine::Tracker>();
  Watched* raw = w.get();
  engine::Tracker& links = *w->links;
  source->gui_input.connect(links, [this, raw](const engine::InputEvent& e) { _on_input(*raw, e); });
  source->mouse_exited.connect(links, [this, source] { _hide_for(source); });
  source->visibility_changed.connect(links, [this, source] {
    if (!source->visible()) _hide_for(source);
  });
  source->tree_exiting.connect(links, [this, source] { _hide_for(source); });
  // The touch layer asks through the source's tags; a tag outliving its watch does nothing.
  const std::weak_ptr<void> alive = links.token();
  game::set_inspect_item(*source, [this, source, alive](glm::vec2 local) {
    return !alive.expired() && show_at(source, local);
  });
  game::set_dismiss_item(*source, [this, source, alive] {
    if (!alive.expired()) _hide_for(source);
  });
  watched_.push_back(std::move(w));
}

void ItemDetailCard::watch_grid(Board* grid, const Village& sim, QuoteDay quote_day) {
  if (!grid) return;
  grid->show_item_names = false;
  watch(
      grid, sim,
      [grid](vec2 local) {
        const ItemPieceRecord* piece = grid->piece_at_point(local);
        return piece ? *piece : ItemPieceRecord();
      },
      std::move(quote_day));
}

void ItemDetailCard::unwatch(const ui::Control* source) {
  _hide_for(source);
  std::erase_if(watched_, [source](const auto& w) { return w->control.get() == source; });
}

void ItemDetailCard::forget_watches() {
  watched_.clear();
  _hide();
}

void ItemDetailCard::_on_input(Watched& w, const engine::InputEvent& event) {
  ui::Control* source = w.control.get();
  if (!source) return;
  const ui::Gui* g = gui();
  if (g && g->dragging()) return _hide_for(source);
  if (event.type == engine::InputType::MOUSE_MOTION) {
    if (!touch_mode()) show_at(source, event.position);
    return;
  }
  if (event.type != engine::InputType::MOUSE_BUTTON) return;
  // A grid view on its inspect tool, or one nobody presses, is inspected by a tap; any other
  // press puts the card away (other sources are inspected by the touch layer's long press).
  const bool inspects = w.board && w.board->touch_inspects();
  if (inspects) {
    if (event.pressed) show_at(source, event.position);
    return;
  }
  _hide_for(source);
}

bool ItemDetailCard::show_at(ui::Control* source, vec2 local) {
  Watched* w = _watched(source);
  if (!w || !w->sim) return false;
  const ItemPieceRecord piece = w->resolve(local);
  const std::string item = piece.is_object() ? engine::get_text(piece, "item") : std::string();
  if (item.empty()) {
    _hide_for(source);
    return false;
  }
  owner_ = source;
  const Village& sim = *w->sim;
  const std::int64_t day = w->quote_day ? w->quote_day() : sim.day;
  if (Pack::PACKS().contains(item) || bought_back(sim, piece)) {
    describe_piece(piece, Economy::sale_price(sim, item, sim.day), "BUYBACK_PRICE", -1);
  } else {
    const std::int64_t price = Grid::can_relinquish(piece)
                                   ? Economy::sale_price(sim, item, day, Grid::quality(piece))
                                   : -1;
    describe_piece(piece, price, "ITEM_SELL_PRICE", Consignment::piece_value(sim, piece, day));
  }
  ui::Control* parent = parent_control();
  const vec2 origin = parent ? parent->global_position() : vec2{0.0f};
  place_near(source->global_position() + local - origin);
  show();
  return true;
}

ItemDetailCard::vec2 ItemDetailCard::placement(vec2 pointer, vec2 card, vec2 area) {
  vec2 at = pointer + OFFSET;
  if (at.x + card.x > area.x - EDGE) at.x = pointer.x - card.x - OFFSET.x;
  if (at.y + card.y > area.y - EDGE) at.y = pointer.y - card.y - OFFSET.y;
  at.x = std::clamp(at.x, EDGE, std::max(EDGE, area.x - EDGE - card.x));
  at.y = std::clamp(at.y, EDGE, std::max(EDGE, area.y - EDGE - card.y));
  return at;
}

void ItemDetailCard::place_near(vec2 point) {
  vec2 area{0.0f};
  if (const ui::Control* parent = parent_control())
    area = parent->size();
  else if (const ui::Gui* g = gui())
    area = g->canvas_size();
  const vec2 card = combined_minimum_size();
  set_size(card);
  set_position(placement(point, card, area));
}

void ItemDetailCard::_hide_for(const ui::Control* source) {
  if (owner_.get() == source || !owner_) _hide();
}

void ItemDetailCard::_hide() {
  owner_ = nullptr;
  if (visible()) hide();
}

}  // namespace vellmar
