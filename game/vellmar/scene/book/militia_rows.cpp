// The militia rows on the register's muster page. The page keeps one view state for its rows, so
// the open gear editor outlives a redraw; a row's change shows its message and redraws the page
// at the same scroll.
#include "game/vellmar/scene/book/militia_rows.hpp"

#include <algorithm>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/militia/duty_actions.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Shows the message, redraws, and scrolls back once the redrawn page has been laid out.
void redraw_at(VillageScene& scene, const std::string& message, ui::ScrollContainer* scroll,
               const std::function<void()>& redraw,
               std::function<ui::ScrollContainer*()> scroll_now) {
  if (!message.empty()) scene.set_alert(message);
  const float at = scroll ? scroll->scroll_vertical() : 0.0f;
  redraw();
  if (at > 0.0f && scene.tree())
    scene.tree()->call_deferred([at, scroll_now = std::move(scroll_now)] {
      if (ui::ScrollContainer* s = scroll_now()) s->set_scroll_vertical(at);
    });
}

bool enlisted(Village& sim, std::int64_t id) {
  const engine::Value& roster = Defense::state(sim)["roster"];
  return roster.is_array() &&
         std::any_of(roster.begin(), roster.end(),
                     [id](const engine::Value& r) { return engine::to_int(r) == id; });
}

// The register's muster page: a scroll over the book's card, above its back button.
class MusterPage : public ui::Control {
 public:
  MusterPage(VillageScene& scene, int site) : Control("MusterPage"), scene_(scene), site_(site) {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(ui::MouseFilter::IGNORE);
    scroll_ = add_child(std::make_unique<ui::ScrollContainer>("MusterScroll"));
    list_ = scroll_->add_child(std::make_unique<ui::VBoxContainer>("MusterRows"));
    list_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    list_->add_theme_constant_override("separation", 10);
  }

  void redraw() {
    SheetKit::clear(list_);
    SheetKit::section_title(list_, "REGISTER_MUSTER_TITLE");
    Village& sim = scene_.sim();
    bool any = false;
    for (const engine::Value& person : sim.people) {
      const std::int64_t id = engine::get_int(person, "id", -1);
      if (!enlisted(sim, id) && !Defense::eligible(sim, person)) continue;
      any = true;
      auto* card = list_->add_child(std::make_unique<ui::VBoxContainer>("Resident"));
      card->add_theme_constant_override("separation", 4);
      ui::Label* name = SheetKit::label(card, engine::get_text(person, "name"), 16);
      name->set_auto_translate(false);
      auto* row = card->add_child(std::make_unique<DutyActions>());
      row->mount(sim, id, site_, view_, [this](const std::string& message) {
        redraw_at(
            scene_, message, scroll_, [this] { redraw(); }, [this] { return scroll_; });
      });
    }
    if (!any) SheetKit::label(list_, "REGISTER_MUSTER_NONE", 14);
  }

 protected:
  void _layout_children() override {
    const ui::vec2 s = size();
    const ui::vec2 card{std::min(760.0f, s.x - 40.0f), std::min(480.0f, s.y - 40.0f)};
    const ui::vec2 from = 0.5f * (s - card) + ui::vec2{18.0f, 14.0f};
    // The back button stands 90 above the bottom edge.
    const float bottom = std::min(0.5f * (s.y + card.y) - 14.0f, s.y - 96.0f);
    scroll_->fit_rect({from, {card.x - 36.0f, std::max(0.0f, bottom - from.y)}});
  }

 private:
  VillageScene& scene_;
  int site_;
  engine::Value view_ = engine::Value::object();
  ui::ScrollContainer* scroll_ = nullptr;
  ui::VBoxContainer* list_ = nullptr;
};

}  // namespace

void mount_muster_page(VillageScene& scene, StandInVillageBook& book, int site) {
  auto* page = book.add_child(std::make_unique<MusterPage>(scene, site));
  // Under the back button, which the book added first.
  book.move_child(page, 0);
  page->redraw();
}

}  // namespace vellmar
