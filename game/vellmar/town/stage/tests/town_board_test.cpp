// The town's notice board, commons book and fairs over the real quest rules: the ledger and board
// modals' sizes and fitting, the lanes' cards (a taken daily alone, the locked and the emptied
// weekly card), the weekly board's first opening by day and by night, the grids by layer width,
// donating, the market flag, depositing and joining a fair, and every refusal leaving the village
// as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_ledger.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/fishing/tackle_icon.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// Walks the subtree depth first and adds a control before its descendants, so out ends up in tree
// order; n itself is not tested. The walk goes on below a match and through nodes that are not
// controls, so nested matches are listed too. An empty prefix matches every control.
void collect(engine::Node* n, std::string_view prefix, std::vector<ui::Control*>& out) {
  for (std::size_t i = 0; i < n->child_count(); ++i) {
    engine::Node* c = n->child(i);
    if (auto* control = dynamic_cast<ui::Control*>(c); control && c->name().starts_with(prefix))
      out.push_back(control);
    collect(c, prefix, out);
  }
}

// Every label's text under a control, in tree order.
void texts(engine::Node* n, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < n->child_count(); ++i) {
    engine::Node* c = n->child(i);
    if (auto* l = dynamic_cast<ui::Label*>(c)) out.push_back(l->text());
    // Captions of buttons are gathered along with the labels, each ahead of the texts below its
    // own node.
    if (auto* b = dynamic_cast<ui::Button*>(c)) out.push_back(b->text());
    texts(c, out);
  }
}

std::string tag_text(ui::Control* tag) {
  auto* l = tag ? tag->find_named<ui::Label>("Text") : nullptr;
  return l ? l->text() : "<none>";
}

// Members are built in this order and destroyed in reverse: the stage takes the pool, so the pool
// must come first, and the tree, which owns the layer, goes before the stage that made it.
struct TownBoard : ::testing::Test {
  testing::VillageScope config;
  Village v{7};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  TownLayer* layer = nullptr;
  // Read while the members are initialised, before the constructor's body changes the locale, so
  // the destructor can put back what was set before the test.
  std::string locale = engine::locale();

  // The locale is fixed because many expected texts are written out in Chinese. Training starts as
  // "skip", so a test that expects a story has to set "guided" itself. The clock is a fraction of
  // a day: 10/24 is ten in the morning, which the weekly board counts as day.
  TownBoard() {
    engine::set_locale("zh_CN");
    v.player["training"] = "skip";
    v.clock = 10.0 / 24.0;
    town.sim = &v;
    std::unique_ptr<TownLayer> made = town.make_layer();
    // The raw pointer must be taken before the move below, which leaves made empty and gives the
    // layer to the tree's root.
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    resize(1280, 720);
  }
  ~TownBoard() override { engine::set_locale(locale); }

  // The layer and the stage must be told the same size. Tests that depend on a size call this
  // before they open a sheet, so that the sheet is built for it.
  void resize(float w, float h) {
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    layer->layout({w, h});
    town.frame(w, h);
  }
  void frame() { tree.process_frame(0.016); }
  // Looks under the panel only and returns an empty list when nothing matches. The pointers belong
  // to the tree, so look the cards up again after a sheet has been reopened.
  std::vector<ui::Control*> all(std::string_view prefix) const {
    std::vector<ui::Control*> out;
    collect(layer->panel, prefix, out);
    return out;
  }
  // Null when the panel has no such control; several tests rely on that to show that a card or bar
  // is absent.
  ui::Control* one(std::string_view name) const {
    return layer->panel->find_named<ui::Control>(name);
  }
  ui::Button* button(ui::Control* under, std::string_view name) const {
    return under ? under->find_named<ui::Button>(name) : nullptr;
  }
  // An absent banner, a hidden one and one without text all read as "", so "" means that no report
  // is shown. Otherwise the first text in tree order is returned.
  std::string banner() const {
    auto* b = layer->panel->find_named<ui::Control>("FeedbackBanner");
    if (!b || !b->visible()) return "";
    std::vector<std::string> t;
    texts(b, t);
    return t.empty() ? "" : t.front();
  }
  // The lane's stored offer for today's period.
  static void offer(Village& at, const char* lane, std::vector<std::string> ids) {
    // Writes the offer straight into the quest state instead of letting the board draw one, which
    // makes the cards predictable. The stamp is worked out from at.day, so the day must be set
    // before this is called.
    Value list = Value::array();
    for (const std::string& id : ids) list.push_back(id);
    Quests::state(at)["offers"][lane] =
        Value{{"stamp", Quests::period(at.day, lane)}, {"ids", std::move(list)}};
  }
  void offer(const char* lane, std::vector<std::string> ids) { offer(v, lane, std::move(ids)); }
  // Static and given its village, so that the refusal table's lambdas, which capture nothing, can
  // use it on their own villages. A failed assertion here leaves only this function; the test
  // itself runs on.
  static void to_bag(Village& at, const char* item, int amount) {
    ItemGridRecord& bag = at.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, item, Value::object(), amount, Grid::next_id(bag)));
  }
  void to_bag(const char* item, int amount) { to_bag(v, item, amount); }
  // Counts the bag alone, whereas the stage's _carried_count adds the hotbar.
  int in_bag(const char* item) { return Grid::count(v.player["bag"], item); }
  // A bare acquaintance with no points and no gift given. Weekly work for a resident needs one:
  // weekly_cloth, for example, is handed to home05_0.
  void bond(const char* npc) { v.player["town_bonds"][npc] = {{"points", 0}, {"gift_day", -1}}; }
  // The village's saved section as plain JSON. Comparing two of these whole catches a change in
  // any saved field, not just the ones a test thinks to name.
  static nlohmann::json data(const Village& at) { return testing::section_of(at)["data"]; }
  nlohmann::json data() const { return data(v); }
};

