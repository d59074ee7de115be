// Test helpers for the floors: a canonical text of every field of a cave map (bit-exact reals),
// its digest, and an ASCII picture of a laid floor.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/sha256.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar::testing {

inline std::string exact(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}
inline std::string point_text(MapPoint p) { return "(" + exact(p.x) + "," + exact(p.y) + ")"; }

// Every field of the record, in a fixed order.
inline std::string map_text(const MapGen::FloorMapRecord& m) {
  std::string out = std::to_string(m.size) + " " + std::to_string(m.half) + " " +
                    std::to_string(m.archetype) + " " + m.style + " " + (m.mirrored ? "1" : "0") +
                    " " + exact(m.phase) + "\n";
  for (const auto* grid : {&m.grid, &m.road}) {
    for (const std::uint8_t b : *grid) out += char('0' + b);
    out += "\n";
  }
  for (const auto* field : {&m.wall_dist, &m.outside_dist}) {
    for (const float f : *field) out += exact(f) + " ";
    out += "\n";
  }
  for (const MapPoint p : {m.entry, m.exit, m.mid_a, m.mid_b, m.alcove_a, m.alcove_b,
                           m.alcove_necks[0], m.alcove_necks[1], m.core})
    out += point_text(p);
  out += "\n";
  for (const Cell c : m.rockfall_cells) out += std::to_string(c.x) + "," + std::to_string(c.y) + " ";
  out += "\n";
  for (const auto* list : {&m.main_path, &m.branch_path, &m.side_path, &m.pools, &m.chokes}) {
    for (const MapPoint p : *list) out += point_text(p);
    out += "\n";
  }
  return out;
}

inline std::string map_digest(const MapGen::FloorMapRecord& m) {
  return engine::sha256_hex(map_text(m)).substr(0, 16);
}

// The laid floor as characters, one row of the map a line: '#' rock, '.' open, '=' road,
// '~' a rockfall cell on open floor, ':' a rockfall cell on rock, 'w' open floor kept off the
// walk (pond water), 'o' a pond centre, 'p' a pond anchor of the map, 'c' a choke, a site by
// its kind letter, and the halls: E entry, X exit, A and B the middle halls, a and b the
// alcoves, K the core.
inline std::string floor_picture(const RangeLandscape& floor) {
  const MapGen::FloorMapRecord& m = *floor.map_data;
  std::vector<std::string> rows(MapGen::SIZE, std::string(MapGen::SIZE, '#'));
  const auto put = [&](MapPoint p, char ch) {
    const Cell c = {land_math::rounded(p.x) + MapGen::HALF, land_math::rounded(p.y) + MapGen::HALF};
    if (c.x >= 0 && c.y >= 0 && c.x < MapGen::SIZE && c.y < MapGen::SIZE)
      rows[std::size_t(c.y)][std::size_t(c.x)] = ch;
  };
  for (int gy = 0; gy < MapGen::SIZE; ++gy) {
    for (int gx = 0; gx < MapGen::SIZE; ++gx) {
      char& ch = rows[std::size_t(gy)][std::size_t(gx)];
      if (m.rock(gx, gy)) continue;
      ch = m.road[std::size_t(gy * MapGen::SIZE + gx)] ? '=' : '.';
      if (!floor.is_trail({gx - MapGen::HALF, gy - MapGen::HALF})) ch = 'w';
    }
  }
  for (const Cell c : m.rockfall_cells) {
    const bool rock = m.rock(c.x + MapGen::HALF, c.y + MapGen::HALF);
    put({double(c.x), double(c.y)}, rock ? ':' : '~');
  }
  for (const MapPoint p : m.pools) put(p, 'p');
  for (const MapPoint p : floor.pools) put(p, 'o');
  for (const MapPoint p : m.chokes) put(p, 'c');
  put(m.core, 'K');
  for (const FloorSiteRecord& s : floor.sites) put(s.p, s.kind);
  put(m.alcove_a, 'a');
  put(m.alcove_b, 'b');
  put(m.mid_a, 'A');
  put(m.mid_b, 'B');
  put(m.entry, 'E');
  put(m.exit, 'X');
  std::string out = "floor " + std::to_string(floor.floor_number) + " " + m.style +
                    (m.mirrored ? " mirrored" : "") + ", " + std::to_string(floor.trail_count()) +
                    " walkable cells\n";
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

}  // namespace vellmar::testing
