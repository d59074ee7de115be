// The item card's lines: the head with the icon, name, kind and stack, the description, what the
// item is for with its figures, and the price with the stack's total; rebuilt only when what
// they say changes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/generated/code/vl_item.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::format;
using engine::tr;

namespace {

// The lookup returns a variant of row types, and get_if yields null when it holds anything but an
// item row. Null is therefore an ordinary answer, and callers test it before reading a field.
const VlItem* item_row(std::string_view item) {
  const ConfigRow row = find_row("item", item);
  const auto* const* found = std::get_if<const VlItem*>(&row);
  return found ? *found : nullptr;
}

// An item with no catalog entry, or with an empty name there, is shown by its id, so the card's
// heading is blank only if the id itself is.
std::string display_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

// A stat times the quality multiplier of the piece's stars, rounded up.
std::int64_t by_quality(int value, int stars) {
  const std::vector<double>& m = Crops::QUALITY_MULTIPLIERS();
  // Stars outside 0 to 3 are pulled into that range, and a table shorter than the index leaves the
  // stat unscaled instead of reading past its end.
  const int i = std::clamp(stars, 0, 3);
  const double factor = i < int(m.size()) ? m[std::size_t(i)] : 1.0;
  // The small subtraction absorbs floating-point noise before rounding up. With a factor of 1.1,
  // 100 becomes 110.00000000000001 in doubles, which a bare ceil would turn into 111 instead of
  // 110.
  return std::int64_t(std::ceil(value * factor - 1e-9));
}

// The figures of the item: each rule that applies replaces the one before it.
std::string figures_of(const ItemPieceRecord& piece, const std::string& item, const VlItem* row,
                       std::string& purpose) {
  // The order of the rules below is their precedence: a later assignment discards what earlier
  // ones wrote, while += adds a second line to the rule's own text. A new rule belongs after those
  // it must override.
  std::string figures;
  const auto& stats = ItemDetailCard::STATS();
  if (const auto it = stats.find(item); it != stats.end()) figures = tr(it->second);
  if (row && row->is_weapon) figures = format(tr("ITEM_DEFENSE_WEAPON"), {row->weapon_bonus});
  if (item == "armor") figures = format(tr("ITEM_DEFENSE_ARMOR"), {Defense::ALLY_ARMOR_HP()});
  if (item == "watering_can")
    figures = format(tr("PACK_WATER_LEFT"),
                     {engine::get_int(piece, "water", 0), std::int64_t(Grid::WATER_CAPACITY)});
  // The only rule that also rewrites `purpose`, the caller's usage text.
  if (const auto pack = Pack::PACKS().find(item); pack != Pack::PACKS().end()) {
    purpose = tr("BUYBACK_PACK_HELP");
    const engine::Value* pocket = engine::find(piece, "pocket");
    // The pocket's own width and height win over the pack type's, which serve when the piece has
    // no pocket or the pocket lacks the field.
    const int w = pocket ? int(engine::get_int(*pocket, "w", pack->second.w)) : pack->second.w;
    const int h = pocket ? int(engine::get_int(*pocket, "h", pack->second.h)) : pack->second.h;
    // The product is taken in 64 bits and shown before its sides: a 4 by 5 pocket passes 20, 4, 5.
    figures = format(tr("ITEM_PACK_CAPACITY"), {std::int64_t(w) * h, w, h});
    if (pocket && pocket->is_object())
      figures += "\n" + format(tr("ITEM_PACK_USED"), {Grid::used_cells(*pocket)});
  }
  if (item.starts_with("seed_")) {
    // Dropping the five characters of "seed_" leaves the variety's id. An id that is no known
    // variety keeps whatever figures were set above.
    if (const Crops::Variety* crop = Crops::variety(std::string_view(item).substr(5))) {
      figures = format(tr("ITEM_CROP_STATS"),
                       {Crops::season_text(crop->id), crop->days, crop->yield});
      if (crop->regrow > 0) figures += "\n" + format(tr("ITEM_CROP_REGROW"), {crop->regrow});
    }
  }
  // Placed after the crop rule so that this text stands whatever the variety lookup found for
  // "wild".
  if (item == "seed_wild") figures = tr("ITEM_WILD_SOURCE");
  if (item == "fishing_rod") {
    const std::string drift = engine::get_text(piece, "float");
    // Anything but the two named floats, a missing field included, reads as no float.
    const char* float_key = drift == "wide"     ? "ITEM_FLOAT_WIDE"
                            : drift == "steady" ? "ITEM_FLOAT_STEADY"
                                                : "ITEM_FLOAT_NONE";
    figures = format(tr("ITEM_ROD_STATS"), {engine::get_int(piece, "rod_level", 1),
                                            engine::get_int(piece, "bait", 0), tr(float_key)});
  }
  // A food with either figure above zero qualifies, and its text replaces all earlier figures.
  // Both numbers are scaled by the stars of this very piece, so two pieces of one item can read
  // differently.
  if (const auto food = Rural::FOOD_ENERGY.find(item);
      food != Rural::FOOD_ENERGY.end() && (food->second.stamina > 0 || food->second.health > 0)) {
    const int stars = Grid::quality(piece);
    figures = format(tr("ITEM_STAMINA"), {by_quality(food->second.stamina, stars)});
    if (food->second.health > 0)
      figures += "\n" + format(tr("ITEM_HEALTH"), {by_quality(food->second.health, stars)});
  }
  return figures;
}

// Labels start empty and are filled by describe_piece with text that has already been through tr()
// or comes from data, so automatic translation is off to keep it from being taken for a key.
ui::Label* line(ui::Control* parent, const char* name, float points, engine::Color ink) {
  ui::Label* l = SheetKit::label(parent, {}, points, ink);
  l->set_name(name);
  l->set_auto_translate(false);
  return l;
}

}  // namespace

