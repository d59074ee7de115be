// Body, ears and face of the three-head figure.
#include "tools/character_content/figure.hpp"

#include <algorithm>
#include <cmath>

namespace character_content {

namespace f = vellmar::figure;
using engine::normalize;

// Builds the figure's skin and face from the rest skeleton and the head's ellipsoid. Limbs are
// modelled for the left and mirrored, while face pieces are laid on the unscaled head through
// head_surface_z and then mapped to the head's proportions. face_state makes one complete mesh for
// a given eye shape and lid closure; face_mesh calls it repeatedly and stores the differences as
// shapes, and with_shapes bakes chosen shapes back into plain positions. That subtraction requires
// the vertex count and order to be the same in every state of a mesh.
float head_surface_z(float x, float y, float lift) {
  const float dx = x / (HEAD_RADII.x + lift), dy = (y - HEAD_CENTRE.y) / (HEAD_RADII.y + lift);
  // Outside the head's outline the value under the root would be negative; clamping it puts such
  // points on the centre plane instead of yielding NaN.
  const float q = std::max(0.0f, 1.0f - dx * dx - dy * dy);
  return HEAD_CENTRE.z + (HEAD_RADII.z + lift) * std::sqrt(q);
}

namespace {

Paint skin(std::vector<int> bones, Space space = Space::BODY) {
  return {hex(f::SKIN_BASE), f::surface_code::SKIN, std::move(bones), space};
}

Vec3 at(std::string_view bone) { return rest_origins()[static_cast<std::size_t>(bone_index(bone))]; }

// One side's arm and hand (left; the right is mirrored).
void arm(Part& p, int lod) {
  // Joint positions come from the rest skeleton, so the arm's mesh follows the rig when its bones
  // are moved.
  const Vec3 s = at("LeftUpperArm"), e = at("LeftLowerArm"), w = at("LeftHand");
  const Vec3 sh = at("LeftShoulder");
  const int n = segs(10, lod);
  ellipsoid(p, skin(bones_of({"LeftShoulder", "LeftUpperArm", "Chest"})), s + Vec3{-0.01f, 0.0f, 0.0f},
            {0.05f, 0.048f, 0.05f}, segs(6, lod), n);
  tube(p, skin(bones_of({"LeftShoulder", "LeftUpperArm", "LeftLowerArm"})),
       {{sh + (s - sh) * 0.6f, 0.044f, 0.044f}, {s, 0.044f, 0.045f}, {s + (e - s) * 0.5f, 0.038f, 0.039f},
        {e, 0.034f, 0.035f}, {e + (w - e) * 0.5f, 0.03f, 0.031f}, {e + (w - e) * 0.72f, 0.027f, 0.028f}},
       n, true, true, {0, 0, 1});
  // The hand: a mitten along the hand axis with the palm facing PALM, and a thumb.
  const Vec3 axis = normalize(v3(f::HAND_AXIS));
  const Vec3 palm = normalize(v3(f::PALM));
  // Points to the thumb's side of the hand. build_grip_body derives the same axis the same way, so
  // the two must change together.
  const Vec3 across = normalize(engine::cross(palm, axis));
  const auto hand = skin(bones_of({"LeftHand"}));
  // With across as the side axis, the first radius is the hand's width and the second its
  // thickness, 0.028 against 0.017 near the knuckles. The hand is bound to LeftHand alone, which
  // is how build_grip_body finds it.
  tube(p, hand,
       {{w + axis * 0.008f, 0.02f, 0.014f}, {w + axis * 0.03f, 0.028f, 0.017f},
        {w + axis * 0.06f, 0.029f, 0.016f}, {w + axis * 0.083f, 0.025f, 0.013f},
        {w + axis * 0.097f, 0.013f, 0.008f}},
       n, true, true, across);
  const Vec3 thumb = w + axis * 0.03f + across * 0.022f - palm * 0.006f;
  const Vec3 tdir = normalize(axis * 0.6f + across * 0.8f);
  tube(p, hand, {{thumb, 0.009f, 0.009f}, {thumb + tdir * 0.025f, 0.008f, 0.008f},
                 {thumb + tdir * 0.038f, 0.004f, 0.004f}},
       segs(6, lod), true, true, palm);
}

void leg(Part& p, int lod) {
  const Vec3 h = at("LeftUpperLeg"), k = at("LeftLowerLeg"), a = at("LeftFoot"), t = at("LeftToes");
  const int n = segs(10, lod);
  tube(p, skin(bones_of({"Hips", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot"})),
       {{h + Vec3{-0.01f, 0.05f, 0.0f}, 0.062f, 0.066f}, {h, 0.062f, 0.066f}, {h + (k - h) * 0.5f, 0.054f, 0.056f},
        {k, 0.045f, 0.047f}, {k + (a - k) * 0.5f, 0.04f, 0.042f}, {a + Vec3{0, 0.02f, 0}, 0.033f, 0.034f}},
       n, false, true, {1, 0, 0});
  // The foot is one ellipsoid centred midway between ankle and toes, longest along z, and shares
  // its weight between those two bones.
  ellipsoid(p, skin(bones_of({"LeftFoot", "LeftToes"})), (a + t) * 0.5f + Vec3{0, 0.005f, 0.005f},
            {0.04f, 0.035f, 0.078f}, segs(6, lod), n);
}

}  // namespace

Part build_body(int lod) {
  Part p;
  p.name = std::string(f::BODY);
  const int n = segs(16, lod);
  tube(p, skin(bones_of({"Hips", "Spine", "Chest"})),
       {{{0, 0.43f, 0}, 0.10f, 0.075f}, {{0, 0.47f, 0}, 0.128f, 0.09f}, {{0, 0.55f, 0}, 0.125f, 0.088f},
        {{0, 0.65f, 0.003f}, 0.112f, 0.086f}, {{0, 0.76f, 0.008f}, 0.125f, 0.092f},
        {{0, 0.86f, 0.01f}, 0.138f, 0.09f}, {{0, 0.93f, 0.008f}, 0.12f, 0.078f}, {{0, 0.965f, 0.005f}, 0.065f, 0.055f}},
       n, true, true);
  // The neck needs no lower cap: its first ring, at y = 0.92, sits inside the torso, which reaches
  // up to 0.965.
  tube(p, skin(bones_of({"Chest", "Neck", "Head"})),
       {{{0, 0.92f, 0.005f}, 0.05f, 0.048f}, {{0, 1.0f, 0.008f}, 0.045f, 0.043f}, {{0, 1.07f, 0.01f}, 0.047f, 0.045f}},
       segs(10, lod), false, false);
  ellipsoid(p, skin(bones_of({"Head"}), Space::HEAD), HEAD_CENTRE, HEAD_RADII, segs(16, lod), segs(24, lod));
  // The limbs get a part of their own because mirrored reflects everything it is given; built
  // straight into p, the torso and head would be doubled.
  Part side;
  arm(side, lod);
  leg(side, lod);
  p.append(side);
  p.append(mirrored(side));
  return p;
}

Part build_ears(int lod) {
  Part left;
  const auto paint = Paint{shade(hex(f::SKIN_BASE), 0.96f), f::surface_code::SKIN, bones_of({"Head"}), Space::HEAD};
  // Modelled once at x = 0.425 and reflected. The Head bone has no side in its name, so both ears
  // stay bound to it.
  ellipsoid(left, paint, {0.425f, 1.42f, 0.0f}, {0.055f, 0.105f, 0.075f}, segs(6, lod), segs(10, lod));
  Part p;
  p.name = std::string(f::EARS);
  p.append(left);
  p.append(mirrored(left));
  return p;
}

namespace {

// An eye outline: half width, half height and the lift of its outer corner (radians).
struct EyeShape {
  float w, h, tilt;
};
// Row 0 is the eye of the base mesh. Rows 1 and 2 become the shapes named by f::EYE_SHAPES[shape -
// 1], so the two tables must keep the same order.
constexpr EyeShape EYE_SHAPES[3] = {{0.085f, 0.1f, 0.0f}, {0.097f, 0.07f, 0.3f}, {0.09f, 0.118f, 0.0f}};
constexpr float EYE_X = 0.165f, EYE_Y = 1.335f;

// A point of the left eye's disc at (u, v) in -1..1 (outline at u² + v² = 1), in the head's
// unscaled modelling; `closure` flattens it toward the lid line.
Vec3 eye_point(const EyeShape& e, float u, float v, float lift) {
  // Scales to the outline, turns by the tilt about the eye's centre, then sets the point on the
  // head. For the second shape, (1, 0) lands near x = 0.258, y = 1.364, about 0.029 above the
  // centre: the outer corner is raised.
  const float x = u * e.w, y = v * e.h;
  const float c = std::cos(e.tilt), s = std::sin(e.tilt);
  const float px = EYE_X + x * c - y * s, py = EYE_Y + x * s + y * c;
  return {px, py, head_surface_z(px, py) + lift};
}

// The three face meshes of one state: eye shape per side and lid closure per side.
enum class FaceMesh { FACE, LIDS, EYES };

// Both sides are modelled as a left eye, each with its own closure, and the second is mirrored at
// the end. The shape and the closures may move vertices but must not add, drop or reorder any.
Part face_state(FaceMesh which, int lod, int shape, float closure_left, float closure_right) {
  Part side[2];
  for (int k = 0; k < 2; ++k) {
    const float closure = k == 0 ? closure_left : closure_right;
    const EyeShape& e = EYE_SHAPES[shape];
    Part& p = side[k];
    const int rings = segs(6, lod), sectors = segs(16, lod);
    if (which == FaceMesh::EYES) {
      // A domed disc with the iris picture mapped across it.
      const auto paint = Paint{hex(f::IRIS_BASE), f::surface_code::IRIS, bones_of({"Head"}), Space::HEAD};
      const auto first = p.v.size();
      for (int i = 0; i <= rings; ++i) {
        const float r = static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < sectors; ++j) {
          const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(sectors);
          // Closing squashes the disc to a fifth of its height rather than to nothing, so its
          // triangles keep some area behind the lid.
          const float u = r * std::cos(a), v = r * std::sin(a) * (1.0f - 0.8f * closure);
          Vertex x;
          x.p = eye_point(e, u, v, 0.006f + 0.02f * (1.0f - r * r));
          // Taken from the unsquashed circle, so the picture flattens together with the disc. The
          // second coordinate is flipped: the top of the eye reads 0, the bottom 1.
          x.uv = {0.5f + 0.5f * r * std::cos(a), 0.5f - 0.5f * r * std::sin(a)};
          p.v.push_back(x);
          if (i == 0) break;  // one centre vertex
        }
      }
      const auto at = [&](int i, int j) {
        // Ring 0 is a single vertex, so ring i starts at 1 + (i - 1) * sectors; with 16 sectors,
        // at(2, 3) is 20. Indices count from 0, which holds because the part is empty when the eye
        // is built.
        return i == 0 ? 0u : static_cast<std::uint32_t>(1 + (i - 1) * sectors + (j % sectors));
      };
      for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sectors; ++j) {
          if (i == 0) {
            p.idx.insert(p.idx.end(), {at(0, 0), at(1, j), at(1, j + 1)});
          } else {
            p.idx.insert(p.idx.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
          }
        }
      for (std::size_t i = first; i < p.v.size(); ++i) {
        Vertex& x = p.v[i];
        // These vertices are pushed by hand, not by an emitter, so the head mapping, paint and
        // binding that finish would do happen here, before the normals.
        const auto q = f::head_point({x.p.x, x.p.y, x.p.z});
        x.p = {q.x, q.y, q.z};
        x.c = paint.color;
        x.code = paint.code;
        x.wt = {paint.bones[0], paint.bones[0], 1.0f};
      }
      recompute_normals(p);
    } else if (which == FaceMesh::LIDS) {
      // A sheet hanging from the upper outline: a thin lash line when open, down to the lower
      // outline when closed; the bottom row is the lash.
      const int cols = segs(12, lod), rows = 4;
      for (int r = 0; r <= rows; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= cols; ++c) {
          // Runs a little past the outline on both sides so the lid covers the eye's corners;
          // there the root is clamped to 0.
          const float u = -1.08f + 2.16f * static_cast<float>(c) / static_cast<float>(cols);
          const float top = std::sqrt(std::max(0.0f, 1.0f - std::min(1.0f, u * u))) + 0.12f;
          const float bottom = -std::sqrt(std::max(0.0f, 1.0f - std::min(1.0f, u * u))) - 0.04f;
          const float open_low = top - 0.2f;
          // Slides the lower edge between open and closed. At the middle column top is 1.12, so
          // the edge is at 0.92 when open, -0.06 at half closure and -1.04 when shut.
          const float low = open_low + (bottom - open_low) * closure;
          const float v = top + (low - top) * t;
          // Bulges the lid with the eye beneath. At the same u and v it stands at least 0.01 in
          // front of the iris disc, so the two do not cut through each other.
          const float dome = 0.02f * std::max(0.0f, 1.0f - u * u - 0.3f * v * v);
          Vertex x;
          x.p = eye_point(e, u, v, 0.012f + dome + 0.004f);
          // The colour goes by row, not by height, so the last two rows remain the lash while the
          // lid moves.
          x.c = r >= rows - 1 ? hex(f::LASH_COLOR) : shade(hex(f::SKIN_BASE), 0.93f);
          x.code = r >= rows - 1 ? f::surface_code::LASH : f::surface_code::SKIN;
          p.v.push_back(x);
        }
      }
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const auto a = static_cast<std::uint32_t>(r * (cols + 1) + c), b = a + 1,
                     d = a + static_cast<std::uint32_t>(cols + 1), cc = d + 1;
          // Rows run downward and columns outward (+x): counter-clockwise from the front.
          p.idx.insert(p.idx.end(), {a, d, b, b, d, cc});
        }
      for (Vertex& x : p.v) {
        const auto q = f::head_point({x.p.x, x.p.y, x.p.z});
        x.p = {q.x, q.y, q.z};
        x.wt = {bone_index("Head"), bone_index("Head"), 1.0f};
      }
      recompute_normals(p);
    } else {
      // The lower face: cheeks and mouth on the face picture; the cheek under each eye rises
      // as it closes (more under the narrow phoenix eye).
      if (k == 1) continue;
      const auto paint = Paint{hex(f::SKIN_BASE), f::surface_code::SKIN, bones_of({"Head"}), Space::HEAD};
      const int rows = segs(8, lod), cols = segs(16, lod);
      for (int r = 0; r <= rows; ++r) {
        const float y = 1.09f + 0.19f * static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= cols; ++c) {
          const float x = -0.3f + 0.6f * static_cast<float>(c) / static_cast<float>(cols);
          const float side_closure = x > 0 ? closure_left : closure_right;
          // Full under the eye's centre and zero 0.09 to either side, growing from y = 1.2 to the
          // top row at 1.28. It is zero at x = 0, so switching closures there leaves no step
          // between the halves.
          const float bump = std::max(0.0f, 1.0f - std::pow((std::fabs(x) - EYE_X) / 0.09f, 2.0f)) *
                             std::max(0.0f, (y - 1.2f) / 0.08f);
          // With the second shape closed, the top of the bump rises 0.022 plus 0.006 of shape
          // lift, and comes forward by half of that, 0.014.
          const float lift = side_closure * bump * (shape == 1 ? 0.022f : shape == 2 ? 0.01f : 0.015f);
          const float shape_lift = (shape == 1 ? 0.006f : shape == 2 ? -0.004f : 0.0f) * bump;
          Vertex vx;
          vx.p = {x, y + lift + shape_lift, head_surface_z(x, y, 0.006f) + 0.5f * (lift + shape_lift)};
          // Uses x and y from before the lift, so the picture rides up with the cheek. Across the
          // patch the first coordinate runs from 0.005 to 0.245.
          vx.uv = {0.125f + x * 0.4f, 0.5f - (y - 1.18f) * 1.6f};
          p.v.push_back(vx);
        }
      }
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const auto a = static_cast<std::uint32_t>((r + 1) * (cols + 1) + c), b = a + 1,
                     d = static_cast<std::uint32_t>(r * (cols + 1) + c), cc = d + 1;
          // Only inside the head's outline, so the patch never shows an edge past the chin.
          const Vec3 m = (p.v[a].p + p.v[cc].p) * 0.5f;
          const float ex = m.x / HEAD_RADII.x, ey = (m.y - HEAD_CENTRE.y) / HEAD_RADII.y;
          // Tested in unscaled head space, hence before the mapping below. Skipped cells lose
          // their triangles but keep their vertices, so the vertex count still matches in every
          // state; face_mesh uses the triangles of the base state alone.
          if (ex * ex + ey * ey > 0.78f) continue;
          p.idx.insert(p.idx.end(), {a, d, b, b, d, cc});
        }
      // Must run before the nose is added: ellipsoid maps its own vertices, and this loop would
      // map them a second time.
      for (Vertex& x : p.v) {
        // The head's own normal, so the patch shades exactly like the skin under it.
        const Vec3 n{x.p.x / (HEAD_RADII.x * HEAD_RADII.x), (x.p.y - HEAD_CENTRE.y) / (HEAD_RADII.y * HEAD_RADII.y),
                     (x.p.z - HEAD_CENTRE.z) / (HEAD_RADII.z * HEAD_RADII.z)};
        const auto q = f::head_point({x.p.x, x.p.y, x.p.z});
        x.p = {q.x, q.y, q.z};
        // Normals under an uneven scale are divided by it, where positions are multiplied;
        // otherwise they would lean off the stretched surface.
        x.n = normalize(Vec3{n.x / f::HEAD_SCALE.x, n.y / f::HEAD_SCALE.y, n.z / f::HEAD_SCALE.z});
        x.c = paint.color;
        x.code = paint.code;
        x.wt = {bone_index("Head"), bone_index("Head"), 1.0f};
      }
      // The nose: a small rounded tip.
      ellipsoid(p, paint, {0.0f, 1.255f, head_surface_z(0.0f, 1.255f, 0.005f)}, {0.028f, 0.022f, 0.02f},
                segs(4, lod), segs(8, lod), -1.57f, 1.57f, -1.57f, 1.57f);
      // Counts back over the nose's vertices to give them all one spot of the picture. The nose
      // spans half a turn, so it has an extra column: 5 * 9 = 45 vertices at full detail, 4 * 5 =
      // 20 at coarse. Changing the call above means changing this count.
      for (std::size_t i = p.v.size() - static_cast<std::size_t>((segs(4, lod) + 1) * (segs(8, lod) + 1)); i < p.v.size(); ++i)
        p.v[i].uv = {0.02f, 0.06f};
    }
  }
  Part out;
  if (which == FaceMesh::FACE) return side[0];
  out.append(side[0]);
  out.append(mirrored(side[1]));
  return out;
}