// --- The modals ---------------------------------------------------------------------------------

TEST_F(TownBoard, ModalsTakeTheirSizeFromTheLayer) {
  struct Row {
    float w, h;
    ui::vec2 ledger, board;
  };
  // The rows fit the layer less a margin, held between a floor and a ceiling. The ledger follows w
  // - 56 within 460 to 820 and h - 48 within 320 to 560; the board follows w - 56 within 520 to
  // 880 and h - 44 within 380 to 620. At 900x600 that gives 820x552 and 844x556. At 400x300 the
  // floors win, even though the panels are then larger than the layer.
  for (const Row& r : {Row{1280, 720, {820, 560}, {880, 620}}, Row{900, 600, {820, 552}, {844, 556}},
                       Row{700, 390, {644, 342}, {644, 380}}, Row{600, 300, {544, 320}, {544, 380}},
                       Row{400, 300, {460, 320}, {520, 380}}}) {
    resize(r.w, r.h);
    TownStage::LedgerModal m = town._begin_ledger_modal("Shop", "sub");
    EXPECT_EQ(layer->panel->custom_minimum_size(), r.ledger) << r.w << "x" << r.h;
    ASSERT_NE(m.money_badge, nullptr);
    EXPECT_EQ(m.money_badge->find_named<ui::Label>("AmountLabel")->text(),
              engine::format(engine::tr("SAVE_COPPER"), {v.copper}));
    EXPECT_EQ(m.close_btn->text(), "合上");
    EXPECT_EQ(m.footer->child(m.footer->child_count() - 1), m.close_btn) << "the close ends it";
    town._begin_board_modal("Board", "", "board");
    EXPECT_EQ(layer->panel->custom_minimum_size(), r.board) << r.w << "x" << r.h;
  }
  // Without the copper, no badge; the close button closes the panel.
  TownStage::LedgerModal m = town._begin_ledger_modal("Counter", "", "告辞", {600, 400}, false);
  EXPECT_EQ(m.money_badge, nullptr);
  // An open modal has to hold the player's controls; closing it must both clear panel_id and hide
  // the panel.
  EXPECT_TRUE(town.controls_blocked());
  frame();
  EXPECT_TRUE(layer->panel->visible());
  m.close_btn->pressed.emit();
  frame();
  EXPECT_TRUE(town.panel_id.empty());
  EXPECT_FALSE(layer->panel->visible());
}