// Built on the first call and shared afterwards. The values are translation keys, not text, so
// figures_of translates them at each rebuild and a change of language needs no change here.
const std::map<std::string, std::string, std::less<>>& ItemDetailCard::STATS() {
  static const std::map<std::string, std::string, std::less<>> stats = {
      {"paddy", "ITEM_HULL_RATIO"},
      {"wood", "ITEM_CHARCOAL_RATIO"},
      {"ore", "ITEM_IRON_RATIO"},
      {"wool", "ITEM_CLOTH_RATIO"}};
  return stats;
}

// Runs once, from the constructor, and sets every child pointer that describe_piece, _fit and the
// text getters use without a null check. The tree owns the children; the members only point at
// them. The order of the add_child and line calls is the order on the card.
void ItemDetailCard::_build() {
  add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {14, 11}));
  HudArt::floating_shadow(this);
  content_ = add_child(std::make_unique<ui::VBoxContainer>("Content"));
  content_->add_theme_constant_override("separation", 5);
  // Ignoring the mouse, as the card itself does, keeps the card from coming between the pointer
  // and the watched source, whose mouse_exited would hide it.
  content_->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* head = content_->add_child(std::make_unique<ui::HBoxContainer>("Head"));
  head->add_theme_constant_override("separation", 8);
  head->set_mouse_filter(ui::MouseFilter::IGNORE);
  head_ = head;
  icon_ = head->add_child(std::make_unique<ui::TextureRect>("Icon"));
  // With the texture's own size ignored, the minimum below sets the icon's room, so pictures of
  // different sizes leave the head's layout alone.
  icon_->set_ignore_texture_size(true);
  icon_->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  icon_->set_custom_minimum_size({40, 40});
  icon_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  icon_->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* titles = head->add_child(std::make_unique<ui::VBoxContainer>("Titles"));
  titles->add_theme_constant_override("separation", 1);
  // Titles take the spare width, which pushes the stack badge to the right end of the head.
  titles->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  titles->set_mouse_filter(ui::MouseFilter::IGNORE);
  name_ = line(titles, "Name", 18, SheetKit::TITLE_INK);
  name_->add_theme_font_face_override("font", HudArt::HANDWRITING);
  category_ = line(titles, "Category", 13, HudArt::MUTED);
  stack_ = line(head, "Stack", 13, SheetKit::tone("amber")[2]);
  stack_->add_theme_stylebox_override(
      "normal", SheetKit::flat_box(SheetKit::tone("amber")[0], SheetKit::tone("amber")[1], 7,
                                   {7, 2}));
  stack_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  description_ = line(content_, "Description", 14, HudArt::INK);
  // A wrapping label needs a width before its height means anything; _fit supplies it.
  description_->set_autowrap(true);
  body_ = line(content_, "Body", 14, HudArt::INK);
  body_->set_autowrap(true);
  auto* rule = content_->add_child(std::make_unique<ui::ColorRect>("Rule", engine::Color::rgb8(0xAA8053)));
  rule->set_custom_minimum_size({0, 1});
  rule->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* foot = content_->add_child(std::make_unique<ui::HBoxContainer>("Foot"));
  foot->add_theme_constant_override("separation", 6);
  foot->set_mouse_filter(ui::MouseFilter::IGNORE);
  foot_ = foot;
  coin_ = foot->add_child(std::make_unique<ui::TextureRect>("Coin"));
  // The coin picture never changes; describe_piece only shows or hides it.
  coin_->set_texture(HudArt::item_icon("copper"));
  coin_->set_ignore_texture_size(true);
  coin_->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  coin_->set_custom_minimum_size({20, 20});
  coin_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  coin_->set_mouse_filter(ui::MouseFilter::IGNORE);
  price_line_ = line(foot, "Price", 14, HudArt::INK);
  price_line_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  price_line_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  total_ = line(foot, "Total", 14, SheetKit::TITLE_INK);
  total_->set_horizontal_alignment(ui::HAlign::RIGHT);
  total_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
}

