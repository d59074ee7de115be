// Goods: the icons of items and building kinds, the page icons, and the packages goods travel in.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar {

struct Mesh;

class Goods {
 public:
  // A region of an image resource (a square cell of an atlas, or a whole frame), and whether
  // sampling is clipped to it.
  struct Icon {
    std::string texture;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool filter_clip = true;
    bool operator==(const Icon&) const = default;
  };

  // The packaged icon atlas description: "cell_size", "groups" (frame folders or atlas images
  // with "columns" and "filter_clip") and "navigation" (cells of the "nav" group).
  static constexpr std::string_view ATLAS_DESCRIPTION = "game/vellmar/icon_atlases.json";

  // Filled once from the item table; "copper" is a crate of tint "b78f45".
  static std::map<std::string, std::string, std::less<>> PACKAGE;  // item -> "sack", ...
  static std::map<std::string, std::string, std::less<>> TINT;     // item -> six hex digits
  // Pixel size of one icon cell, from the description (0 until it has been read).
  static int ART_CELL_PIXELS;

  // Fills the tables and the icon index from ConfigDB's item and building tables (or the given
  // ones), goes back to the packaged description and empties the caches.
  static void init();
  static void init(const VlTbItem& items, const VlTbBuilding& buildings);
  // Uses this description instead of the packaged one (tests) and empties the icon caches.
  static void set_atlas_description(engine::Value description);

  // The icon of an item or building kind, or nullptr; the amount is ignored. "copper" always
  // comes from the "goods" frame folder.
  static const Icon* icon(std::string_view id, int amount = 1);
  // "bag" and "pack_cloth" give the icon of the item "pack_cloth"; other ids the "nav" cell that
  // the description names, or nullptr.
  static const Icon* nav_icon(std::string_view nav_id);
  // The package mesh of the item (crate when it has no package), built once; the amount is
  // ignored. Defined with the mesh kit (vellmar_models).
  static const Mesh& mesh(std::string_view item, int amount = 1);
  // Grows with every init(), so mesh caches know when the tints changed.
  static int revision();
};

}  // namespace vellmar