TEST_F(TownBoard, FittingClampsThePanelToItsSectionsAtTheEndOfTheFrame) {
  struct Row {
    float layer_h, sections_h;
    const char* why;
  };
  for (const Row& r : {Row{720, 900, "tall: at most 640"}, Row{720, 100, "short: at least 480"},
                       Row{720, 300, "natural"}, Row{390, 900, "a phone: the layer less 36"},
                       Row{300, 10, "tiny: 380 at least, and the least no higher"}}) {
    resize(1280, r.layer_h);
    TownStage::LedgerModal m = town._begin_ledger_modal("Shop");
    // As a shop's page holds them: in a scroll, whose height does not follow its contents.
    auto* scroll = m.body->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
    auto* sections = scroll->add_child(std::make_unique<ui::VBoxContainer>("Sections"));
    auto* filler = sections->add_child(std::make_unique<ui::Control>("Filler"));
    filler->set_custom_minimum_size({10, r.sections_h});
    // Dropping the minimum height to 0 lets the next line measure what the panel needs by itself.
    // The height set when the modal opened would otherwise be counted in own, and it must be read
    // before the fitting sets a new one.
    layer->panel->set_custom_minimum_size({820, 0});
    const float own = layer->panel->combined_minimum_size().y;
    town.fit_trade_sections(sections);
    frame();
    // A 720 layer allows 684, cut to 640, with 480 as the least. Layers of 390 and 300 leave 354
    // and 264, both raised to 380; least is then capped at 380 as well, so the panel has exactly
    // one possible height. Without that cap the clamp below would get a lower bound above its
    // upper one, which std::clamp does not allow.
    const double most = std::min(640.0, std::max(380.0, r.layer_h - 36.0));
    const double least = std::min(480.0, most);
    // The panel's own height, a fixed 28 and the sections' height, then clamped. Sections of 300
    // on a 720 layer ask for own + 328.
    const double expect = std::clamp(double(own) + 28.0 + r.sections_h, least, most);
    EXPECT_FLOAT_EQ(layer->panel->custom_minimum_size().y, float(expect)) << r.why;
    EXPECT_FLOAT_EQ(layer->panel->size().y, float(expect)) << r.why;
    // Sections that grow later fit again.
    filler->set_custom_minimum_size({10, r.sections_h + 40});
    // No second call to fit_trade_sections: the growth alone must trigger the fitting. The extra
    // 40 turns the 28 into 68 in the expected height.
    frame();
    EXPECT_FLOAT_EQ(layer->panel->size().y,
                    float(std::clamp(double(own) + 68.0 + r.sections_h, least, most)))
        << r.why;
  }
  // Once the sections are gone with their sheet, a fitting run again does nothing.
  resize(1280, 720);
  TownStage::LedgerModal m = town._begin_ledger_modal("Shop");
  auto* sections = m.body->add_child(std::make_unique<ui::VBoxContainer>("Sections"));
  // The returned function can outlive the sections it measures, so it has to notice that they are
  // gone. The sheet opened next is 400 high, below the least of 480 for this layer, so a fitting
  // that still ran would show up as a changed height.
  std::function<void()> fit = town.fit_trade_sections(sections);
  frame();
  town._begin_ledger_modal("Other", "", "合上", {700, 400});
  frame();
  fit();
  EXPECT_FLOAT_EQ(layer->panel->size().y, 400.0f);
}

TEST_F(TownBoard, WidgetsClampTheirValuesAndCountWhatIsCarried) {
  struct Row {
    double value, maximum, shown, most;
  };
  // A maximum of 0 is raised to 1 so the bar has a range, and the value is then held within it: 5
  // of 0 shows as 1 of 1, -3 of 10 as 0, and 12 of 10 as 10.
  for (const Row& r : {Row{5, 0, 1, 1}, Row{-3, 10, 0, 10}, Row{12, 10, 10, 10}, Row{4, 8, 4, 8}}) {
    auto bar = town._styled_progress(r.value, r.maximum, false);
    auto* p = dynamic_cast<StyledProgress*>(bar.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value(), r.shown) << r.value << "/" << r.maximum;
    EXPECT_EQ(p->maximum(), r.most) << r.value << "/" << r.maximum;
    EXPECT_EQ(p->combined_minimum_size().y, 8.0f);
  }
  to_bag("wood", 5);
  ItemGridRecord& bar = v.player["hotbar"];
  // Three more go into the hotbar, so the carried count must be 5 + 3 = 8; a count of the bag
  // alone would give 5.
  ASSERT_TRUE(Grid::put_at(bar, "wood", Value::object(), 3, {0, 0}, Grid::next_id(bar)));
  EXPECT_EQ(town._carried_count("wood"), 8);
  EXPECT_EQ(town._carried_count("cloth"), 0);
  // The drawn tackle sits in its slot at 34 px; the rod shows its item icon instead.
  for (const char* kind : {"bait", "wide", "steady"}) {
    auto slot = town._tackle_icon_slot(kind);
    auto* icon = slot->find_named<TackleIcon>("TackleIcon");
    ASSERT_NE(icon, nullptr) << kind;
    EXPECT_EQ(icon->kind(), kind);
    EXPECT_EQ(icon->custom_minimum_size(), ui::vec2(34, 34));
    EXPECT_EQ(slot->combined_minimum_size(), ui::vec2(48, 48));
  }
  // The second argument replaces the default slot side of 48.
  auto rod = town._tackle_icon_slot("rod", 56);
  EXPECT_EQ(rod->find_named<TackleIcon>("TackleIcon"), nullptr);
  EXPECT_EQ(rod->combined_minimum_size(), ui::vec2(56, 56));
}

