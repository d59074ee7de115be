// The fish atlas and the career sheet of the quest journal: the season filter and the species
// cards, the path titles and bonus kinds offered per tier, their fallback and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;
using engine::ui::Button;
using engine::ui::Control;
using engine::ui::Label;

// Passes over ProbeScene's change_tab, as the tests need the real sheets to be built.
class SheetScene : public ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

// Collects label texts depth first, so they come in the order of the tree. The control passed in
// is not read itself, only what is below it, and it must not be null.
void texts(const Control* at, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < at->child_count(); ++i) {
    const auto* c = dynamic_cast<const Control*>(at->child(i));
    if (!c) continue;
    if (const auto* l = dynamic_cast<const Label*>(c)) out.push_back(l->text());
    texts(c, out);
  }
}

// start() comes first here too. Its day 3 fixes the season, on which the atlas's first list of
// fish depends.
struct Sheets : SceneTest {
  SheetScene* g = nullptr;
  void start() {
    g = static_cast<SheetScene*>(mount(std::make_unique<SheetScene>()));
    sim().day = 3;  // spring
  }
  Value& book() { return Quests::state(sim()); }
  void pick(const char* sheet) {
    if (g->tab != "任务") g->change_tab("任务");
    g->journal_select(sheet);
  }
  template <class T = Button>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(g->content->find_child(name));
  }
  // Cuts the five characters of "Fish_" from each card's name, so "Fish_bream" gives "bream". The
  // cards' order is kept, since the tests compare it; without a grid the list is empty.
  std::vector<std::string> cards() {
    std::vector<std::string> out;
    auto* grid = find<Control>("FishGrid");
    for (std::size_t i = 0; grid && i < grid->child_count(); ++i)
      out.push_back(grid->child(i)->name().substr(5));
    return out;
  }
  // A missing control gives an empty list, so a check that a text is absent also passes when the
  // card itself is not there.
  std::vector<std::string> labels(const std::string& under) {
    std::vector<std::string> out;
    if (auto* c = find<Control>(under)) texts(c, out);
    return out;
  }
  static bool has(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
};

TEST_F(Sheets, TheSeasonFilterAndTheSpeciesCardsFollowTheJournalOrder) {
  start();
  // Two river catches and none from the sea, with a best length of 21 cm: the three numbers looked
  // for on the card further down.
  book()["guide"]["crucian"] = Value{{"river", 2}};
  Quests::set_count(sim(), "length_cm_crucian", 21);
  pick("河海鱼志");
  // The expected lists are built from the journal's own order and the fish table, so a new species
  // needs no change here.
  const engine::Value order = Fishing::journal_order(sim());
  const std::int64_t season = Calendar::season(sim().day);
  std::vector<std::string> in_season, every;
  for (const Value& id : order["ids"]) {
    const VlFish* f = ConfigDB::tables().tbFish.get_item(id.get<std::string>());
    every.push_back(f->id);
    if (std::find(f->seasons.begin(), f->seasons.end(), season) != f->seasons.end())
      in_season.push_back(f->id);
  }
  // If every fish were in season both filters would show the same cards and the press would prove
  // nothing.
  ASSERT_LT(in_season.size(), every.size());
  EXPECT_EQ(cards(), in_season);
  // The button names what a press will show, not what is shown now: it offers all seasons while
  // the season's fish are listed, and this season afterwards.
  EXPECT_EQ(find("FishSeasonFilter")->text(), "FISH_ALL_SEASONS");
  find("FishSeasonFilter")->pressed.emit();
  EXPECT_TRUE(g->atlas_all_seasons);
  EXPECT_EQ(cards(), every);
  EXPECT_EQ(find("FishSeasonFilter")->text(), "FISH_THIS_SEASON");

  // A champion's name is in its colour; every other one in ink.
  const auto name_ink = [&](const std::string& id) {
    return dynamic_cast<Label*>(find<Control>("Fish_" + id)->find_child("Name"))
        ->theme_color("font_color");
  };
  EXPECT_EQ(name_ink("spring_koi"), engine::Color::rgb8(0x90601d));
  EXPECT_EQ(name_ink("bream"), HudArt::INK);
  // Caught: its catches and best length; never caught: "not caught" and no counts.
  const auto crucian = labels("Fish_crucian");
  EXPECT_FALSE(has(crucian, engine::tr("FISH_MISSING")));
  // Once a fish is caught both waters are listed, the one without a catch as 0.
  EXPECT_TRUE(has(crucian, engine::format(engine::tr("FISH_RIVER_COUNT"), {2})));
  EXPECT_TRUE(has(crucian, engine::format(engine::tr("FISH_OCEAN_COUNT"), {0})));
  EXPECT_TRUE(has(crucian, engine::format(engine::tr("FISH_LENGTH"), {21})));
  const auto bream = labels("Fish_bream");
  EXPECT_TRUE(has(bream, engine::tr("FISH_MISSING")));
  // The box of counts is left out altogether, not shown with zeros.
  EXPECT_EQ(find<Control>("Fish_bream")->find_child("Catches"), nullptr);
  EXPECT_EQ(find("FishMastery"), nullptr);
  // The mastery button appears with this letter, once the sheet is chosen again, and leads to the
  // career sheet.
  Quests::letter(sim(), "mastery", "钓技传承", "沈阿芹", "来信相邀。", "permanent");
  pick("河海鱼志");
  ASSERT_NE(find("FishMastery"), nullptr);
  find("FishMastery")->pressed.emit();
  EXPECT_EQ(g->journal_section, "职业传承");
}

