// The people book's shell and pages: opening and closing with their motions, the talk and
// dismissal pages on the book's own action dialogue, the duty record and the gift page on the
// ledger sheet, greeting, gossip, gifts, the hat and the dismissal.
#include "game/vellmar/ui/people/people_book.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/people/resident_equipment.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

bool is_child(const Village& sim, const ResidentRecord& person) {
  // A resident counts as young until the day stored in young_until is reached: with 12 there, day
  // 11 still gives a child and day 12 an adult. The talk entries and the duty record both turn on
  // this test, and chatter_pool makes the same comparison for the children's lines.
  return get_int(person, "young_until") > sim.day;
}

// The first mine that is not in ruins, -1 for none.
int first_mine(const Village& sim) {
  const std::vector<int> mines = sim.sites("mine");
  return mines.empty() ? -1 : mines.front();
}

// Parts the lead of a plain-string report from its text; latest_news cuts at the first one it
// finds.
constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";

}  // namespace

PeopleBook::PeopleBook() : Control("PeopleBook") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  hide();
  // The seed is fixed, so the same calls give the same greetings from one start to the next until
  // someone seeds rng again.
  rng.set_seed(0x9e0b1e5u);
  _build();
}

PeopleBook::~PeopleBook() = default;

// Dereferences game, which is null until open() sets it, so callers check game first or run after
// open(). close() leaves game as it is.
Village& PeopleBook::_sim() { return game->sim(); }

void PeopleBook::_build() {
  // The constructor and _ready both come here, and the flag keeps the second call from adding
  // another backdrop, sheet and dialogue.
  if (built_) return;
  built_ = true;
  motion_ = std::make_shared<framework::PanelMotion>();
  backdrop = add_child(std::make_unique<ui::ColorRect>("Backdrop"));
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  backdrop->set_color(engine::Color{0.09f, 0.14f, 0.16f, 0.0f});
  backdrop->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* centre = add_child(std::make_unique<ui::CenterContainer>("SheetCentre"));
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  sheet = centre->add_child(std::make_unique<ui::PanelContainer>("Sheet"));
  sheet->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {18, 14}));
  HudArt::modal_shadow(sheet);
  sheet->hide();
  sheet_column = sheet->add_child(std::make_unique<ui::VBoxContainer>("SheetColumn"));
  sheet_column->add_theme_constant_override("separation", 10);
  // A click beside the sheet closes the book while a ledger page is on show. In talk or at the
  // dismissal question _ledger() is false, and after close() the page is empty, so neither a
  // conversation nor a sheet on its way out reacts.
  HudArt::bind_backdrop_dismiss(backdrop, sheet, [this] { close(); },
                                [this] { return _ledger() && sheet->visible(); });
  auto box = std::make_unique<ActionDialogue>("PeopleDialogue");
  box->styles = HudArt::dialogue_styles();
  box->show_world = true;
  dialogue = add_child(std::move(box));
  dialogue->hide();
}

void PeopleBook::_ready() { _build(); }

float PeopleBook::sheet_width(float book_width, bool gift) {
  // Takes the page's full width, or the book's width less 32 where that is narrower, but not under
  // 240. On the gift page a book 1280 wide gives 880, one of 600 gives 568, and one of 250 gives
  // 240 because 218 is below the minimum.
  return std::min(gift ? GIFT_SHEET_WIDTH : SHEET_WIDTH, std::max(SHEET_MIN, book_width - 32.0f));
}

void PeopleBook::_fit_sheet() {
  if (sheet) sheet->set_custom_minimum_size({sheet_width(size().x, page == "gift"), 0.0f});
}

void PeopleBook::_layout_children() {
  // The sheet's minimum width is set before the base class lays out the children, so this same
  // pass already works with the new size.
  _fit_sheet();
  Control::_layout_children();
}

// --- Opening and closing -----------------------------------------------------------------------