// --- The board ----------------------------------------------------------------------------------

TEST_F(TownBoard, ATakenDailyShowsAloneAndTheWeeklyLaneIsLockedThenEmptied) {
  bond("home05_0");
  v.day = 5;
  offer("daily", {"timber"});
  town.open_quest_board();
  frame();
  ASSERT_EQ(all("CommissionCard_daily_").size(), 1u);
  // Before the weekly board opens: the locked card.
  ui::Control* locked = one("EmptyCard_weekly");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(tag_text(locked->find_named<ui::Control>("EmptyTag")), engine::tr("SHOP_BOARD_UNLOCK"));
  EXPECT_EQ(locked->find_named<ui::Label>("EmptyLine")->text(), engine::tr("SHOP_BOARD_WEEKLY_TIP"));
  // Opening the sheet is itself recorded in the quest counts, so even a look at the board changes
  // the village's saved state.
  EXPECT_EQ(Quests::count(v, "board"), 1);

  button(one("CommissionCard_daily_timber"), "Accept")->pressed.emit();
  frame();
  EXPECT_EQ(banner(), "已接单，可随时翻看任务簿。");
  // Fresh offers stored for the lane change nothing while a commission is taken.
  offer("daily", {"daily_rock", "timber"});
  town.open_quest_board();
  frame();
  const auto cards = all("CommissionCard_daily_");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]->name(), "CommissionCard_daily_timber");
  EXPECT_EQ(button(cards[0], "Accept"), nullptr);
  ASSERT_NE(button(cards[0], "Deliver"), nullptr) << "the board is its recipient";
  EXPECT_EQ(tag_text(one("Lane_daily")->find_named<ui::Control>("LaneTag")),
            engine::tr("SHOP_BOARD_JOB_ACTIVE"));

  // From day 30 the weekly lane offers; a commission for a resident shows the journal tag, and
  // once it is delivered the lane shows the emptied card.
  v.day = 30;
  offer("weekly", {"weekly_cloth"});
  town.open_quest_board();
  frame();
  EXPECT_EQ(tag_text(one("Lane_weekly")->find_named<ui::Control>("LaneTag")),
            engine::format(engine::tr("SHOP_BOARD_JOB_OPEN"), {std::int64_t(1)}));
  EXPECT_NE(one("Lane_weekly")->find_named<ui::Label>("LaneHint"), nullptr);
  // Taken through the rules and not by the card's button, so the open sheet knows nothing of it
  // and has to be opened again to show the taken card.
  ASSERT_TRUE(Quests::take(v, "weekly", "weekly_cloth"));
  town.open_quest_board();
  frame();
  EXPECT_NE(one("CommissionCard_weekly_weekly_cloth")->find_named<ui::Control>("JournalTag"),
            nullptr);
  to_bag("cloth", 4);
  const std::int64_t copper = v.copper;
  // Collects the cue ids in order, so the check below proves that the delivery plays one coin
  // sound and nothing else.
  std::vector<std::string> heard;
  town.cue = [&heard](std::string_view id, engine::Vec3) { heard.emplace_back(id); };
  // Delivering to a resident returns the report as text, and the test opens the board itself
  // afterwards; the board's own Deliver button reopens the sheet with the report as its banner.
  EXPECT_EQ(town.deliver_commission("weekly", "home05_0"),
            engine::format("交清%s，领到%d文。",
                           {Quests::catalog("weekly").find("weekly_cloth")->title, std::int64_t(90)}));
  EXPECT_EQ(v.copper, copper + 90);
  EXPECT_EQ(heard, std::vector<std::string>{"coin"});
  town.open_quest_board();
  frame();
  ui::Control* emptied = one("EmptyCard_weekly");
  ASSERT_NE(emptied, nullptr);
  EXPECT_EQ(tag_text(emptied->find_named<ui::Control>("EmptyTag")), engine::tr("SHOP_BOARD_EMPTY"));
  EXPECT_EQ(emptied->find_named<ui::Label>("EmptyLine")->text(),
            engine::tr("SHOP_BOARD_WEEKLY_NEXT"));
}

