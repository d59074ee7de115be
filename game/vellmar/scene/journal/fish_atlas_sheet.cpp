// The fish atlas sheet of the quest journal: the season's and the guide's counts, the
// fish-collecting stories to claim, the season filter and a card per species in journal order.
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/ui/town/commission_sheet.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/fishing/fish_card_focus.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr engine::Color CHAMPION_INK = engine::Color::rgb8(0x90601d);
// Compared with the scene's width when the sheet is built: 900 gives two columns of cards, 899
// gives one.
constexpr float TWO_COLUMNS_FROM = 900.0f;

// The fish-collecting stories, in the order the atlas offers them.
constexpr std::array<std::string_view, 6> COLLECTING = {
    "coastal_atlas", "collector", "atlas_12", "atlas_18", "atlas_24", "atlas_kings"};

// A missing or non-array list counts as empty. The type test comes before the read because get
// would throw on an entry that is not a string.
bool listed(const engine::Value* list, std::string_view id) {
  if (!list || !list->is_array()) return false;
  return std::any_of(list->begin(), list->end(), [&](const engine::Value& v) {
    return v.is_string() && v.get<std::string>() == id;
  });
}

bool in_season(const VlFish& f, std::int64_t season) {
  return std::find(f.seasons.begin(), f.seasons.end(), season) != f.seasons.end();
}

// Falls back to the id, so an item without a name still shows something.
std::string item_name(const std::string& id) {
  const auto it = Catalog::NAMES().find(id);
  return it != Catalog::NAMES().end() ? it->second : id;
}

}  // namespace

