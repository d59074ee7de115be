// The resident roster in the village scene: the residents tab of the book, and a workplace's post
// roster on the register's details page, each over what the roster asks of the scene.
#include "game/vellmar/scene/book/roster_link.hpp"

#include <algorithm>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

class SceneRosterHost : public RosterHost {
 public:
  SceneRosterHost(VillageScene& scene, StandInVillageBook* book) : scene_(scene), book_(book) {}
  Village& sim() override { return scene_.sim(); }
  std::int64_t& selected_person() override { return scene_.selected_person; }
  ui::vec2 scene_size() const override { return scene_.size(); }
  bool household_ready() override { return scene_.household_ready(); }
  void choose_building(const std::string& kind) override { scene_.choose(kind); }
  void close_book() override {
    if (!scene_.tab.empty()) scene_.close_page();
  }
  void show_tip(const std::string& text) override {
    if (scene_.toolbar) scene_.toolbar->show_tip(text);
  }
  void show_fitting(std::int64_t id) override { scene_.show_fitting(id); }
  void open_duty_record(std::int64_t id) override {
    scene_.selected_person = id;
    scene_.open_work_policy();
  }
  bool in_reach(int site) override { return scene_.pioneer.in_reach("site", site); }
  void visit_mine_post(int site, std::int64_t id) override { scene_.visit_mine_post(site, id); }
  engine::Value& attached(const std::string& name) override {
    // Kept on the scene for its whole life; a new scene starts without it.
    std::shared_ptr<void> held = scene_.meta(name);
    if (!held) {
      held = std::make_shared<engine::Value>(engine::Value::object());
      scene_.set_meta(name, held);
    }
    return *static_cast<engine::Value*>(held.get());
  }
  bool describe(const std::string& text) override {
    if (!book_ || scene_.village_book != book_) return false;
    mount_post_page(scene_, *book_, int(book_->subject), text);
    return true;
  }
  ui::ScrollContainer* register_scroll() override {
    ui::Control* book = register_page();
    return book ? dynamic_cast<ui::ScrollContainer*>(book->find_child("PostPage", false)) : nullptr;
  }
  ui::Control* register_page() override {
    return book_ && scene_.village_book == book_ ? book_ : nullptr;
  }
  void open_upgrade(int site) override {
    scene_.close_village_book();
    scene_.selected = site;
    scene_.open_building_page("upgrade");
    scene_.sync_world_pause();
  }
  std::unique_ptr<StaffPicture> staff_stage(const std::string& kind, int level,
                                            const std::vector<ResidentRecord>& occupants,
                                            int today, const engine::Value& tools_by_id) override {
    auto stage = std::make_unique<StaffStage>();
    stage->mount(kind, level, occupants, today, tools_by_id);
    return stage;
  }

 private:
  VillageScene& scene_;
  StandInVillageBook* book_;
};

// Holds the page's host for as long as the page lives.
class RosterPage : public ResidentRoster {
 public:
  std::unique_ptr<RosterHost> owned;
};

}  // namespace

ResidentRoster* mount_residents_tab(VillageScene& scene, ui::Control* content) {
  auto* page = content->add_child(std::make_unique<RosterPage>());
  page->owned = std::make_unique<SceneRosterHost>(scene, nullptr);
  page->mount(*page->owned);
  return page;
}

bool workplace_has_posts(const Village& sim, int site) {
  const BuildingRecord* house = sim.house(site);
  if (!house) return false;
  return engine::get_text(*house, "kind") == "mine" || Residents::job_capacity(sim, site) > 0;
}

void mount_post_page(VillageScene& scene, StandInVillageBook& book, int site,
                     const std::string& message) {
  // The old page may be the one asking (a change it made): it goes at the end of the frame.
  if (auto* old = dynamic_cast<ui::Control*>(book.find_child("PostPage", false))) {
    old->set_name("LeavingPostPage");
    if (engine::Node* roster = old->find_child("PostRoster")) roster->set_name("LeavingRoster");
    old->hide();
    old->queue_free();
  }
  auto* shell = book.add_child(std::make_unique<ui::ScrollContainer>("PostPage"));
  book.move_child(shell, 0);  // under the back button
  const ui::vec2 s = scene.size();
  const ui::vec2 card{std::min(760.0f, s.x - 40.0f), std::min(480.0f, s.y - 40.0f)};
  shell->set_position(0.5f * (s - card) + ui::vec2{14.0f, 12.0f});
  shell->set_size({card.x - 28.0f, std::max(0.0f, std::min(card.y - 24.0f, s.y - 110.0f - shell->position().y))});
  shell->set_horizontal_enabled(false);
  auto* column = shell->add_child(std::make_unique<ui::VBoxContainer>("PostColumn"));
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  ui::Label* banner = SheetKit::banner(column);
  SheetKit::set_banner(banner, message);
  auto* page = column->add_child(std::make_unique<RosterPage>());
  page->owned = std::make_unique<SceneRosterHost>(scene, &book);
  page->mount(*page->owned, site, s.x < 910.0f);
}

}  // namespace vellmar