TEST_F(Sheets, TierTenOffersThePairAfterTheTierFivePathWithCrossedBonusKinds) {
  start();
  Quests::letter(sim(), "farm5", "田师来信", "老农", "来信相邀。", "permanent");
  Quests::letter(sim(), "farm10", "田师再信", "老农", "再度相邀。", "permanent");
  pick("职业传承");
  const std::vector<std::string> titles = VillageScene::career_titles("farm");
  // Six titles: two for tier 5 and a pair for each of its paths. After path 1 that pair is titles
  // 4 and 5, so the list must be full before it is indexed.
  ASSERT_EQ(titles.size(), 6u);
  // Tier 5 offers titles 0 and 1, kinds 0 and 1; tier 10 waits for a tier-5 path.
  const int base_pct = int(std::lround(ConfigDB::cfg().career_base_bonus * 100));
  EXPECT_EQ(find("Career_farm5_0")->text(),
            engine::format("%s\n%s %d%%", {titles[0], engine::tr("CAREER_EFFORT"), base_pct}));
  EXPECT_EQ(find("Career_farm5_1")->text(),
            engine::format("%s\n%s %d%%", {titles[1], engine::tr("CAREER_SALE"), base_pct}));
  // The tier 10 letter has come, but without a tier 5 path there is no pair to offer.
  EXPECT_EQ(find("Career_farm10_0"), nullptr);
  find("Career_farm5_1")->pressed.emit();
  EXPECT_EQ(Skills::path(sim().player, "farm", 5), 1);
  const int adv_pct = int(std::lround(ConfigDB::cfg().career_advanced_bonus * 100));
  // The kinds swap sides after path 1: the first choice is now the sale bonus and the second the
  // effort bonus, where tier 5 had them the other way round. The share is the advanced one.
  EXPECT_EQ(find("Career_farm10_0")->text(),
            engine::format("%s\n%s %d%%", {titles[4], engine::tr("CAREER_SALE"), adv_pct}));
  EXPECT_EQ(find("Career_farm10_1")->text(),
            engine::format("%s\n%s %d%%", {titles[5], engine::tr("CAREER_EFFORT"), adv_pct}));
  EXPECT_TRUE(
      has(labels("Career_farm"), engine::format(engine::tr("CAREER_SELECTED"), {5, titles[1]})));
}

TEST_F(Sheets, ABadTitleListFallsBackForItsSkillAlone) {
  start();
  // Translations are shared by the whole program, so the text is kept here and put back at the end
  // for the tests that follow.
  const std::string wood = engine::tr("CAREER_WOOD_NAMES");
  // Three names where a skill needs six.
  engine::add_translation(engine::locale(), "CAREER_WOOD_NAMES", "斧|锯|刨");
  std::vector<std::string> built_in;
  for (std::string_view t : Skills::PATHS().at("wood")) built_in.emplace_back(t);
  // The whole built-in list steps in; the three names are not filled up with built-in ones.
  EXPECT_EQ(VillageScene::career_titles("wood"), built_in);
  // The farm's first title is still the translated text up to its first '|', so one bad list
  // leaves the other skills alone.
  EXPECT_EQ(VillageScene::career_titles("farm")[0],
            engine::tr("CAREER_FARM_NAMES").substr(0, engine::tr("CAREER_FARM_NAMES").find('|')));
  engine::add_translation(engine::locale(), "CAREER_WOOD_NAMES", wood);
}

TEST_F(Sheets, WithoutTheLetterOnlyTheUnlockLineAndRefusedChoicesChangeNothing) {
  start();
  Quests::letter(sim(), "farm5", "田师来信", "老农", "来信相邀。", "permanent");
  Quests::letter(sim(), "wood10", "伐木再信", "老樵", "再度相邀。", "permanent");
  // The farm's tier 5 path is already chosen as 0, which sets up the refusal of a second choice.
  book()["paths"] = Value{{"farm5", 0}};
  pick("职业传承");
  const auto stone = labels("Career_stone");
  EXPECT_TRUE(has(stone, engine::format(engine::tr("CAREER_UNLOCK"), {5})));
  // Only the next step is named: the line for tier 10 does not show while tier 5 is still locked.
  EXPECT_FALSE(has(stone, engine::format(engine::tr("CAREER_UNLOCK"), {10})));
  EXPECT_EQ(find("Career_stone5_0"), nullptr);

  struct Refusal {
    const char* skill;
    int tier, choice;
  };
  // In order: no letter for stone, a path already taken, tier 10 without a tier 5 path, a tier
  // that does not exist, a choice beyond 0 and 1, and an unknown skill.
  const Refusal refused[] = {{"stone", 5, 0}, {"farm", 5, 1},  {"wood", 10, 0},
                             {"farm", 7, 0},  {"farm", 10, 2}, {"sing", 5, 0}};
  // A copy of the whole book, so that a stray write anywhere in it shows, not just one to the
  // paths.
  const Value before = book();
  // The address is compared after each refusal: the same control means that the sheet was left
  // standing.
  Control* sheet = find<Control>("Career_farm");
  for (const Refusal& r : refused) {
    SCOPED_TRACE(std::string(r.skill) + std::to_string(r.tier) + "/" + std::to_string(r.choice));
    EXPECT_FALSE(g->choose_profession(r.skill, r.tier, r.choice));
    EXPECT_EQ(book(), before);
    EXPECT_EQ(find<Control>("Career_farm"), sheet);  // not rebuilt
  }
}

}  // namespace
}  // namespace vellmar::testing