std::vector<Vec3> positions(const Part& p) {
  std::vector<Vec3> out;
  for (const Vertex& v : p.v) out.push_back(v.p);
  return out;
}

std::vector<Vec3> minus(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  std::vector<Vec3> out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
  return out;
}

// The mesh with its eight shapes: eye shapes, blinks, and per shape and side the correction
// that takes shape + blink to the shape's own closed eye.
Part face_mesh(FaceMesh which, std::string_view name, int lod) {
  Part base = face_state(which, lod, 0, 0, 0);
  base.name = std::string(name);
  base.textured = which == FaceMesh::FACE;
  const auto p0 = positions(base);
  // Each state is built afresh and only its positions are kept; triangles, colours and picture
  // coordinates come from the base.
  auto state = [&](int shape, float l, float r) { return positions(face_state(which, lod, shape, l, r)); };
  const auto blink_l = minus(state(0, 1, 0), p0), blink_r = minus(state(0, 0, 1), p0);
  for (int shape = 1; shape <= 2; ++shape) base.shapes.push_back({std::string(f::EYE_SHAPES[shape - 1]), minus(state(shape, 0, 0), p0)});
  base.shapes.push_back({"BlinkLeft", blink_l});
  base.shapes.push_back({"BlinkRight", blink_r});
  for (int shape = 1; shape <= 2; ++shape) {
    const auto open = state(shape, 0, 0);
    for (int side = 0; side < 2; ++side) {
      auto closed = state(shape, side == 0 ? 1.0f : 0.0f, side == 0 ? 0.0f : 1.0f);
      // Shapes add up, so the correction is (closed - open) - blink. If a vertex is at 1.0 in the
      // base, 0.6 in the base blink, 1.2 in the open shape and 0.5 in its closed eye, it gets -0.7
      // + 0.4 = -0.3, and 1.0 + 0.2 - 0.4 - 0.3 = 0.5.
      auto d = minus(minus(closed, open), side == 0 ? blink_l : blink_r);
      const std::string n = std::string("Un") + (shape == 1 ? "phoenix" : "round") + (side == 0 ? "Left" : "Right");
      base.shapes.push_back({n, d});
    }
  }
  return base;
}

}  // namespace