void ItemDetailCard::describe_piece(const ItemPieceRecord& piece, std::int64_t price,
                                    const std::string& price_label, std::int64_t total) {
  // The stamp covers the language and the whole piece record as well as the prices, so a switch of
  // language or a change in the can's water rebuilds the lines even for the same item.
  const std::uint64_t stamp = engine::stable_hash_of(
      {engine::Value(engine::locale()), piece, engine::Value(price), engine::Value(price_label),
       engine::Value(total)});
  // Pointer motion calls this again and again over one piece, and this return spares the relayout.
  // The item_ test lets the first call through whatever the initial stamp is.
  if (stamp == stamp_ && !item_.empty()) return;
  stamp_ = stamp;
  ++describes_;
  const std::string item = engine::get_text(piece, "item");
  // Null for an item without a configuration row; each use below then falls back to a generic or
  // empty text.
  const VlItem* row = item_row(item);
  const int amount = Grid::amount(piece);
  item_ = item;
  price_ = price;
  quantity_ = amount;
  // 2. Name and icon.
  name_->set_text(display_name(item));
  icon_->set_texture(HudArt::item_icon(item));
  // 3. The kind, with the quality.
  std::string category = row ? row_text(row, "category") : tr("ITEM_KIND_GENERIC");
  // Items graded by stars name the grade of this piece; others show the fixed quality text of
  // their row, if there is one.
  if (row && row->has_quality)
    category += "  " + Crops::quality_name(Grid::quality(piece));
  else if (const std::string quality = row ? row_text(row, "quality") : ""; !quality.empty())
    category += "  " + quality;
  category_->set_text(category);
  // 4, 5. The stack and the description.
  stack_->set_text(format(tr("ITEM_STACK_LIMIT"), {amount, Grid::stack_limit(item)}));
  description_->set_text(row ? row_text(row, "description") : std::string());
  // 6 to 8. What it is for, and its figures.
  std::string purpose = row ? row_text(row, "usage") : tr("ITEM_UNKNOWN_USE");
  // Must come before the body is put together, because figures_of may replace `purpose`.
  const std::string figures = figures_of(piece, item, row, purpose);
  std::string body = purpose.empty() ? std::string() : format(tr("ITEM_PURPOSE"), {purpose});
  if (!figures.empty()) body += (body.empty() ? "" : "\n") + figures;
  body_->set_text(body);
  // 9, 10. The price and the stack's total.
  if (price < 0)
    price_line_->set_text(tr("DOCK_UNSALEABLE"));
  else if (price_label.empty())
    price_line_->set_text(format(tr("ITEM_UNIT_PRICE"), {price}));
  else
    price_line_->set_text(format(tr("ITEM_LABELED_PRICE"), {tr(price_label), price}));
  coin_->set_visible(price >= 0);
  // The total appears only when it says more than the unit price. At a price of 30, one piece
  // worth 30 gets none, five worth 150 do, and so does a single piece worth 42. A negative total,
  // which show_at passes for packs and buy-backs, also suppresses it.
  const bool totalled = price >= 0 && total >= 0 && (amount > 1 || total != price);
  total_->set_text(totalled ? format(tr("ITEM_TOTAL"), {total}) : std::string());
  // 11. Lines without text take no room; the content is at least 300 wide.
  description_->set_visible(!description_->text().empty());
  body_->set_visible(!body.empty());
  total_->set_visible(totalled);
  // Comes last because it measures the texts and visibilities set above.
  _fit();
}

// The content as wide as the head and the price line ask, at least 300; the wrapped lines
// break at that width before the card measures itself.
void ItemDetailCard::_fit() {
  // A head asking 260 and a foot asking 340 give 340; with a foot of 250 the constant wins and the
  // width is 300. Description and body have no say, since they wrap to the result.
  const float width = std::max({CONTENT_WIDTH, head_->combined_minimum_size().x,
                                foot_->combined_minimum_size().x});
  // The width is assigned afresh each time, so a card widened by a long name narrows again for the
  // next piece.
  content_->set_custom_minimum_size({width, 0});
  for (ui::Label* l : {description_, body_}) l->set_custom_minimum_size({width, 0});
  set_size(combined_minimum_size());
}

std::string ItemDetailCard::name_text() const { return name_->text(); }
std::string ItemDetailCard::category_text() const { return category_->text(); }
std::string ItemDetailCard::stack_text() const { return stack_->text(); }
std::string ItemDetailCard::description_text() const { return description_->text(); }
std::string ItemDetailCard::body_text() const { return body_->text(); }
std::string ItemDetailCard::price_text() const { return price_line_->text(); }
std::string ItemDetailCard::total_text() const { return total_->text(); }
bool ItemDetailCard::coin_shown() const { return coin_->visible(); }

// Name, kind and stack each keep their line even when blank, while the later texts are skipped
// when empty. Hiding the card does not clear the labels, so this still gives the last description
// afterwards.
std::string ItemDetailCard::shown_text() const {
  std::string out = name_text() + "\n" + category_text() + "\n" + stack_text();
  for (const std::string& s : {description_text(), body_text(), price_text(), total_text()})
    if (!s.empty()) out += "\n" + s;
  return out;
}

}  // namespace vellmar
