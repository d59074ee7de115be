// Build-time tool: draws the icon frames and atlas images that the icon atlas description names.
//
// icon_atlas DESCRIPTION DATA_DIR OUT_DIR
//   DESCRIPTION  the icon atlas description (cell size, groups, navigation cells)
//   DATA_DIR     the folder of the configuration data files (vl_tbitem.json, vl_tbbuilding.json)
//   OUT_DIR      the build's content folder; frames and atlases are written under their paths
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "glyphs.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace icon_atlas;

namespace {

// A file that cannot be opened gives an empty array unless it is required, so a loop over its rows
// just runs zero times. A file that opens but does not parse throws in both cases, and main turns
// that into exit code 1.
json read_json(const fs::path& path, bool required) {
  std::ifstream in(path);
  if (!in) {
    if (required) throw std::runtime_error("cannot read " + path.string());
    return json::array();
  }
  return json::parse(in);
}

// An absent key, a null and a value of another type all come back as an empty string, so callers
// can read optional fields without testing for them first.
std::string text(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Any JSON number is accepted and read as a whole number, so a fraction is cut off: 2.7 becomes 2.
long long number(const json& row, const char* key, long long fallback) {
  auto it = row.find(key);
  return it != row.end() && it->is_number() ? it->get<long long>() : fallback;
}

ItemFace item_face(const json& row) {
  ItemFace f;
  f.id = text(row, "id");
  f.family = text(row, "family");
  f.tint = text(row, "tint_hex");
  f.package = text(row, "package_type");
  // Restoring either value is enough to count as food; a missing, zero or negative amount is not.
  f.food = number(row, "stamina_restore", 0) > 0 || number(row, "hp_restore", 0) > 0;
  f.tool_tier = int(number(row, "tool_tier", 0));
  return f;
}

// One picture to draw: an item, a building or a navigation symbol.
struct Subject {
  // The kind decides which of the other members is meaningful; the rest keep their defaults. main
  // fills some subjects by position, so the order kind, item, building, nav must hold.
  enum Kind { ITEM, BUILDING, NAV } kind = ITEM;
  ItemFace item;
  BuildingFace building;
  std::string nav;
  std::string id() const { return kind == ITEM ? item.id : kind == BUILDING ? building.id : nav; }
};

void draw(Canvas& c, const Subject& s) {
  if (s.kind == Subject::ITEM) draw_item(c, s.item);
  if (s.kind == Subject::BUILDING) draw_building(c, s.building);
  if (s.kind == Subject::NAV) draw_nav(c, s.nav);
}

// The buffer must hold w * h * 4 bytes with no padding between rows. The folders are made first
// because the PNG writer does not create them.
void write_png(const fs::path& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  fs::create_directories(path.parent_path());
  if (!stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// The picture on the sign of a building kind that makes no product.
const char* trade_sign(const std::string& kind) {
  // The values are item ids. Only the id reaches the drawn face, so a sign has no family, tint or
  // package. A null result tells the caller that the kind has no sign.
  static const std::map<std::string, const char*> SIGNS = {
      {"canteen", "ration"},       {"restaurant", "noodle_soup"},
      {"clinic", "herb"},          {"inn", "wine"},
      {"locker", "pack"},          {"armory", "sword"},
      {"workshop", "gear"},        {"freight", "crate_goods"},
      {"market", "copper"},        {"academy", "book"},
      {"warehouse", "grain_sack"}, {"home", "bowl"}};
  auto it = SIGNS.find(kind);
  return it == SIGNS.end() ? nullptr : it->second;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: icon_atlas DESCRIPTION DATA_DIR OUT_DIR\n";
    return 2;
  }
  try {
    const json desc = read_json(argv[1], true);
    const fs::path data = argv[2], out = argv[3];
    const int cell = int(number(desc, "cell_size", 64));
    const json& groups = desc.at("groups");

    // group -> cell index (-1 for frames) -> subjects; std::map keeps the output stable.
    std::map<std::string, std::map<long long, std::vector<Subject>>> wanted;
    // Filled by the item loop and read by the building loop, so items have to be read first for a
    // building to find its product.
    std::map<std::string, ItemFace> items;
    for (const json& row : read_json(data / "vl_tbitem.json", false)) {
      Subject s{Subject::ITEM, item_face(row), {}, {}};
      items[s.item.id] = s.item;
      wanted[text(row, "icon_group")][number(row, "icon_index", -1)].push_back(s);
    }
    // Copper is added by hand under index -1, so it is drawn only if "goods" is a frame group.
    Subject copper{Subject::ITEM, {"copper", "coin", "b78f45", "", false, 0}, {}, {}};
    wanted["goods"][-1].push_back(copper);
    for (const json& row : read_json(data / "vl_tbbuilding.json", false)) {
      Subject s;
      s.kind = Subject::BUILDING;
      s.building.id = text(row, "id");
      s.building.sector = text(row, "sector");
      // A product id that matches no item row counts as no product, and the building then falls
      // back to its sign.
      auto product = items.find(text(row, "product"));
      s.building.has_product = product != items.end();
      if (s.building.has_product) {
        s.building.product = product->second;
      } else if (const char* sign = trade_sign(s.building.id)) {
        s.building.has_product = true;  // a house without product shows what it is for
        s.building.product.id = sign;
      }
      wanted[text(row, "icon_group")][number(row, "icon_index", -1)].push_back(s);
    }
    // Kept in a variable because items() only refers to the object; iterating over a temporary
    // would leave the loop reading a destroyed value.
    const json navigation = desc.value("navigation", json::object());
    for (const auto& [nav, index] : navigation.items()) {
      Subject s;
      s.kind = Subject::NAV;
      s.nav = nav;
      wanted["nav"][index.get<long long>()].push_back(s);
    }

    int written = 0;
    for (const auto& [name, cells] : wanted) {
      if (!groups.contains(name)) {
        std::cerr << "icon_atlas: group \"" << name << "\" is not described; its " << cells.size()
                  << " icons are left out\n";
        continue;
      }
      const json& group = groups.at(name);
      if (group.contains("frames")) {
        for (const auto& [index, subjects] : cells) {
          if (index != -1) continue;  // frame groups hold no cells
          for (const Subject& s : subjects) {
            Canvas c(cell);
            draw(c, s);
            write_png(out / text(group, "frames") / (s.id() + ".png"), cell, cell, c.pixels());
            ++written;
          }
        }
        continue;
      }
      const int columns = int(number(group, "columns", 0));
      // Stays -1 when the group holds nothing but frame subjects, and such a group is skipped. The
      // same test stops a zero column count before the division below.
      long long last = -1;
      for (const auto& [index, subjects] : cells) last = std::max(last, index);
      if (columns <= 0 || last < 0) continue;
      const int rows = int(last / columns) + 1;
      // With 8 columns and a last index of 17 there are 17 / 8 + 1 = 3 rows and the side is 8. At
      // 64 pixels a cell the canvas is 512 square and the file 512 by 192.
      const int side = std::max(columns, rows);  // a square canvas, cropped when written
      Canvas atlas(cell * side);
      for (const auto& [index, subjects] : cells) {
        if (index < 0) continue;
        // The last subject added wins, and buildings are added after items.
        if (subjects.size() > 1) {
          std::cerr << "icon_atlas: " << name << " cell " << index << " is named by "
                    << subjects.size() << " ids; drawing " << subjects.back().id() << "\n";
        }
        // Must be set before each draw, since it places the unit square on the cell. With side 8,
        // index 17 is column 1, row 2, so the square starts at (0.125, 0.25) and is 0.125 wide.
        atlas.set_view(float(index % columns) / float(side), float(index / columns) / float(side),
                       1.0f / float(side));
        draw(atlas, subjects.back());
        ++written;
      }
      const std::vector<std::uint8_t> full = atlas.pixels();
      std::vector<std::uint8_t> px;
      // The kept part of a row can be shorter than the canvas row. With 2 columns, 3 rows and
      // 64-pixel cells, 512 of each 768 bytes are copied, so the start of a row is found from
      // side, not from columns.
      const std::size_t row_bytes = std::size_t(cell) * columns * 4;
      for (int y = 0; y < cell * rows; ++y) {
        auto from = full.begin() + std::ptrdiff_t(std::size_t(y) * cell * side * 4);
        px.insert(px.end(), from, from + std::ptrdiff_t(row_bytes));
      }
      write_png(out / text(group, "texture"), cell * columns, cell * rows, px);
    }
    fs::create_directories(out / "game/vellmar/icons");
    // Written last, after every picture, so a run that throws earlier does not update it.
    std::ofstream(out / "game/vellmar/icons/.stamp") << written << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "icon_atlas: " << e.what() << "\n";
    return 1;
  }
}