// A save's numbers may come back as whole reals: a file edited by hand, or written by another
// writer, holds the week's stamp as 3.0. Loaded, it still closes the week's lane, so no second
// weekly commission is taken in that week.
TEST_F(TownBoard, AWeeklyStampReadBackAsARealStillClosesTheLane) {
  bond("home05_0");
  v.day = 22;  // week 3, opened early by the first defence
  v.player["economy"]["achieved"]["defense"] = 1;
  offer("weekly", {"weekly_cloth"});
  town.open_quest_board();
  frame();
  button(one("CommissionCard_weekly_weekly_cloth"), "Accept")->pressed.emit();
  frame();
  to_bag("cloth", 4);
  town.deliver_commission("weekly", "home05_0");
  ASSERT_EQ(Quests::state(v)["period"]["weekly"], 3);

  std::string text = engine::canonical(testing::section_of(v));
  // The pattern closes the object right after the weekly stamp, so it is found only while period
  // holds that single key. The test therefore takes no daily commission.
  const std::string stamp = R"("period":{"weekly":3})";
  const std::size_t at = text.find(stamp);
  // Must stop the test here: replace called with npos would throw.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, stamp.size(), R"("period":{"weekly":3.0})");
  Value section;
  ASSERT_EQ(engine::parse_json(text, section), engine::Error::OK);
  Village loaded(0);
  ASSERT_EQ(testing::install(loaded, section), engine::Error::OK) << "3.0 reads as the stamp 3";
  // Shows that loading keeps the stamp as a real. If it were turned into an integer on the way in,
  // the checks below would pass without testing the comparison they are meant for.
  ASSERT_TRUE(Quests::state(loaded)["period"]["weekly"].is_number_float());
  EXPECT_TRUE(Quests::offers(loaded, "weekly").empty());
  EXPECT_FALSE(Quests::take(loaded, "weekly", "weekly_cloth"));

  // The stage only points at a village, so switching to the loaded one is a single assignment; the
  // sheet opened next is drawn from it.
  town.sim = &loaded;
  town.open_quest_board();
  frame();
  EXPECT_TRUE(all("CommissionCard_weekly_").empty());
  ui::Control* emptied = one("EmptyCard_weekly");
  ASSERT_NE(emptied, nullptr);
  EXPECT_EQ(tag_text(emptied->find_named<ui::Control>("EmptyTag")), engine::tr("SHOP_BOARD_EMPTY"));
}

TEST_F(TownBoard, DeliveringToTheBoardPaysAndReopensWithTheReport) {
  offer("daily", {"timber"});
  town.open_quest_board();
  ASSERT_TRUE(Quests::take(v, "daily", "timber"));
  to_bag("wood", 14);
  // Carrying the wood is not enough: the commission counts wood gathered since it was taken.
  // to_bag does not record that, so the count is added by hand, after the take.
  Quests::record(v, "fresh_wood", 10);
  const std::int64_t copper = v.copper;
  std::vector<std::string> heard;
  town.cue = [&heard](std::string_view id, engine::Vec3) { heard.emplace_back(id); };
  // The sheet opened earlier still shows the commission as an offer; the Deliver button appears on
  // the card only after it is drawn again.
  town.open_quest_board();
  frame();
  button(one("CommissionCard_daily_timber"), "Deliver")->pressed.emit();
  frame();
  EXPECT_EQ(v.copper, copper + 25);
  // The commission takes 10 of the 14.
  EXPECT_EQ(in_bag("wood"), 4);
  EXPECT_EQ(heard, std::vector<std::string>{"coin"});
  EXPECT_EQ(banner(), engine::format("交清%s，领到%d文。",
                                     {Quests::catalog("daily").find("timber")->title,
                                      std::int64_t(25)}));
  EXPECT_NE(one("EmptyCard_daily"), nullptr) << "taken for today";
}

