// The building on a town plot: its hall and wings from the plot's area and door, and the room
// coordinates of its interior.
#include "game/vellmar/town/town_footprint.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellmar {

namespace {

// The plots whose entrance stands between two wings.
constexpr std::array<std::string_view, 7> TWO_WINGS = {"home01", "home05", "home09", "home12",
                                                       "food",   "hall",   "clinic"};

// The next code point of UTF-8 text, moved past; a malformed byte counts as itself.
std::uint32_t next_code_point(std::string_view& s) {
  const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[i])); };
  const std::uint32_t b0 = byte(0);
  std::size_t n = b0 < 0x80           ? 1
                  : (b0 >> 5) == 0x6  ? 2
                  : (b0 >> 4) == 0xE  ? 3
                  : (b0 >> 3) == 0x1E ? 4
                                      : 0;
  if (n == 0 || n > s.size()) {
    s.remove_prefix(1);
    return b0;
  }
  std::uint32_t cp = n == 1 ? b0 : b0 & (0x7Fu >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      s.remove_prefix(1);
      return b0;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  s.remove_prefix(n);
  return cp;
}

}  // namespace

std::uint32_t town_text_hash(std::string_view text) {
  std::uint32_t h = 5381;
  while (!text.empty()) h = h * 33u + next_code_point(text);
  return h;
}

TownFootprint::TownFootprint(const PlotRecord& plot) {
  // 1, 2. Breadth along the street front, depth away from it, and the door's offset from the
  // front's middle.
  const bool across_x = plot.side == "south" || plot.side == "north";
  const double w = plot.area.size.x, h = plot.area.size.y;
  const double breadth = across_x ? w : h, depth = across_x ? h : w;
  const double mid_x = plot.area.position.x + (w - 1.0) / 2.0;
  const double mid_y = plot.area.position.y + (h - 1.0) / 2.0;
  const double offset = across_x ? std::abs(plot.door.x - mid_x) : std::abs(plot.door.y - mid_y);
  // 3.
  const double width = std::min(5.8, breadth - 2.0 * offset - 0.18);
  const double length = std::clamp(0.73 * depth, 2.2, 4.65);
  // 4, 5.
  const bool two = std::find(TWO_WINGS.begin(), TWO_WINGS.end(), plot.id) != TWO_WINGS.end();
  const double wing_depth = length * (two ? 0.32 : 0.38);
  const double wing_breadth = width * (two ? 0.25 : 0.32);
  hall = {{-width / 2.0, -length / 2.0}, {width, length - wing_depth}};
  const MapRect low{{hall.left(), hall.bottom()}, {wing_breadth, wing_depth}};
  const MapRect high{{hall.right() - wing_breadth, hall.bottom()}, {wing_breadth, wing_depth}};
  if (two) {
    wings = {low, high};
  } else {
    wings = {town_text_hash(plot.id) % 2 == 0 ? low : high};
  }
}

double TownFootprint::total_depth() const { return hall.size.y + wings.front().size.y; }

double TownFootprint::indoor_scale(int beds) const {
  return std::max(4.9 / hall.size.y, (2.0 * std::max(2, beds) + 0.25) / hall.size.x);
}

MapRect TownFootprint::indoor_rect(const MapRect& r, double scale) const {
  return {{r.position.x * scale, (r.position.y - hall.bottom()) * scale + 2.16},
          {r.size.x * scale, r.size.y * scale}};
}

}  // namespace vellmar
