// Building the figure's meshes: parts made of ellipsoid patches, tubes through rings and boxes,
// each vertex with its colour, surface code and two bone weights; head pieces are modelled
// unscaled and mapped by the figure's head proportions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/types.hpp"
#include "tools/character_content/rig.hpp"

namespace character_content {

using engine::Color;
using engine::Vec2;

struct Vertex {
  Vec3 p, n;
  Color c;
  Vec2 uv;
  Weights wt;
  float code = 0.0f;
};

struct Shape {
  std::string name;
  std::vector<Vec3> d;  // offset per vertex
};

struct Part {
  std::string name;
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;  // counter-clockwise triangles
  std::vector<Shape> shapes;
  bool skinned = true;
  bool textured = false;  // the face: its uvs index the mouth atlas
  std::size_t triangles() const { return idx.size() / 3; }
  void append(const Part& other);
};

enum class Space { BODY, HEAD };

// How the next primitive is painted and bound.
struct Paint {
  Color color;
  float code = 0.0f;
  std::vector<int> bones;  // candidates for the weights; empty: unskinned
  Space space = Space::BODY;
};

Color hex(std::uint32_t rgb);
Color shade(Color c, float f);  // f < 1 darker, > 1 lighter

// Detail: 0 full, 1 coarse (half the segments each way).
int segs(int full, int lod);

// A patch of an ellipsoid: latitude lat0..lat1 (-pi/2 bottom .. pi/2 top), longitude lon0..lon1
// about +y (0 facing +z, pi/2 facing +x). A full turn wraps without a seam.
void ellipsoid(Part& part, const Paint& paint, Vec3 centre, Vec3 radii, int rings, int sectors,
               float lat0 = -1.5707964f, float lat1 = 1.5707964f, float lon0 = -3.1415927f,
               float lon1 = 3.1415927f);
// A closed tube through rings (centre, radii across the tube: rx along the side axis, rz along
// the front axis), capped at both ends when asked. `side` is the direction taken as the ring's
// x axis (made perpendicular to the tube).
struct Ring {
  Vec3 centre;
  float rx, rz;
};
void tube(Part& part, const Paint& paint, const std::vector<Ring>& rings, int sectors,
          bool cap_start, bool cap_end, Vec3 side = {1, 0, 0}, float flare = 0.0f);
// A box turned by the columns x, y, z, as 12 flat-shaded triangles.
void box(Part& part, const Paint& paint, Vec3 centre, Vec3 half, Vec3 x = {1, 0, 0},
         Vec3 y = {0, 1, 0}, Vec3 z = {0, 0, 1});
// A flat strip through points (a brow, a lash line): width across in the strip's plane, facing
// `normal`.
void strip(Part& part, const Paint& paint, const std::vector<Vec3>& points,
           const std::vector<float>& widths, Vec3 normal, float thickness);

// Mirrors the part across x (vertices, shapes and winding), for the right side of a left piece.
Part mirrored(const Part& part);
// Applies a displacement to every vertex (positions only; normals recomputed).
void displace(Part& part, const std::function<Vec3(Vec3)>& f);
// Smooth normals from the triangles (shared vertices averaged).
void recompute_normals(Part& part, std::size_t first_vertex = 0, std::size_t first_index = 0);

}  // namespace character_content