TEST_F(TownBoard, TheWeeklyBoardsFirstOpeningTellsDayFromNight) {
  const std::string clerk = engine::tr(
      "告示亭的文书把新榜钉上木柱，拍了拍说：“旧的这栏照旧贴街坊的短活；新的这栏是几户人家合托的长单，"
      "一周只揭一张。先看交期，再备货。”");
  const std::string night = "井边已经挂好各家合托的新周榜，一周只揭一张，先看交期再备货。";
  const std::string story = "早市井边的新周榜已经钉牢，一周只揭一张，先看交期再动手备货。";
  struct Row {
    int minute;
    const char* training;
    bool seen_before;
    std::string feedback;
    bool plays;
  };
  // Day runs from minute 480 (8:00) up to 1019 (16:59); 479 and 1020 are already night. In
  // training, a first opening by day plays the story and one at night shows the night notice,
  // leaving the story unseen. By day, a player who skips training or has seen the story gets the
  // clerk's words.
  for (const Row& r : {Row{1019, "guided", false, story, true}, Row{1020, "guided", false, night, false},
                       Row{480, "guided", false, story, true}, Row{479, "guided", false, night, false},
                       Row{1019, "skip", false, clerk, false}, Row{600, "guided", true, clerk, false}}) {
    // A new village for each row, because the first opening happens once per village.
    Village fresh{7};
    fresh.day = 30;
    fresh.player["training"] = r.training;
    if (r.seen_before) Quests::mark_story_seen(fresh, "S15");
    // Aims at the middle of the minute. With the exact fraction, rounding could land just below it
    // and read as the minute before, which would spoil the rows on the edge of day and night.
    fresh.clock = (r.minute + 0.5) / 1440.0;
    town.sim = &fresh;
    // On the first opening the board's own message replaces the feedback passed in, so this text
    // must not reach the banner.
    town.open_quest_board("ignored");
    frame();
    const std::string why = std::to_string(r.minute) + " " + r.training;
    EXPECT_EQ(Quests::count(fresh, "board_opening"), 1) << why;
    EXPECT_EQ(Quests::story_seen(fresh, "S15"), r.plays || r.seen_before) << why;
    EXPECT_EQ(banner(), r.feedback) << why;
    // Later openings keep the feedback they are given.
    town.open_quest_board();
    frame();
    EXPECT_EQ(banner(), "") << why;
    // fresh ends with this pass of the loop, so the stage must be pointed back at the fixture's
    // village first.
    town.sim = &v;
  }
}

TEST_F(TownBoard, GridsTurnToOneColumnBelowTheirWidths) {
  bond("home05_0");
  bond("home03_0");
  struct Row {
    float width;
    int weekly, quotas, fairs;
  };
  // The weekly cards and the fairs go to two columns from 660, the quotas to three from 720. Each
  // threshold is tried at its own width and one pixel below.
  for (const Row& r : {Row{600, 1, 1, 1}, Row{659, 1, 1, 1}, Row{660, 2, 1, 2}, Row{719, 2, 1, 2},
                       Row{720, 2, 3, 2}, Row{1280, 2, 3, 2}}) {
    resize(r.width, 600);
    v.day = 30;
    offer("weekly", {"weekly_cloth", "weekly_iron"});
    town.open_quest_board();
    frame();
    auto* weekly = one("Lane_weekly");
    ASSERT_NE(weekly, nullptr) << r.width;
    EXPECT_EQ(weekly->find_named<ui::GridContainer>("LaneCards")->columns(), r.weekly) << r.width;
    v.day = 14;  // a fair day
    town.open_commons();
    frame();
    EXPECT_EQ(dynamic_cast<ui::GridContainer*>(one("QuotaCards"))->columns(), r.quotas) << r.width;
    EXPECT_EQ(dynamic_cast<ui::GridContainer*>(one("FairCards"))->columns(), r.fairs) << r.width;
  }
  // A lone card is wide from 680: its icon is the larger one.
  for (float width : {679.0f, 680.0f}) {
    v.day = 3;
    offer("daily", {"timber"});
    resize(width, 600);
    town.open_quest_board();
    frame();
    std::vector<ui::Control*> pictures;
    // The empty prefix gathers every control on the card. The icon is then found as the widest
    // picture among them, so the check does not depend on its name.
    collect(one("CommissionCard_daily_timber"), "", pictures);
    float largest = 0;
    for (ui::Control* c : pictures) {
      if (dynamic_cast<ui::TextureRect*>(c)) largest = std::max(largest, c->custom_minimum_size().x);
    }
    EXPECT_EQ(largest, width >= 680 ? 62.0f : 44.0f) << width;
  }
}

// --- The commons and the fairs ------------------------------------------------------------------

