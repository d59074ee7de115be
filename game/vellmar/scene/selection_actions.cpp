// The small service operations through which the HUD, the book pages, the windows and the
// interaction code open the people book, the dock merchant and the ship ledger, the mailbox, the
// building book and the pack, each checking reach first and answering in the alert line.
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/people/people_book.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Carries out what the player asks of people, dock, mail, buildings and pack by changing scene
// state and then showing the matching view. The fields selected and selected_person carry the
// subject from one operation to the next. Views are moved to the end of their parent's children by
// raise, which ignores a null or parentless control, before they open. Operations that change what
// a page shows end in rebuild or refresh_ui, and those that affect the world's pause call
// sync_world_pause.
void raise(engine::ui::Control* c) {
  if (engine::Node* p = c ? c->parent() : nullptr) p->move_child(c, p->child_count());
}

// The people book's side of the scene.
class ScenePeopleHost : public PeopleBookHost {
 public:
  explicit ScenePeopleHost(VillageScene& scene) : scene_(scene) {}
  Village& sim() override { return scene_.sim(); }
  void set_alert(const std::string& text) override { scene_.set_alert(text); }
  // Hands out the scene's own field by reference, so a choice made in the book is at once the
  // choice talk_to_person and open_work_policy work with.
  std::int64_t& selected_person() override { return scene_.selected_person; }
  void rebuild() override { scene_.rebuild(); }
  void open_residents_tab(std::int64_t id) override { scene_.open_resident(id); }
  void visit_mine_post(int site, std::int64_t id) override { scene_.visit_mine_post(site, id); }
  void open_village_book(const std::string& page, int site) override {
    scene_.open_village_book(page, site);
  }
  ItemDetailCard* item_card() override { return scene_.dock_item_detail; }

 private:
  VillageScene& scene_;
};

// The book with the host it speaks to.
class ScenePeopleBook : public PeopleBook {
 public:
  // The host is a member of the book, so the reference given to open lasts as long as the book
  // does.
  explicit ScenePeopleBook(VillageScene& scene) : host(scene) {}
  ScenePeopleHost host;
};

}  // namespace

void VillageScene::show_report_page(int page) {
  report_page = page;
  if (page_scroll) page_scroll->set_scroll_vertical(0.0f);
  // The page number must be set before the rebuild, and the buttons are looked up by name only
  // after it.
  rebuild();
  auto* older =
      content ? dynamic_cast<engine::ui::Button*>(content->find_child("OlderReports")) : nullptr;
  auto* recent =
      content ? dynamic_cast<engine::ui::Button*>(content->find_child("RecentReports")) : nullptr;
  // Focus goes to the older button while it can be used; on the last page, where it is disabled or
  // absent, it falls to the recent one.
  engine::ui::Button* focus = older && !older->disabled() ? older : recent;
  if (focus && focus->is_inside_tree()) focus->grab_focus();
}

// Not a silent query: a refusal also writes the alert, so callers need add no message. A negative
// MARKET counts as out of reach.
bool VillageScene::can_trade_at_dock() {
  const int dock = sim_->MARKET;
  if (dock >= 0 && (pioneer.in_reach("merchant", dock) || pioneer.in_reach("site", dock)))
    return true;
  set_alert(engine::tr("TRADE_MOVE_CLOSER"));
  return false;
}

std::string VillageScene::project_label(const engine::Value& order) const {
  const std::string star = engine::get_bool(order, "priority") ? "★ " : "";
  return star + Catalog::building_name(order) + "\u3000" + project_progress(order);
}

void VillageScene::priority(std::int64_t order_id) {
  if (!sim_->orders.is_array()) return;
  // Iterates by reference so the flip lands in the village's own record. A missing priority reads
  // as false, so the first call sets it to true; an unknown id changes nothing but still rebuilds.
  for (engine::Value& order : sim_->orders) {
    if (engine::get_int(order, "id", -1) != order_id) continue;
    order["priority"] = !engine::get_bool(order, "priority");
    break;
  }
  rebuild();
}

// Builds the book on first use and returns the same one afterwards, never null. The pause is tied
// to its visibility signal, so it follows however the book is shown or hidden.
PeopleBook* VillageScene::people_panel() {
  if (!people_book) {
    people_book = add_child(std::make_unique<ScenePeopleBook>(*this));
    people_book->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
  }
  // Set on every call because coast_hud_mounted may have changed since the book was built.
  people_book->set_z_index(coast_hud_mounted ? 90 : 26);
  raise(people_book);
  return people_book;
}