void PeopleBook::open(PeopleBookHost& host, const std::string& on_page, std::int64_t id, bool) {
  game = &host;
  page = on_page;
  actor_id = id;
  // A line left over from an earlier opening must not count as the one on show, nor turn up as the
  // caption of the gift page.
  note.clear();
  backdrop->set_mouse_filter(ui::MouseFilter::STOP);
  set_input_enabled(true);
  if (page == "policy") {
    backdrop->set_color(engine::Color{0.09f, 0.14f, 0.16f, BACKDROP_ALPHA});
    dialogue->hide();
    // The sheet is filled before it starts to move, so it comes in with its content.
    draw_page();
    motion_->enter(this, sheet);
    return;
  }
  backdrop->set_color(engine::Color{0.09f, 0.14f, 0.16f, 0.0f});
  // A slide in progress is dropped: the book shows at once, fully opaque.
  motion_ = std::make_shared<framework::PanelMotion>();
  engine::Color m = modulate();
  m.a = 1.0f;
  set_modulate(m);
  show();
  if (page == "talk")
    greet();
  else
    draw_page();
}

void PeopleBook::close() {
  // An empty page means the book is closed. A second call therefore does nothing, and draw_page
  // stays idle until the next open().
  if (page.empty()) return;
  // _ledger() reads page, so its answer is taken before page is cleared; asked afterwards it would
  // be false and the sheet would lose its leaving motion.
  const bool ledger = _ledger();
  page.clear();
  backdrop->set_mouse_filter(ui::MouseFilter::IGNORE);
  if (!ledger) {
    dialogue->dismiss();
    dialogue->hide();
    hide();
    return;
  }
  motion_->leave(this, sheet);
}

void PeopleBook::set_page(const std::string& to) {
  // Talk goes through greet(), which picks a new line, sets the page and draws it.
  if (to == "talk") return greet();
  // The gift page prints note as its caption, so the last line of chatter has to go first. Later
  // notes there come from give() and take_hat().
  if (to == "gift") note.clear();
  page = to;
  draw_page();
}

// --- Pages ---------------------------------------------------------------------------------------

void PeopleBook::draw_page() {
  if (!game || page.empty()) return;
  // The sheet is rebuilt from nothing on each draw. content and equipment point into the cleared
  // column and are nulled with it, while trait_pill and status_label sit in the dialogue's plaque
  // and stay valid.
  SheetKit::clear(sheet_column);
  content = nullptr;
  equipment = nullptr;
  if (!_ledger()) {
    sheet->hide();
    _draw_conversation();
    return;
  }
  _fit_sheet();
  sheet->show();
  // This also creates content, the card that both ledger pages fill, so it has to run before
  // either of them.
  _draw_sheet_header();
  if (page == "gift") {
    dialogue->hide();
    _draw_equipment();
  } else {
    _draw_duty_record();
  }
}

void PeopleBook::_draw_sheet_header() {
  Village& v = _sim();
  std::string subtitle;
  if (page == "gift")
    if (const ResidentRecord* person = Residents::find_resident(v, actor_id))
      subtitle = Militia::label(v, *person);
  CurvedModalHeader* header =
      HudArt::modal_header(sheet_column, page == "gift" ? "ROSTER_EQUIPMENT" : "GOV_REGISTER",
                           subtitle);
  ui::Control* slot = header->right_slot ? static_cast<ui::Control*>(header->right_slot)
                                         : static_cast<ui::Control*>(sheet_column);
  ui::Button* close_button = SheetKit::small_button(slot, "BOOK_CLOSE", [this] { close(); }, "close");
  close_button->set_name("PeopleClose");
  close_button->grab_focus();
  content = SheetKit::card(sheet_column);
  content->parent_control()->set_name("PeopleCard");
}

