// Meshes and instance batches in parts: the split keeps every triangle and copy, and the colour
// pass draws only the parts in view (a few runs of a mesh, the copies of a batch), never leaving
// out one in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/primitives.hpp"

namespace engine {
namespace {

// A flat ground of `w` x `d` unit quads on y = 0 from the origin, emitted row by row (z outer),
// as a terrain chunk is.
MeshData ground(int w, int d) {
  MeshData g;
  for (int z = 0; z <= d; ++z)
    for (int x = 0; x <= w; ++x) g.positions.push_back({float(x), 0.0f, float(z)});
  const auto at = [w](int x, int z) { return std::uint32_t(z * (w + 1) + x); };
  for (int z = 0; z < d; ++z) {
    for (int x = 0; x < w; ++x) {
      for (std::uint32_t i : {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                              at(x + 1, z)})
        g.indices.push_back(i);
    }
  }
  return g;
}

std::vector<std::array<std::uint32_t, 3>> triangles(const MeshData& d, std::uint32_t first,
                                                    std::uint32_t count) {
  std::vector<std::array<std::uint32_t, 3>> out;
  for (std::uint32_t k = first; k < first + count; k += 3)
    out.push_back({d.indices[k], d.indices[k + 1], d.indices[k + 2]});
  return out;
}

Vec3 centre(const MeshData& d, const std::array<std::uint32_t, 3>& t) {
  return (d.positions[t[0]] + d.positions[t[1]] + d.positions[t[2]]) * (1.0f / 3.0f);
}

// Straight down over (x, z) showing `half` units either way along x (aspect 1).
Camera above(float x, float z, float half) {
  Camera c;
  c.projection = Camera::Projection::ORTHOGRAPHIC;
  c.position = {x, 10.0f, z};
  c.target = {x, 0.0f, z};
  c.up = {0.0f, 0.0f, -1.0f};
  c.ortho_height = 2.0f * half;
  return c;
}

bool in_view(Vec3 p, float x, float z, float half) {
  return std::abs(p.x - x) < half && std::abs(p.z - z) < half;
}

TEST(MeshParts, TheSplitKeepsEveryTriangleAndOrdersTheSquaresByRow) {
  MeshData d = ground(16, 16);
  const auto before = triangles(d, 0, std::uint32_t(d.indices.size()));
  split_into_parts(d, 4.0f);
  ASSERT_TRUE(validate_mesh(d).empty()) << validate_mesh(d);
  ASSERT_EQ(d.surfaces.size(), 1u);
  const MeshSurface& s = d.surfaces[0];
  ASSERT_EQ(s.parts.size(), 16u);
  auto after = triangles(d, 0, std::uint32_t(d.indices.size()));
  auto a = before, b = after;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "the same triangles, each with its own corners in order";
  long last_row = -1;
  for (const MeshPart& p : s.parts) {
    EXPECT_EQ(p.count, 4u * 4u * 6u);
    const Vec3 c = centre(d, triangles(d, p.first, 3)[0]);
    const long row = long(c.x / 4.0f) + long(c.z / 4.0f);
    EXPECT_GE(row, last_row) << "squares in rows of x + z";
    last_row = row;
    for (const auto& t : triangles(d, p.first, p.count)) {
      const Vec3 m = centre(d, t);
      EXPECT_TRUE(m.x >= p.bounds.min.x && m.x <= p.bounds.max.x && m.z >= p.bounds.min.z &&
                  m.z <= p.bounds.max.z);
      EXPECT_EQ(long(m.x / 4.0f) + long(m.z / 4.0f), row);
    }
  }
  // Unindexed data is indexed first; a size of 0 leaves the data as it is.
  MeshData flat = box_mesh({1, 1, 1});
  MeshData same = flat;
  split_into_parts(same, 0.0f);
  EXPECT_EQ(same.indices, flat.indices);
  EXPECT_TRUE(same.surfaces.empty() || same.surfaces[0].parts.empty());
  // Parts that do not follow each other are refused.
  MeshData bad = d;
  bad.surfaces[0].parts[1].first += 3;
  EXPECT_FALSE(validate_mesh(bad).empty());
}

TEST(MeshParts, TheColourPassDrawsTheRunOfPartsInViewAndNothingInViewIsLeftOut) {
  MeshData d = ground(64, 16);
  split_into_parts(d, 4.0f);
  World w;
  Node3D n;
  n.kind = Node3D::Kind::MESH;
  n.mesh = Mesh::make(d);
  ASSERT_TRUE(n.mesh);
  w.add(n);
  const MeshData& drawn = n.mesh->data();
  struct Case {
    float x, z, half;
  };
  // A view on the middle, one across a corner, one over the whole strip's end.
  for (const Case c : {Case{30.0f, 8.0f, 3.0f}, Case{2.0f, 2.0f, 2.5f}, Case{60.0f, 8.0f, 9.0f}}) {
    FramePlan plan;
    build_frame_plan(w, above(c.x, c.z, c.half), 1.0f, plan, {.shadows = false});
    // At most four runs, each its own draw, none overlapping another.
    ASSERT_GE(plan.color.items.size(), 1u);
    ASSERT_LE(plan.color.items.size(), 4u);
    std::vector<char> in_run(drawn.indices.size() / 3, 0);
    std::uint64_t listed = 0;
    for (const DrawItem& item : plan.color.items) {
      ASSERT_GT(item.index_count, 0u);
      listed += item.index_count / 3;
      for (std::uint32_t k = item.first_index; k < item.first_index + item.index_count; k += 3) {
        EXPECT_EQ(in_run[k / 3], 0) << "drawn twice";
        in_run[k / 3] = 1;
      }
    }
    std::size_t seen = 0;
    for (std::uint32_t k = 0; k < drawn.indices.size(); k += 3) {
      const Vec3 m = centre(drawn, {drawn.indices[k], drawn.indices[k + 1], drawn.indices[k + 2]});
      if (!in_view(m, c.x, c.z, c.half)) continue;
      ++seen;
      EXPECT_TRUE(in_run[k / 3]) << "a triangle in view at " << m.x << ", " << m.z;
    }
    EXPECT_GT(seen, 0u);
    EXPECT_LT(plan.color.stats.triangles, drawn.indices.size() / 3) << "the far parts stay out";
    EXPECT_EQ(plan.color.stats.triangles, listed);
  }
  // Two strips far apart in one mesh, the view between them: the node's box is in view, no part
  // is, and nothing is drawn.
  MeshData two = ground(4, 20);
  const MeshData far = ground(4, 20);
  const auto base = std::uint32_t(two.positions.size());
  for (const Vec3& p : far.positions) two.positions.push_back({p.x + 40.0f, p.y, p.z + 20.0f});
  for (std::uint32_t i : far.indices) two.indices.push_back(base + i);
  split_into_parts(two, 4.0f);
  World apart;
  n.mesh = Mesh::make(two);
  apart.add(n);
  FramePlan plan;
  build_frame_plan(apart, above(22.0f, 20.0f, 2.0f), 1.0f, plan, {.shadows = false});
  EXPECT_TRUE(plan.color.items.empty());
}

TEST(MeshParts, InstanceBatchesDrawTheirCopiesInViewAlsoWhenMerged) {
  auto box = Mesh::make(box_mesh({0.5f, 0.5f, 0.5f}));
  // Copies along x in a scrambled order, split into squares of 4.
  auto row = [&box] {
    auto b = std::make_shared<MultiMesh>(box, 40);
    for (int i = 0; i < 40; ++i) b->set_transform(i, translation({float((i * 17) % 40), 0, 1}));
    b->split_into_parts(4.0f);
    return b;
  };
  const auto copy_x = [](const MultiMesh& b, int i) { return b.transforms()[std::size_t(i)].m[12]; };
  auto one = row();
  ASSERT_EQ(one->parts().size(), 10u);
  for (int i = 1; i < 40; ++i) {
    EXPECT_LE(std::floor(copy_x(*one, i - 1) / 4.0f), std::floor(copy_x(*one, i) / 4.0f))
        << "in order of their squares along x";
  }
  World w;
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = one;
  w.add(n);
  FramePlan plan;
  build_frame_plan(w, above(20.0f, 1.0f, 3.0f), 1.0f, plan, {.shadows = false});
  ASSERT_EQ(plan.color.items.size(), 1u);
  const DrawItem& item = plan.color.items[0];
  EXPECT_EQ(item.multimesh, one.get());
  for (int i = 0; i < 40; ++i) {
    const bool inside = std::abs(copy_x(*one, i) - 20.0f) < 3.0f;
    const bool drawn = i >= int(item.first_instance) && i < int(item.first_instance + item.instance_count);
    if (inside) EXPECT_TRUE(drawn) << "copy at x " << copy_x(*one, i);
  }
  EXPECT_LE(item.instance_count, 12u);
  const std::uint32_t alone = item.instance_count;
  // A batch drawing fewer than all its copies (the first seven, from x 0 to 7) draws those,
  // parts or not.
  one->set_visible_count(7);
  build_frame_plan(w, above(6.0f, 1.0f, 1.5f), 1.0f, plan, {.shadows = false});
  ASSERT_EQ(plan.color.items.size(), 1u);
  EXPECT_EQ(plan.color.items[0].first_instance, 0u);
  EXPECT_EQ(plan.color.items[0].instance_count, 7u);
  one->set_visible_count(-1);
  // A second batch of the same mesh merges into the pass's stream: the records are the copies
  // in view of each.
  n.multimesh = row();
  w.add(n);
  build_frame_plan(w, above(20.0f, 1.0f, 3.0f), 1.0f, plan, {.shadows = false});
  ASSERT_EQ(plan.color.items.size(), 1u);
  EXPECT_EQ(plan.color.items[0].instance_count, 2 * alone);
  int inside = 0;
  for (const InstanceRecord& r : plan.color.instances) inside += std::abs(r.rows[3] - 20.0f) < 3.0f;
  EXPECT_EQ(inside, 2 * 5) << "x from 18 to 22 on both rows";
}

TEST(MeshParts, ScatteredPartsInViewDrawExactlyTheirCopiesFromTheStream) {
  auto box = Mesh::make(box_mesh({0.5f, 0.5f, 0.5f}));
  // One copy a cell over 16 x 16 cells; the view's 2 x 2 squares are not one run of the rows.
  auto grid = std::make_shared<MultiMesh>(box, 256);
  for (int i = 0; i < 256; ++i) grid->set_transform(i, translation({float(i % 16), 0, float(i / 16)}));
  grid->split_into_parts(4.0f);
  World w;
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = grid;
  w.add(n);
  FramePlan plan;
  build_frame_plan(w, above(8.0f, 8.0f, 2.0f), 1.0f, plan, {.shadows = false});
  ASSERT_EQ(plan.color.items.size(), 1u);
  const DrawItem& item = plan.color.items[0];
  EXPECT_EQ(item.multimesh, nullptr) << "drawn from the pass's stream";
  EXPECT_EQ(item.instance_count, 4u * 16u) << "the four squares the view touches, no more";
  std::set<std::pair<int, int>> drawn;
  for (std::uint32_t k = item.first_instance; k < item.first_instance + item.instance_count; ++k) {
    const InstanceRecord& r = plan.color.instances[k];
    const int x = int(r.rows[3]), z = int(r.rows[11]);
    EXPECT_TRUE(x >= 4 && x < 12 && z >= 4 && z < 12) << x << ", " << z;
    drawn.insert({x, z});
  }
  for (int z = 6; z <= 10; ++z)
    for (int x = 6; x <= 10; ++x) EXPECT_TRUE(drawn.count({x, z})) << "the copy in view at " << x << ", " << z;
}

}  // namespace
}  // namespace engine