void VillageScene::open_work_policy() {
  if (building_book) building_book->close(true);
  const bool at_office = pioneer.in_reach("site", sim_->manor_site);
  PeopleBook* book = people_panel();
  // The cast holds because people_panel creates the book as a ScenePeopleBook; another type put in
  // people_book would break it here and in talk_to_person.
  book->open(static_cast<ScenePeopleBook*>(book)->host, "policy", selected_person, at_office);
}

void VillageScene::talk_to_person(std::int64_t id) {
  Village& v = *sim_;
  ResidentRecord* resident = nullptr;
  // A record without hp counts as alive, while one at 0 is passed over.
  if (v.people.is_array())
    for (engine::Value& r : v.people)
      if (engine::get_int(r, "id", -1) == id && engine::get_real(r, "hp", 1.0) > 0) resident = &r;
  // An unknown id, a dead resident and one who cannot talk now all get the same alert, and
  // selected_person keeps its old value.
  if (!resident || !Residents::can_talk(v, *resident)) {
    set_alert(engine::tr("RESIDENT_MOVE_CLOSER"));
    return;
  }
  selected_person = id;
  PeopleBook* book = people_panel();
  book->open(static_cast<ScenePeopleBook*>(book)->host, "talk", id);
}

void VillageScene::close_people_book() {
  if (people_book) people_book->close();
  sync_world_pause();
}

void VillageScene::talk_to_dock_merchant(int site) {
  Village& v = *sim_;
  if (site < 0 || site != v.MARKET || cinema_active()) return;
  const engine::Value& merchant = v.wharf_merchant();
  if (!merchant.is_object() || merchant.empty()) return;
  // With the merchant away there is no dialogue: a player within reach goes straight to the ship
  // trade, and otherwise can_trade_at_dock has already given the reason.
  if (!Harbor::merchant_at_dock(v)) {
    if (can_trade_at_dock()) {
      selected = v.MARKET;
      if (ship_trade) ship_trade->open();
    }
    return;
  }
  engine::Value& dock = v.houses[std::to_string(v.MARKET)];
  std::vector<std::string> lines;
  // The flag merchant_met is only read here, so the two-page introduction is chosen for as long as
  // it is unset. Marking scale_explained along with it keeps the scale page from coming again once
  // she is met.
  if (!engine::get_bool(dock, "merchant_met")) {
    lines = {"MERCHANT_INTRO_BANK", "MERCHANT_INTRO_SCALE"};
    dock["scale_explained"] = true;
  } else if (!engine::get_bool(dock, "scale_explained")) {
    lines = {"MERCHANT_INTRO_SCALE"};
    dock["scale_explained"] = true;
  } else {
    static const char* const GREETINGS[] = {
        "MERCHANT_GREETING_NEW_PRICES", "MERCHANT_GREETING_REGISTER", "MERCHANT_GREETING_WELCOME"};
    // One draw, reduced by hand: the standard distributions differ between libraries.
    const std::uint32_t draw = greeting_random();
    // The remainder is 0 to 2, so it always fits the three greetings: a draw of 7 gives 1, the
    // register greeting.
    lines = {GREETINGS[draw % 3]};
  }
  std::vector<framework::DialoguePageRecord> pages;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    framework::DialoguePageRecord page;
    page.id = "merchant_" + std::to_string(i);
    page.who = "liu";
    page.speaker = engine::tr("MERCHANT_NAME");
    // Her portrait rides on every page; the merchant dialogue keeps the world in view, and with
    // it her own figure at the dock, so the box itself shows no portrait.
    page.portrait = merchant_picture();
    page.text = engine::tr(lines[i]);
    // With two lines, page 0 offers DIALOG_NEXT and page 1 MERCHANT_TODAY_PRICES; a single
    // greeting is its own last page and offers the prices at once.
    const bool last = i + 1 == lines.size();
    page.choices = std::vector<framework::DialogueChoiceRecord>{
        {"", engine::tr(last ? "MERCHANT_TODAY_PRICES" : "DIALOG_NEXT"), {}}};
    pages.push_back(std::move(page));
  }
  if (!merchant_dialogue) return;
  raise(merchant_dialogue);
  merchant_dialogue->play(std::move(pages));
}

engine::ui::TextureInfo VillageScene::merchant_picture() {
  if (!merchant_portrait) {
    // Kept in the tree at no size, so that the pictures pass draws it once it is asked.
    merchant_portrait =
        add_child(std::make_unique<CastPortrait>("liu", Village::wharf_merchant_appearance()));
    merchant_portrait->set_size({0.0f, 0.0f});
  }
  engine::Renderer* renderer = game::picture_renderer();
  // Without a renderer the caller gets an empty picture, but the portrait node is kept for a later
  // call.
  if (!renderer) return {};
  // The first greeting cannot wait for the next pass: drawn now, as a portrait stage allows.
  if (!merchant_portrait->target()) merchant_portrait->render_picture(*renderer);
  return merchant_portrait->picture(*renderer);
}