void PeopleBook::_draw_conversation() {
  Village& v = _sim();
  const ResidentRecord* person = Residents::find_resident(v, actor_id);
  if (!person) {
    // The resident has left meanwhile: nobody is left to talk to.
    page = "talk";
    // With page set to talk, close() takes the branch that dismisses the dialogue and hides the
    // book without a motion.
    close();
    return;
  }
  std::vector<ActionDialogue::Entry> entries;
  if (page == "dismiss") {
    // The question takes the place of the chatter in note; greet() replaces it when the player
    // reconsiders.
    note = engine::tr("PEOPLE_DISMISS_PROMPT");
    entries = {{engine::tr("PEOPLE_RECONSIDER"), [this] { greet(); }},
               {engine::tr("PEOPLE_DISMISS_CONFIRM"), [this] { dismiss_resident(); }}};
  } else {
    const std::int64_t id = actor_id;
    entries.push_back({engine::tr("PEOPLE_GREET"), [this] { greet(); }});
    // A child can be greeted and dismissed, but gets neither the errands entry nor the gear entry.
    if (!is_child(v, *person)) {
      entries.push_back({engine::tr("SHORT_GATHER_TITLE"), [this, id] {
                           PeopleBookHost* host = game;
                           close();
                           host->open_residents_tab(id);
                         }});
      entries.push_back({engine::tr("PEOPLE_GIVE_GEAR"), [this] { set_page("gift"); }});
    }
    entries.push_back({engine::tr("PEOPLE_GOODBYE"), [this] { close(); }});
    entries.push_back({engine::tr("PEOPLE_DISMISS"), [this] { set_page("dismiss"); }});
  }
  // The plaque carries the trait and the status beside the name.
  if (!trait_pill && dialogue->plaque() && dialogue->speaker()) {
    ui::PanelContainer* plaque = dialogue->plaque();
    // remove_child hands over ownership of the speaker label, which moves into a row with the pill
    // and the status. This happens once: trait_pill is set from then on, and later draws just
    // refresh the texts.
    std::unique_ptr<engine::Node> speaker = plaque->remove_child(dialogue->speaker());
    auto* row = plaque->add_child(std::make_unique<ui::HBoxContainer>("PlaqueRow"));
    row->add_theme_constant_override("separation", 8);
    row->set_mouse_filter(ui::MouseFilter::IGNORE);
    row->add_child(std::move(speaker));
    trait_pill = SheetKit::pill(row, "", "jade");
    trait_pill->set_name("TraitPill");
    status_label = SheetKit::label(row, "", 13, CurvedModalHeader::SUBTITLE_INK);
    status_label->set_name("PlaqueStatus");
    status_label->set_auto_translate(false);
  }
  if (trait_pill) {
    const std::string trait = Catalog::trait_name(get_text(*person, "trait"));
    SheetKit::update_pill(trait_pill, trait, "jade");
    trait_pill->set_visible(!trait.empty());
  }
  if (status_label) status_label->set_text(Work::status_text(*person));
  dialogue->show();
  dialogue->conversation(Militia::label(v, *person), note, std::move(entries));
}

