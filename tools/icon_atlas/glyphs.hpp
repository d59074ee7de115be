// Icon pictures: one simple ink-outlined shape per item family, building kind and page symbol.
#pragma once

#include <string>

#include "canvas.hpp"

namespace icon_atlas {

// What the data says about one item.
struct ItemFace {
  std::string id;
  std::string family;
  std::string tint;     // six hex digits or empty
  std::string package;  // "sack", "timber", "bale" or empty
  bool food = false;
  int tool_tier = 0;
};

// What the data says about one building kind; `product` is the face of its product, if any.
struct BuildingFace {
  std::string id;
  std::string sector;
  bool has_product = false;
  ItemFace product;
};

// Each draws into the canvas's unit square (see Canvas::set_view).
void draw_item(Canvas& canvas, const ItemFace& item);
void draw_building(Canvas& canvas, const BuildingFace& building);
void draw_nav(Canvas& canvas, const std::string& nav_id);

}  // namespace icon_atlas