engine::ui::TextureInfo VillageScene::guide_picture() {
  if (!guide_portrait) {
    guide_portrait = add_child(std::make_unique<CastPortrait>("duvivo", GuideActor::look()));
    guide_portrait->set_size({0.0f, 0.0f});
  }
  engine::Renderer* renderer = game::picture_renderer();
  if (!renderer) return {};
  // Drawn here only while it has no target yet; later calls reuse the one it has.
  if (!guide_portrait->target()) guide_portrait->render_picture(*renderer);
  return guide_portrait->picture(*renderer);
}

void VillageScene::open_mailbox(const std::string& letter) {
  if (!mailbox_view || mailbox_view->visible() || ended) return;
  // The held tool and the walk are stopped before the mailbox opens, so neither carries on behind
  // it.
  tool_held = false;
  pioneer.stop_for_story();
  if (!tab.empty()) close_page();
  mailbox_view->set_z_index(90);
  raise(mailbox_view);
  mailbox_view->open(*mailbox_host, letter);
  sync_world_pause();
}

void VillageScene::open_building_page(const std::string& page) {
  const engine::Value* house = engine::find(sim_->houses, std::to_string(selected));
  const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
  // An empty kind also covers a selection that matches no house, so the book never opens on a
  // missing building.
  if (kind.empty() || kind == "manor" || kind == "farm" || !building_book) return;
  raise(building_book);
  building_book->open(building_book_link.get(), selected, page);
}

void VillageScene::act_on_selection(const std::string& action) {
  Village& v = *sim_;
  engine::Value* house = engine::find(v.houses, std::to_string(selected));
  const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
  if (action == "repair") {
    // Repair takes the whole village and ignores the selected house; its returned text becomes the
    // alert.
    set_alert(Residence::repair(v));
    if (tab == "任务") rebuild();
  } else if (action == "work" && kind == "farm" && v.campaign_start == 0) {
    set_alert(engine::tr("NEED_LOCAL_RICE"));
  } else if (action == "work") {
    if (!house) return;
    if (engine::get_bool(*house, "ruined")) return set_alert(engine::tr("REBUILD_FIRST"));
    // A house without the field counts as active, so the first "work" pauses it and the next
    // resumes it.
    const bool active = !engine::get_bool(*house, "active", true);
    (*house)["active"] = active;
    set_alert(engine::tr(active ? "PRODUCTION_RESUMED" : "PRODUCTION_PAUSED"));
  } else {
    // An unknown action leaves without the refresh below.
    return;
  }
  refresh_ui();
}

void VillageScene::inspect_actor(std::int64_t id) {
  selected_person = id;
  set_tool("");
  refresh_ui();
}

void VillageScene::open_resident(std::int64_t id) {
  selected_person = id;
  // When the residents page is already open it is only rebuilt to show the new person; otherwise
  // the tab is changed.
  if (tab == "乡民")
    rebuild();
  else
    change_tab("乡民");
}

void VillageScene::open_ship(int index) {
  if (ended || (full_guide && full_guide->visible()) || !tool_.empty()) return;
  const engine::Value& fleet = sim_->fleet;
  if (!fleet.is_array() || index < 0 || index >= static_cast<int>(fleet.size())) return;
  // Reach is checked only when the 3D view exists.
  if (view3d && !pioneer.in_reach("ship", index)) {
    set_alert(engine::tr("DOCK_APPROACH_BOX"));
    return;
  }
  // The index is a position in the fleet, while selected holds a site, so the ship's site is
  // looked up; a ship without one gives -1.
  selected = static_cast<int>(engine::get_int(fleet[static_cast<std::size_t>(index)], "site", -1));
  if (!tab.empty()) close_page();
  if (ship_trade) ship_trade->open();
}

void VillageScene::open_pack() {
  if (coast_hud_mounted) {
    const bool gear = coastal_watch && coastal_watch->road && coastal_watch->road->can_use_gear();
    if (tab != "行囊" && gear) open_pack_on("", -1);
    // On the coast this returns whether or not the pack opened, so the village rules below never
    // apply there.
    return;
  }
  if (hotbar_tutorial && hotbar_tutorial->step == HotbarTutorialOverlay::OPEN_TAB &&
      hotbar_tutorial->target_tab == "行囊")
    hotbar_tutorial->on_tab_opened("行囊");
  // A modal blocks the pack only when no page is open; with a page open the request goes on.
  if (tab.empty() && has_world_modal()) return;
  if (!tool_.empty() || !view3d || (tab == "行囊" && pack_view && pack_view->visible())) return;
  open_pack_on("", -1);
}

}  // namespace vellmar