void PeopleBook::_draw_duty_record() {
  Village& v = _sim();
  if (!v.people.is_array() || v.people.empty()) {
    SheetKit::label(content, "GOV_NEWCOMERS", 15)->set_autowrap(true);
    return;
  }
  // The book's resident, or the first one when it has left.
  const ResidentRecord* person = Residents::find_resident(v, actor_id);
  if (!person) {
    person = &v.people[0];
    // actor_id follows the fallback, so the picker and the buttons below refer to the resident
    // whose record is shown.
    actor_id = get_int(*person, "id", -1);
  }
  auto* top = content->add_child(std::make_unique<ui::HBoxContainer>("PickerRow"));
  top->add_theme_constant_override("separation", 8);
  auto* picker = top->add_child(std::make_unique<ui::OptionButton>("ResidentPicker"));
  picker->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  std::vector<std::int64_t> ids;
  for (const engine::Value& p : v.people) {
    // Residents without health are left out, and a record with no hp counts as living. Item
    // numbers follow ids rather than v.people: with hp 5, 0 and 3, the third resident becomes item
    // 1.
    if (engine::get_real(p, "hp", 1.0) <= 0) continue;
    ids.push_back(get_int(p, "id", -1));
    picker->add_item(Militia::label(v, p), int(ids.size()) - 1);
    if (ids.back() == actor_id) picker->select(int(ids.size()) - 1);
  }
  const std::string trait = Catalog::trait_name(get_text(*person, "trait"));
  picker->set_tooltip_text(trait);
  // The handler runs after this method has returned, so it holds its own copy of ids to turn the
  // item number back into a resident.
  picker->item_selected.connect(picker->tracker(), [this, ids](int index) {
    if (index < 0 || index >= int(ids.size())) return;
    actor_id = ids[std::size_t(index)];
    draw_page();
  });
  if (!trait.empty()) SheetKit::pill(top, trait, "jade")->set_name("TraitPill");
  if (is_child(v, *person)) {
    SheetKit::label(content, "GOV_CHILD", 15)->set_autowrap(true);
    return;
  }
  const int job = Militia::job(v, *person);
  const BuildingRecord* house = job >= 0 ? v.house(job) : nullptr;
  const std::string kind = house ? get_text(*house, "kind") : std::string();
  auto* pills = content->add_child(std::make_unique<ui::HBoxContainer>("DutyPills"));
  pills->add_theme_constant_override("separation", 6);
  // No house means either no job or a job whose building is not found; both read as idle.
  if (!house) {
    SheetKit::pill(pills, engine::tr("ROSTER_IDLE"), "muted");
  } else {
    SheetKit::pill(pills, engine::tr(RosterTerms::title_for(v, *person)), "jade");
    if (kind != "mine")
      SheetKit::pill(pills, line("ROSTER_RATE", {Economy::operating(v, kind)}), "amber");
  }
  SheetKit::pill(pills, line("GOV_EARNINGS", {get_int(*person, "earnings")}), "muted");
  ui::Label* status =
      SheetKit::label(content, line("GOV_STATUS", {Work::status_text(*person)}), 14);
  status->set_auto_translate(false);
  status->set_autowrap(true);
  SheetKit::label(content, "GOV_WORK_HINT", 13, HudArt::MUTED)->set_autowrap(true);
  const int mine = first_mine(v);
  const std::int64_t id = actor_id;
  // Residents without a workplace and mine workers are sent to the first mine's posts. Others get
  // the button to their own workplace, and an idle resident in a village without a mine gets no
  // button.
  if (mine >= 0 && (!house || kind == "mine")) {
    ui::Button* b = SheetKit::small_button(content, "BUILD_MINERS", [this, mine, id] {
      PeopleBookHost* host = game;
      close();
      host->visit_mine_post(mine, id);
    });
    b->set_name("VisitMinePost");
  } else if (house) {
    // A guard without a contract, where a missing contract reads as -1, opens the register on its
    // muster page, others on the posts page. These strings are page names handed to the host, not
    // text to translate.
    const std::string at = engine::has(*person, "guard_site") && get_int(*person, "contract", -1) < 0
                               ? "编队"
                               : "详情";
    ui::Button* b = SheetKit::small_button(content, "GOV_VISIT_WORK", [this, at, job] {
      PeopleBookHost* host = game;
      close();
      host->open_village_book(at, job);
    });
    b->set_name("VisitWork");
  }
}

void PeopleBook::_draw_equipment() {
  Village& v = _sim();
  const ResidentRecord* person = Residents::find_resident(v, actor_id);
  if (!person) {
    close();
    return;
  }
  equipment = ResidentEquipment::mount(
      content, v, *person, [this](const std::string& item, int piece) { give(item, piece); },
      game->item_card());
  if (!note.empty()) {
    ui::Label* caption = SheetKit::label(content, note, 14, HudArt::ACCENT);
    caption->set_name("GiftNote");
    caption->set_auto_translate(false);
    caption->set_autowrap(true);
  }
  auto* buttons = content->add_child(std::make_unique<ui::HBoxContainer>("GiftButtons"));
  buttons->add_theme_constant_override("separation", 8);
  if (!get_text(*person, "head").empty())
    SheetKit::small_button(buttons, "PEOPLE_TAKE_HAT", [this] { take_hat(); })
        ->set_name("TakeHat");
  SheetKit::small_button(buttons, "PEOPLE_BACK_TO_TALK", [this] { greet(); })
      ->set_name("BackToTalk");
}