// Builds the summary card first, then the grid of species, and links the two for focus at the end.
// The quest data in q supplies the catches, lengths and letters, while Fishing::journal_order
// decides which species appear and in what sequence.
void VillageScene::journal_atlas(ui::Control* parent, const engine::Value& q, ui::Button* marker) {
  Village& v = *sim_;
  // quest_card is dereferenced without a test, so it must exist before this sheet is built.
  const QuestBookRules& rules = quest_card->rules;
  auto* card = SheetKit::card(parent, engine::tr("JOURNAL_FISH"));
  const std::int64_t season = Calendar::season(v.day);
  const engine::Value order = Fishing::journal_order(v);
  const engine::Value* available = engine::find(order, "available");
  const engine::Value* guide = engine::find(q, "guide");
  // An entry in the guide is what counts as caught, whatever numbers it holds.
  const auto caught = [&](const std::string& id) { return guide && engine::find(*guide, id); };

  // The counts.
  std::int64_t season_all = 0, season_caught = 0, ever = 0;
  const auto& fish = ConfigDB::tables().tbFish.get_data_list();
  for (const VlFish& f : fish) {
    // Counted before the season test, since the guide total covers the whole year. A caught fish
    // that is out of season raises only this number, not the seasonal pair.
    if (caught(f.id)) ++ever;
    if (!in_season(f, season)) continue;
    ++season_all;
    if (caught(f.id)) ++season_caught;
  }
  auto* pills = card->add_child(std::make_unique<ui::HBoxContainer>("Counts"));
  pills->add_theme_constant_override("separation", 6);
  SheetKit::pill(
      pills, engine::format(engine::tr("FISH_SEASON_COUNT"), {season_caught, season_all}), "jade");
  SheetKit::pill(pills,
                 engine::format(engine::tr("FISH_GUIDE_COUNT"), {ever, std::int64_t(fish.size())}),
                 "muted");
  SheetKit::pill(pills,
                 engine::format(engine::tr("FISH_KING_COUNT"), {rules.progress(v, "fish_kings")}));

  // The collecting stories that are open.
  for (const std::string_view sid : COLLECTING) {
    // The claim button's callback outlives this pass of the loop and needs its own string.
    const std::string id(sid);
    const auto s = rules.story(id);
    // Stories the rules do not know and those not open yet leave no trace on the sheet.
    if (!s || !rules.story_open(v, id)) continue;
    // A finished story offers its claim; an unfinished one shows its target and reward as the next
    // goal. atlas_kings is the exception and stays silent until it can be claimed.
    if (Quests::story_done(v, id)) {
      auto* b = SheetKit::small_button(
          card, engine::format(engine::tr("FISH_CLAIM"), {s->title, s->reward}),
          [this, id] { claim_story(id); }, "jade");
      b->set_name("FishClaim_" + id);
      b->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
    } else if (id != "atlas_kings") {
      SheetKit::label(
          card, engine::format(engine::tr("FISH_NEXT_REWARD"), {s->title, s->target, s->reward}),
          13, HudArt::MUTED)
          ->set_autowrap(true);
    }
  }
  SheetKit::label(card, engine::tr("FISH_CHAMPION_RULE"), 13, HudArt::MUTED)->set_autowrap(true);

  // The season filter, and the way to the careers once the master's letter came.
  auto* controls = card->add_child(std::make_unique<ui::HBoxContainer>("Controls"));
  controls->add_theme_constant_override("separation", 8);
  // The label names what a press switches to, not what is shown now: with all seasons listed it
  // offers this season.
  auto* filter = SheetKit::small_button(
      controls, atlas_all_seasons ? "FISH_THIS_SEASON" : "FISH_ALL_SEASONS", [this] {
        // The flag lives in the scene, so it survives the sheet being built again. Selecting the
        // same sheet once more is what applies the new filter to the cards.
        atlas_all_seasons = !atlas_all_seasons;
        journal_select("河海鱼志");
      });
  filter->set_name("FishSeasonFilter");
  // Linked in both directions, so moving right from the marker reaches the filter and moving left
  // returns. Without a marker the filter keeps its default neighbours.
  if (marker) {
    marker->set_focus_neighbor_control(ui::SIDE_RIGHT, filter);
    filter->set_focus_neighbor_control(ui::SIDE_LEFT, marker);
  }
  // Focusing the filter scrolls the page back to its top, bringing the counts and claims above it
  // into view again. Touch is left out, so a tap there does not move the page.
  filter->focus_entered.connect([this] {
    if (game::Controls::mode() == game::Controls::TOUCH || !tree()) return;
    // Deferred so that it runs after the current focus change has been dealt with. The scroll
    // container is looked up at that later moment instead of being captured, because the sheet may
    // have been rebuilt in between.
    tree()->call_deferred([this] {
      if (ui::ScrollContainer* right = journal_right_scroll()) right->set_scroll_vertical(0.0f);
    });
  });
  // The same letter that opens fishing's first career choice, so the shortcut appears only once it
  // has arrived.
  const engine::Value* mail = engine::find(q, "mail");
  if (mail && mail->is_object() && engine::has(*mail, "mastery"))
    SheetKit::small_button(controls, "FISH_MASTERY", [this] {
      journal_select("职业传承");
    })->set_name("FishMastery");

  // The species cards.
  auto* grid = parent->add_child(
      std::make_unique<ui::GridContainer>("FishGrid", size().x >= TWO_COLUMNS_FROM ? 2 : 1));
  grid->add_theme_constant_override("h_separation", 9);
  grid->add_theme_constant_override("v_separation", 7);
  const engine::Value* counts = engine::find(q, "counts");
  const engine::Value* ids = engine::find(order, "ids");
  if (ids && ids->is_array())
    for (const engine::Value& entry : *ids) {
      const std::string id = entry.get<std::string>();
      const VlFish* f = ConfigDB::tables().tbFish.get_item(id);
      // An id without a row in the fish table is skipped, as the card needs its seasons and
      // champion flag.
      if (!f) continue;
      // Only the season decides which cards are left out. Species not caught yet keep their card
      // and are marked as missing.
      if (!atlas_all_seasons && !in_season(*f, season)) continue;
      const bool biting = listed(available, id);
      // Null means never caught. It leads to the missing pill below and ends the card before the
      // catch figures.
      const engine::Value* record = guide ? engine::find(*guide, id) : nullptr;
      const std::string habitat = Fishing::habitat(id);
      auto* body = CommissionSheet::leaf(grid);
      // As with the kit's cards, the returned body sits inside the leaf. The name and the
      // accessible text go on the outer control, which stands for the whole species.
      auto* leaf = dynamic_cast<ui::Control*>(body->parent());
      leaf->set_name("Fish_" + id);
      leaf->set_accessible_name(item_name(id) + "  " + habitat);
      auto* row = body->add_child(std::make_unique<ui::HBoxContainer>("Row"));
      row->add_theme_constant_override("separation", 10);
      auto* icon = row->add_child(std::make_unique<ui::TextureRect>("Icon"));
      icon->set_texture(HudArt::item_icon(id));
      icon->set_custom_minimum_size({47, 47});
      auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("Text"));
      text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      text->add_theme_constant_override("separation", 3);
      SheetKit::label(text, item_name(id), 16, f->champion ? CHAMPION_INK : HudArt::INK)
          ->set_name("Name");
      auto* tags = text->add_child(std::make_unique<ui::HBoxContainer>("Pills"));
      tags->add_theme_constant_override("separation", 5);
      if (f->champion) SheetKit::pill(tags, engine::tr("FISH_CHAMPION"));
      if (biting) SheetKit::pill(tags, engine::tr("FISH_ACTIVE"), "jade");
      if (!record) SheetKit::pill(tags, engine::tr("FISH_MISSING"), "muted");
      // A caught fish that is neither a champion nor biting has no pills, so its empty row is
      // hidden.
      tags->set_visible(tags->child_count() > 0);
      SheetKit::label(text, habitat, 12, HudArt::MUTED)->set_autowrap(true);
      // The card is already complete for an uncaught species; the rest reads the record.
      if (!record) continue;
      const std::int64_t river = engine::get_int(*record, "river");
      const std::int64_t sea = engine::get_int(*record, "sea");
      auto* catches = text->add_child(std::make_unique<ui::HBoxContainer>("Catches"));
      catches->add_theme_constant_override("separation", 10);
      SheetKit::label(catches, engine::format(engine::tr("FISH_RIVER_COUNT"), {river}), 13);
      SheetKit::label(catches, engine::format(engine::tr("FISH_OCEAN_COUNT"), {sea}), 13);
      // The length is kept among the general quest counts, not in the guide record: for crucian
      // the key is length_cm_crucian, and a value of 23 shows as 23 cm. Without an entry the label
      // is left out instead of showing zero.
      const std::int64_t best = counts ? engine::get_int(*counts, "length_cm_" + id) : 0;
      if (best > 0)
        SheetKit::label(catches, engine::format(engine::tr("FISH_LENGTH"), {best}), 13)
            ->set_name("Length");
    }
  // Done last, when the grid holds all its cards, so the focus links can take in the finished grid
  // together with the filter and the marker.
  connect_grid(grid, filter, marker);
}

}  // namespace vellmar
