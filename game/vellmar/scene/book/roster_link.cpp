// The resident roster in the village scene: the residents tab of the book, and a workplace's post
// roster on the register's posts page, each over what the roster asks of the scene.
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
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Answers the roster's questions from the live VillageScene and builds the two roster pages that
// use those answers. Each mount function creates a page, gives it a host of its own and then
// mounts it on that host. The residents tab passes no register, so its host reports no register
// page, no scroll and no place for a message. The post roster passes its register, and those
// answers hold only while the scene still has that same register open.
class SceneRosterHost : public RosterHost {
 public:
  SceneRosterHost(VillageScene& scene, VillageRegister* book) : scene_(scene), book_(book) {}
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
    // open_work_policy takes no resident, so the choice travels through selected_person and has to
    // be set before the call.
    scene_.selected_person = id;
    scene_.open_work_policy();
  }
  bool in_reach(int site) override { return scene_.pioneer.in_reach("site", site); }
  void visit_mine_post(int site, std::int64_t id) override { scene_.visit_mine_post(site, id); }
  engine::Value& attached(const std::string& name) override {
    // Kept on the scene for its whole life; a new scene starts without it.
    std::shared_ptr<void> held = scene_.meta(name);
    // The first request for a name stores an empty object, and later requests get that same object
    // back, so a caller may keep changing it through the reference.
    if (!held) {
      held = std::make_shared<engine::Value>(engine::Value::object());
      scene_.set_meta(name, held);
    }
    // The cast is unchecked: a name used here must not also hold scene meta of another type.
    return *static_cast<engine::Value*>(held.get());
  }
  bool describe(const std::string& text) override {
    // The pointers are compared before book_ is used, since the scene may have closed or replaced
    // the register by now. False tells the caller that the text was not shown.
    if (!book_ || scene_.village_book != book_) return false;
    book_->describe(text);
    return true;
  }
  ui::ScrollContainer* register_scroll() override {
    return register_page() ? book_->scroll : nullptr;
  }
  ui::Control* register_page() override {
    return book_ && scene_.village_book == book_ ? book_ : nullptr;
  }
  void open_upgrade(int site) override {
    scene_.close_village_book();
    // open_building_page is given only the page's name, so the site must be selected first.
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
  VillageRegister* book_;
};

// Holds the page's host for as long as the page lives.
class RosterPage : public ResidentRoster {
 public:
  // Destroyed before the ResidentRoster part of the page, so that base's destructor must not call
  // the host.
  std::unique_ptr<RosterHost> owned;
};

}  // namespace

ResidentRoster* mount_residents_tab(VillageScene& scene, ui::Control* content) {
  auto* page = content->add_child(std::make_unique<RosterPage>());
  page->owned = std::make_unique<SceneRosterHost>(scene, nullptr);
  page->mount(*page->owned);
  return page;
}

ResidentRoster* mount_post_roster(VillageScene& scene, VillageRegister& book, ui::Control* parent,
                                  int site, bool stacked) {
  auto* page = parent->add_child(std::make_unique<RosterPage>());
  page->owned = std::make_unique<SceneRosterHost>(scene, &book);
  page->mount(*page->owned, site, stacked);
  return page;
}

}  // namespace vellmar