TEST_F(TownBoard, DonatingTakesWhatIsStillNeededAndTheLastQuotaRaisesTheFlag) {
  // The wood quota is 12. With 5 given, the button offers the missing 7 even though 20 are
  // carried, and 13 stay in the bag.
  Quests::set_count(v, "donated_wood", 5);
  to_bag("wood", 20);
  town.open_commons();
  frame();
  ui::Control* wood = one("Quota_wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(button(wood, "Donate")->text(), "捐献 ×7");
  EXPECT_EQ(button(one("Quota_cloth"), "Donate")->text(),
            "捐" + Catalog::NAMES().at("cloth") + "（随身不足）");
  button(wood, "Donate")->pressed.emit();
  frame();
  EXPECT_EQ(Quests::count(v, "donated_wood"), 12);
  EXPECT_EQ(in_bag("wood"), 13);
  EXPECT_EQ(banner(), "收讫 " + Catalog::NAMES().at("wood") + " ×7。");
  EXPECT_EQ(tag_text(one("Quota_wood")->find_named<ui::Control>("DoneTag")), "✓ 已筹足");
  EXPECT_EQ(tag_text(one("CommonsTag")), "已筹 1 / 3 项");

  // The last quota, with the training on: the flag stands and the story plays once.
  engine::World& world = town.world;
  // The fixture never starts the town, so its world has no flag of its own. A hidden node stands
  // in for it, and the last donation must make it visible.
  engine::Node3D flag;
  flag.visible = false;
  town.market_flag = world.add(std::move(flag));
  v.player["training"] = "guided";
  // Wood was filled above and rock is set to its full 8, which leaves the 2 cloth as the last
  // thing missing.
  Quests::set_count(v, "donated_rock", 8);
  to_bag("cloth", 2);
  town.donate_goods("cloth");
  frame();
  EXPECT_TRUE(world.node(town.market_flag)->visible);
  EXPECT_TRUE(Quests::story_seen(v, "S17"));
  EXPECT_EQ(banner(), "市集已立起新商旗。");
  EXPECT_EQ(tag_text(one("CommonsTag")), "商旗已立");
  EXPECT_EQ(town.panel_id, "commons");
}

TEST_F(TownBoard, AFairIsJoinedOnceADayAndADepositWaitsForItsMorning) {
  v.player["training"] = "guided";
  v.day = 13;
  to_bag("seed_wild", 2);
  town.open_commons();
  frame();
  EXPECT_EQ(one("FairBar"), nullptr) << "not a fair day";
  button(one("Fair_0"), "Deposit")->pressed.emit();
  frame();
  EXPECT_EQ(banner(), "已寄存，集会当晨由告示亭代交。");
  EXPECT_NE(one("Fair_0")->find_named<ui::Control>("KeptTag"), nullptr);
  EXPECT_EQ(in_bag("seed_wild"), 1);

  // The day is set by hand and not slept through, so the morning's handing in by the board does
  // not run and the deposit is still waiting. Joining must use it up before the bag, which is why
  // one seed remains.
  v.day = 14;
  town.open_commons();
  frame();
  ASSERT_NE(one("FairBar"), nullptr);
  ASSERT_NE(button(one("Fair_0"), "JoinFair"), nullptr) << "today's card joins";
  const std::int64_t copper = v.copper;
  button(one("FairBar"), "JoinFair")->pressed.emit();
  frame();
  EXPECT_EQ(v.copper, copper + 24);
  EXPECT_EQ(Quests::count(v, "fair_0"), 1);
  EXPECT_TRUE(Quests::story_seen(v, "S16_0"));
  EXPECT_EQ(in_bag("seed_wild"), 1) << "the deposit went first";
  EXPECT_NE(one("Fair_0")->find_named<ui::Control>("AttendedTag"), nullptr);

  // A second join the same day changes nothing and plays nothing.
  const nlohmann::json before = data();
  // A copy and not a reference: a reference would follow the state and compare it with itself
  // after the second join.
  const Value seen = Quests::state(v)["stories_seen"];
  town.join_fair();
  frame();
  EXPECT_EQ(banner(), "今日已参会。");
  EXPECT_EQ(data(), before);
  EXPECT_EQ(Quests::state(v)["stories_seen"], seen);
}

TEST_F(TownBoard, EveryRefusalLeavesTheVillageAsItWas) {
  struct Row {
    const char* why;
    std::function<void(Village&)> setup;
    std::function<void(TownStage&)> act;
    std::string banner;  // "-" when nothing reopens, "" for a report checked by its start
  };
  const auto name = [](const char* item) { return Catalog::NAMES().at(item); };
  const std::vector<Row> rows{
      {"take: not on offer", [](Village&) {},
       [](TownStage& t) { t.board_take("daily", "daily_hay"); }, "-"},
      {"deliver: nothing taken", [](Village&) {}, [](TownStage& t) { t.board_deliver("daily"); },
       "这张单已结束。"},
      {"deliver: the goods not carried",
       [](Village& at) {
         // The rock is recorded as gathered but never put in the bag, so the missing goods are the
         // only ground for the refusal.
         offer(at, "daily", {"daily_rock"});
         ASSERT_TRUE(Quests::take(at, "daily", "daily_rock"));
         Quests::record(at, "fresh_rock", 8);
       },
       [](TownStage& t) { t.board_deliver("daily"); }, "请把足量货物带在行囊或快捷栏。"},
      {"deliver: another recipient",
       [](Village& at) {
         // The day comes first because the offer is stamped from it. The cloth is carried, so what
         // is refused is handing it to the board when it is meant for home05_0.
         at.day = 30;
         offer(at, "weekly", {"weekly_cloth"});
         ASSERT_TRUE(Quests::take(at, "weekly", "weekly_cloth"));
         to_bag(at, "cloth", 4);
       },
       [](TownStage& t) { t.board_deliver("weekly"); }, ""},
      {"donate: none carried", [](Village&) {}, [](TownStage& t) { t.donate_goods("wood"); },
       "请随身带来" + name("wood") + "。"},
      {"donate: already met",
       [](Village& at) {
         Quests::set_count(at, "donated_wood", 12);
         to_bag(at, "wood", 3);
       },
       [](TownStage& t) { t.donate_goods("wood"); }, "这一项已筹足。"},
      {"donate: no such quota", [](Village& at) { to_bag(at, "wood", 3); },
       [](TownStage& t) { t.donate_goods("iron"); }, "公捐簿没有这一项。"},
      {"deposit: none carried", [](Village&) {}, [](TownStage& t) { t.deposit_fair(1); },
       "需要" + name("crucian") + "一份。"},
      {"deposit: twice",
       [](Village& at) {
         // Two seeds, so that the second deposit is turned down because one is already kept and
         // not for want of a gift.
         to_bag(at, "seed_wild", 2);
         ASSERT_EQ(Quests::deposit_fair(at, 0), "已寄存，集会当晨由告示亭代交。");
       },
       [](TownStage& t) { t.deposit_fair(0); }, "已经寄存一份。"},
      {"deposit: no such fair", [](Village&) {}, [](TownStage& t) { t.deposit_fair(7); },
       "没有这场集会。"},
      {"join: not a fair day", [](Village& at) { to_bag(at, "seed_wild", 1); },
       [](TownStage& t) { t.join_fair(); }, "集会在每季十四举行。"},
      {"join: no gift", [](Village& at) { at.day = 14; }, [](TownStage& t) { t.join_fair(); },
       "请带一份" + name("seed_wild") + "参会。"},
  };
  for (const Row& r : rows) {
    auto at = std::make_unique<Village>(7);
    at->player["training"] = "guided";
    at->player["town_bonds"]["home05_0"] = {{"points", 0}, {"gift_day", -1}};
    at->day = 3;
    at->clock = 10.0 / 24.0;
    // Runs after the defaults, so a row can override them, as the fair and weekly rows do with the
    // day, and before the sheets are opened and the snapshot is taken.
    r.setup(*at);
    town.sim = at.get();
    // The sheets are open already: the board's offers are drawn and its counter set.
    town.open_quest_board();
    town.open_commons();
    frame();
    const std::string panel = town.panel_id;
    // Taken after both openings, since opening the board changes the saved state by itself. From
    // here on, any difference comes from the refused action.
    const nlohmann::json before = data(*at);
    r.act(town);
    frame();
    EXPECT_EQ(data(*at), before) << r.why;
    // Taking what is not on offer gives no report and opens nothing, so the commons, opened last,
    // must still be the current panel.
    if (r.banner == "-") {
      EXPECT_EQ(town.panel_id, panel) << r.why << ": nothing reopens";
    } else if (!r.banner.empty()) {
      EXPECT_EQ(banner(), r.banner) << r.why;
    } else {
      // Only the start is compared, as the rest of the message depends on whom the goods are for.
      EXPECT_TRUE(banner().starts_with("请交给")) << r.why << ": " << banner();
    }
    // at is destroyed at the end of this pass, so the stage must not be left pointing at it.
    town.sim = &v;
  }
}

}  // namespace
}  // namespace vellmar