Part build_face(int lod) { return face_mesh(FaceMesh::FACE, f::FACE, lod); }
Part build_lids(int lod) { return face_mesh(FaceMesh::LIDS, f::LIDS, lod); }
Part build_eyes(int lod) { return face_mesh(FaceMesh::EYES, f::EYES, lod); }

Part with_shapes(const Part& part, const std::map<std::string, float>& weights) {
  Part out = part;
  for (const Shape& s : part.shapes) {
    const auto it = weights.find(s.name);
    // A shape not listed counts as weight 0, and a listed name the part lacks is ignored. Offsets
    // are all relative to the same base, so their order does not matter.
    if (it == weights.end()) continue;
    for (std::size_t i = 0; i < out.v.size(); ++i) out.v[i].p = out.v[i].p + s.d[i] * it->second;
  }
  out.shapes.clear();
  recompute_normals(out);
  return out;
}

Part build_grip_body() {
  // The offsets are made for the full-detail body and fit that vertex list alone.
  Part p = build_body(0);
  // The fingers (beyond the knuckles) curl about the across axis toward the palm; the thumb
  // folds in less. Only the left hand's vertices move.
  const Vec3 w = at("LeftHand"), axis = normalize(v3(f::HAND_AXIS)), palm = normalize(v3(f::PALM));
  const Vec3 across = normalize(engine::cross(palm, axis));
  Shape grip{std::string(f::GRIP_SHAPE), std::vector<Vec3>(p.v.size())};
  const int hand = bone_index("LeftHand");
  for (std::size_t i = 0; i < p.v.size(); ++i) {
    const Vertex& x = p.v[i];
    // Picks vertices bound wholly to the left hand; everything else, the right hand included,
    // keeps a zero offset.
    if (x.wt.a != hand || x.wt.w < 1.0f) continue;
    const Vec3 rel = x.p - w;
    const float along = engine::dot(rel, axis);
    if (along < 0.035f) continue;
    const Vec3 pivot = w + axis * 0.035f + palm * 0.018f;
    // The turn starts at zero on the knuckle line, so the fingers bend without tearing from the
    // palm. At 0.06 along the hand it is half, 0.95 radians, and from 0.085 on the full 1.9. The
    // thumb's tip lies less far along, so it turns less.
    const float angle = std::min(1.0f, (along - 0.035f) / 0.05f) * 1.9f;
    // across is palm cross axis, so a positive turn would bend the fingers backward; the minus
    // sign brings them to the palm.
    const engine::Quat q = engine::quat_axis_angle(across, -angle);
    const Vec3 moved = pivot + engine::rotate(q, x.p - pivot);
    grip.d[i] = moved - x.p;
  }
  p.shapes.push_back(std::move(grip));
  return p;
}

}  // namespace character_content