// --- Actions -------------------------------------------------------------------------------------

void PeopleBook::greet() {
  if (!game) return;
  Village& v = _sim();
  page = "talk";
  const ResidentRecord* person = Residents::find_resident(v, actor_id);
  // draw_page finds the resident missing as well and closes the book.
  if (!person) return draw_page();
  std::vector<std::string_view> pool = chatter_pool(v, *person);
  // Never the same line twice in a row.
  pool.erase(std::remove(pool.begin(), pool.end(), std::string_view(note)), pool.end());
  // Reduced by hand: the library's distributions differ between platforms.
  if (!pool.empty()) note = std::string(pool[rng.next_u32() % pool.size()]);
  // The chance is drawn before the news is looked up, because latest_news marks the report as
  // told. When there is nothing new, the chatter line chosen above stands.
  if (rng.fraction() < GOSSIP_CHANCE) {
    std::string news = latest_news();
    if (!news.empty()) note = std::move(news);
  }
  if (sheet) sheet->hide();
  backdrop->set_color(engine::Color{0.09f, 0.14f, 0.16f, 0.0f});
  draw_page();
}

std::string PeopleBook::latest_news() {
  Village& v = _sim();
  // Looks at the last report alone, so an older one that was never told is passed over. Needs game
  // to be set.
  if (!v.reports.is_array() || v.reports.empty()) return {};
  const engine::Value& last = v.reports[v.reports.size() - 1];
  std::string text, identity;
  if (last.is_string()) {
    // The whole string is the identity, lead included, so equal texts with different leads count
    // as two reports. "Day 4", the wide space and "A boar came" would give "A boar came" as the
    // text.
    identity = last.get<std::string>();
    const std::size_t at = identity.find(IDEOGRAPHIC_SPACE);
    text = at == std::string::npos ? identity : identity.substr(at + IDEOGRAPHIC_SPACE.size());
  } else if (last.is_object()) {
    text = News::body(last);
    // An object is known by its canonical form, so a report whose fields change later counts as a
    // new one.
    identity = engine::canonical(last);
  }
  if (text.empty() || identity.empty()) return {};
  engine::Value& player = v.player;
  // Creates the record of told reports on first use and replaces one that is not an object, so the
  // lookup below has an object to work on.
  if (!engine::has(player, "heard_reports") || !player["heard_reports"].is_object())
    player["heard_reports"] = engine::Value::object();
  engine::Value& heard = player["heard_reports"];
  if (engine::has(heard, identity)) return {};
  heard[identity] = true;
  return line("NEWS_GOSSIP", {text});
}

void PeopleBook::give(const std::string& item, int piece_id) {
  if (!game) return;
  // The answer goes into note, and the redraw shows it as the caption under a freshly built
  // equipment panel. take_hat() works the same way.
  note = Residents::gift_equipment(_sim(), actor_id, item, piece_id);
  draw_page();
}

void PeopleBook::take_hat() {
  if (!game) return;
  note = Residents::take_off_headwear(_sim(), actor_id);
  draw_page();
}

void PeopleBook::dismiss_resident() {
  if (!game) return;
  PeopleBookHost* host = game;
  Village& v = _sim();
  const ResidentRecord* person = Residents::find_resident(v, actor_id);
  // The resident may have left or moved out of reach since the question was asked, so both are
  // checked again when the player confirms.
  if (!person || !Residents::can_talk(v, *person)) {
    host->set_alert(engine::tr("RESIDENT_MOVE_CLOSER"));
  } else {
    host->set_alert(dismiss(v, actor_id));
    // Looks the resident up again, since dismiss() changes the village and person may no longer be
    // valid. The scene's choice is dropped only if the resident is really gone.
    if (!Residents::find_resident(v, actor_id)) host->selected_person() = -1;
  }
  close();
  host->rebuild();
}

}  // namespace vellmar
