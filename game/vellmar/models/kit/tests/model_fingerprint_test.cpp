// Every model the factory makes gives the same vertex arrays on every build: per kind, the
// vertex count and a weighted sum over every position, normal and colour (so a vertex out of
// place or out of order, or another random draw, moves it) are pinned here, and the browser
// build runs the same table. The sums may differ by rounding of the maths library, never by
// more than 1e-5 a vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {
namespace {

struct Print {
  std::size_t vertices = 0;
  double sum = 0.0;
};

void add(Print& p, const Mesh& mesh) {
  for (const MeshSurface& s : mesh.surfaces) {
    for (const MeshVertex& v : s.vertices) {
      const double w = 1.0 + static_cast<double>(p.vertices % 13) / 13.0;
      const glm::vec3& q = v.position;
      const glm::vec3& n = v.normal;
      const glm::vec4& c = v.color;
      p.sum += w * (q.x + 3.0 * q.y + 7.0 * q.z + 0.5 * n.x + 0.25 * n.y + 0.125 * n.z + c.r +
                    2.0 * c.g + 4.0 * c.b + 8.0 * c.a);
      ++p.vertices;
    }
    for (const glm::vec2& t : s.uv) p.sum += t.x + 2.0 * t.y;
    for (const glm::vec2& t : s.uv2) p.sum += 3.0 * t.x + 4.0 * t.y;
  }
}

// Levels 1 to 3 of a kind at a variant.
Print levels(const char* kind, int variant) {
  Print p;
  for (int level = 1; level <= 3; ++level) add(p, VillageMesh::make(kind, level, variant));
  return p;
}

struct Pinned {
  const char* kind;
  int variant;
  std::size_t vertices;
  double sum;
};

// Made by the desktop build; the browser build must agree.
const Pinned PINNED[] = {
#include "model_fingerprints.inc"
};

TEST(ModelFingerprint, EveryModelGivesThePinnedNumbers) {
  Catalog::init();  // the shipped building table
  std::string table;
  int wrong = 0;
  for (const Pinned& pin : PINNED) {
    Print p;
    if (std::string(pin.kind) == "embankment") {
      add(p, VillageMesh::make_embankment(1.0f, 1.0f, false));
      add(p, VillageMesh::make_embankment(2.0f, 1.5f, true));
    } else {
      p = levels(pin.kind, pin.variant);
    }
    const bool same = p.vertices == pin.vertices &&
                      std::fabs(p.sum - pin.sum) <= 1e-5 * std::max<double>(1.0, p.vertices);
    if (!same) {
      ++wrong;
      ADD_FAILURE() << pin.kind << " " << pin.variant << ": " << p.vertices << " vertices, sum "
                    << p.sum << " (pinned " << pin.vertices << ", " << pin.sum << ")";
    }
    char line[160];
    std::snprintf(line, sizeof(line), "    {\"%s\", %d, %zu, %.6f},\n", pin.kind, pin.variant,
                  p.vertices, p.sum);
    table += line;
  }
  // After a deliberate change of a model, this is the table to pin.
  if (wrong) std::printf("model_fingerprints.inc as this build makes it:\n%s", table.c_str());
}

}  // namespace
}  // namespace vellmar
