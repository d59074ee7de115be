// Hair, hats and brows (modelled on the unscaled head) and the garments (on the body).
#include "tools/character_content/wardrobe.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/character_content/figure.hpp"

namespace character_content {

namespace f = vellmar::figure;
namespace code = vellmar::figure::surface_code;
using engine::normalize;

namespace {

// Builds every wearable mesh in the rest pose by appending ellipsoids, tubes, strips and boxes to
// a Part. Head pieces are shaped in the units of the unscaled head, then moved onto the figure by
// to_head and bound rigidly to the Head bone; garments and hanging hair are placed directly in
// model units and blend between bones. That makes the order matter: cut while only the intended
// triangles follow the given index, map the head vertices once, set their weights, and recompute
// normals when the positions are final. Vertex and index counts noted along the way mark where
// each stage begins.
constexpr float PI = 3.14159265f;

// The name must be a known bone: bone_index returns -1 otherwise, which the cast would turn into a
// huge index.
Vec3 at(std::string_view bone) { return rest_origins()[static_cast<std::size_t>(bone_index(bone))]; }

// Drops the triangles whose centre satisfies `cut` (positions as they are now).
void cut(Part& p, std::size_t first_index, const std::function<bool(Vec3)>& drop) {
  // Triangles before first_index are copied untouched, which lets a caller trim the shape it has
  // just added and nothing older. Vertices are never removed, so existing indices and vertex marks
  // stay valid.
  std::vector<std::uint32_t> kept(p.idx.begin(), p.idx.begin() + static_cast<std::ptrdiff_t>(first_index));
  for (std::size_t t = first_index; t + 2 < p.idx.size(); t += 3) {
    const Vec3 c = (p.v[p.idx[t]].p + p.v[p.idx[t + 1]].p + p.v[p.idx[t + 2]].p) * (1.0f / 3.0f);
    if (!drop(c)) kept.insert(kept.end(), {p.idx[t], p.idx[t + 1], p.idx[t + 2]});
  }
  p.idx = std::move(kept);
}

// Maps vertices from `first` on from the unscaled head modelling onto the figure.
void to_head(Part& p, std::size_t first) {
  // Must run once per vertex, since a second pass would map the mapped position again. It changes
  // positions only, so the builders recompute normals afterwards.
  for (std::size_t i = first; i < p.v.size(); ++i) {
    const auto q = f::head_point({p.v[i].p.x, p.v[i].p.y, p.v[i].p.z});
    p.v[i].p = {q.x, q.y, q.z};
  }
}

// The bone list is left empty because build_hair writes the weights of all its vertices itself.
Paint hair_paint(Color c) { return {c, code::HAIR, {}, Space::BODY}; }

}  // namespace

// Works in two stages: cap, fringe and ornaments in head units, then the hanging hair in model
// units. A new piece must be added on the right side of the to_head call, or it ends up at the
// wrong place and size. With covered set, the crown and ornaments are left out so that a hat can
// sit there, while hair that hangs below is kept.
Part build_hair(const f::HairRow& row, bool covered, int lod) {
  Part p;
  p.name = covered ? std::string(f::COVERED_PREFIX) + row.id.substr(f::HAIR_PREFIX.size()) : row.id;
  const Color hair = hex(f::HAIR_BASE), dark = shade(hair, 0.82f), light = shade(hair, 1.12f);
  const std::string& s = row.style;
  // The cap, modelled on the unscaled head and cut open for the face.
  const float lift = s == "crop" ? 0.022f : s == "tousled" ? 0.05f : 0.038f;
  // Height of the hairline over the brow in head units: lowest for the bob at 1.52, highest for
  // the crop at 1.66. It sets both the top of the face window and the height of the locks.
  const float fringe = s == "bob" ? 1.52f : s == "crop" ? 1.66f : s == "short" || s == "tied" ? 1.6f : 1.56f;
  // Lower limit of the cap's sweep, which ends at PI / 2 on top. The long style and the bob reach
  // furthest down, the crop least.
  const float nape = s == "bob" ? -0.55f : s == "long" ? -0.7f : s == "crop" ? -0.15f : -0.3f;
  const Vec3 r{HEAD_RADII.x + lift, HEAD_RADII.y + lift, HEAD_RADII.z + lift};
  ellipsoid(p, hair_paint(hair), HEAD_CENTRE + Vec3{0, 0.012f, -0.012f}, r, segs(14, lod), segs(24, lod), nape,
            PI / 2);
  // Runs while the cap is the only shape in the part, so index 0 is enough and the locks added
  // later stay whole.
  cut(p, 0, [&](Vec3 c) {
    // The window's upper edge rises towards the sides. For the short style at ax = 0.2 it is 1.6 +
    // 0.06 * 0.2 / 0.4 = 1.63, while the bob keeps a level 1.52.
    const float ax = std::fabs(c.x);
    // The face window: below the fringe in front, the ears' height at the sides.
    const bool face = c.z > 0.02f && c.y < fringe + (s == "bob" ? 0.0f : 0.06f * ax / 0.4f) && ax < 0.4f;
    // Opens the cap around the ears, except for the bob and the long style, whose hair falls over
    // them.
    const bool ears = ax > 0.3f && c.y < 1.47f && c.y > 1.28f && c.z > -0.12f && s != "bob" && s != "long";
    const bool low_front = c.z > -0.05f && c.y < 1.32f;
    // Under a hat everything centred above 1.64 goes as well, so the crown cannot poke through.
    return face || ears || low_front || (covered && c.y > 1.64f);
  });
  // A fringe of locks over the brow.
  if (!covered || s == "bob" || s == "long") {
    // The crop has no locks; the loop is then skipped, and with it the division by the count.
    const int locks = s == "crop" ? 0 : segs(7, lod);
    for (int i = 0; i < locks; ++i) {
      // Centres each lock in an equal slice of the range from -0.3 to 0.3. Seven locks run from
      // about -0.257 to 0.257, so none sits on the very edge.
      const float x = -0.3f + 0.6f * (static_cast<float>(i) + 0.5f) / static_cast<float>(locks);
      const float y = fringe + 0.015f - (s == "bob" ? 0.02f : 0.0f) + 0.02f * std::cos(x * 6.0f);
      // The depth is taken from the head's surface at this x and y, so each lock follows the curve
      // of the brow instead of floating before it or sinking in.
      const float z = head_surface_z(x, y, lift * 0.8f);
      ellipsoid(p, hair_paint(i % 2 ? hair : light), {x, y + 0.06f, z - 0.022f}, {0.075f, 0.085f, 0.028f},
                segs(4, lod), segs(6, lod));
    }
  }
  // Ornaments on top (hidden by a hat) and what hangs below it (kept under a hat).
  if (!covered) {
    if (s == "bun") ellipsoid(p, hair_paint(light), {0.0f, 1.8f, -0.36f}, {0.16f, 0.16f, 0.15f}, segs(8, lod), segs(12, lod));
    if (s == "topknot") {
      ellipsoid(p, hair_paint(light), {0.0f, 1.98f, -0.06f}, {0.11f, 0.12f, 0.11f}, segs(8, lod), segs(12, lod));
      tube(p, {hex(0x8a3a30), code::HAIR, {}, Space::BODY}, {{{0, 1.9f, -0.05f}, 0.08f, 0.08f}, {{0, 1.95f, -0.055f}, 0.08f, 0.08f}},
           segs(12, lod), false, false);
    }
    if (s == "tousled")
      for (int i = 0; i < 7; ++i) {
        // Steps of 0.9 radians take the seven tufts from 0 to 5.4, nearly a full turn. The height
        // cycles through 1.88, 1.84 and 1.80 so that they don't form an even ring.
        const float a = static_cast<float>(i) * 0.9f;
        const Vec3 base{0.25f * std::sin(a), 1.88f - 0.04f * static_cast<float>(i % 3), 0.22f * std::cos(a) - 0.05f};
        ellipsoid(p, hair_paint(i % 2 ? light : hair), base, {0.07f, 0.1f, 0.07f}, segs(4, lod), segs(6, lod));
      }
  }
  const std::size_t head_end = p.v.size();
  // All vertices so far are in head units, so the whole part is mapped. The hanging hair must come
  // after this line.
  to_head(p, 0);
  // Naming Head twice with weight 1 binds the vertex rigidly, so the cap cannot shear when the
  // neck bends.
  for (std::size_t i = 0; i < head_end; ++i) p.v[i].wt = {bone_index("Head"), bone_index("Head"), 1.0f};
  // Hanging hair on the body (model units).
  const std::size_t body_start = p.v.size();
  const auto hang = hair_paint(dark);
  if (s == "braids") {
    for (float side : {1.0f, -1.0f}) {
      std::vector<Ring> rings;
      for (int k = 0; k <= 6; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        // Every second ring is narrowed to 0.8, which gives the plaited outline. The last ring
        // lies at x = 0.23, y = 0.76, and the coloured bead just below covers the tip.
        rings.push_back({{side * (0.2f + 0.03f * t), 1.16f - 0.4f * t, 0.02f - 0.04f * t},
                         0.032f * (1.0f - 0.3f * t) * (k % 2 ? 0.8f : 1.0f), 0.03f});
      }
      tube(p, hang, rings, segs(8, lod), true, true);
      ellipsoid(p, {hex(0xb8463a), code::HAIR, {}, Space::BODY}, {side * 0.23f, 0.75f, -0.02f}, {0.03f, 0.02f, 0.03f},
                segs(4, lod), segs(6, lod));
    }
  }
  if (s == "long") {
    std::vector<Ring> rings;
    for (int k = 0; k <= 5; ++k) {
      const float t = static_cast<float>(k) / 5.0f;
      // From top to tip the height falls from 1.2 to 0.78 while the half width shrinks from 0.2 to
      // 0.14.
      rings.push_back({{0, 1.2f - 0.42f * t, -0.13f - 0.02f * t}, 0.2f - 0.06f * t, 0.07f - 0.03f * t});
    }
    tube(p, hang, rings, segs(12, lod), true, true);
  }
  if (s == "side_tail") {
    tube(p, hang, {{{0.22f, 1.3f, -0.06f}, 0.05f, 0.05f}, {{0.27f, 1.12f, -0.04f}, 0.055f, 0.05f},
                   {{0.29f, 0.95f, -0.02f}, 0.04f, 0.04f}, {{0.28f, 0.85f, 0.0f}, 0.01f, 0.01f}},
         segs(8, lod), true, true);
    ellipsoid(p, {hex(0xc9a24a), code::HAIR, {}, Space::BODY}, {0.215f, 1.31f, -0.06f}, {0.035f, 0.03f, 0.035f},
              segs(4, lod), segs(6, lod));
  }
  if (s == "tied") {
    tube(p, hang, {{{0, 1.2f, -0.23f}, 0.035f, 0.035f}, {{0, 1.08f, -0.25f}, 0.04f, 0.035f},
                   {{0, 0.98f, -0.22f}, 0.012f, 0.012f}},
         segs(8, lod), true, true);
  }
  // Hanging hair is blended between head, neck and chest, so it follows the trunk at its lower end
  // instead of swinging stiffly with the head.
  for (std::size_t i = body_start; i < p.v.size(); ++i) p.v[i].wt = weigh(p.v[i].p, bones_of({"Head", "Neck", "Chest"}));
  recompute_normals(p);
  return p;
}

namespace {

// Colours of one garment, indexed by Ch. paint() pairs a colour with the surface code of the same
// channel, so the two cannot drift apart; the channel must be 0 to 3. The bones passed in are the
// only ones the shape may be weighted to.
struct Cloth {
  std::array<Color, 4> ch;
  Paint paint(int channel, std::vector<int> bones) const {
    return {ch[static_cast<std::size_t>(channel)], code::cloth(channel), std::move(bones), Space::BODY};
  }
};

// The values index Cloth::ch, which palette_zero fills in the order of the palette's colours.
// Reordering them would swap colours on every garment.
enum Ch { MAIN = 0, SECOND = 1, TRIM = 2, ACCENT = 3 };

// A sleeve on the left arm (mirrored for the right), ending in a cuff at the wrist.
void sleeve(Part& p, const Cloth& c, float flare, int lod) {
  // All rings are placed relative to the rest joints, so the sleeve follows a change in the arm's
  // proportions.
  const Vec3 sh = at("LeftShoulder"), s = at("LeftUpperArm"), e = at("LeftLowerArm"), w = at("LeftHand");
  const auto arm = bones_of({"LeftShoulder", "LeftUpperArm", "LeftLowerArm", "Chest"});
  const int n = segs(10, lod);
  // A rounded cap over the shoulder joint, which hides the seam between the open end of the tube
  // and the trunk.
  ellipsoid(p, c.paint(MAIN, arm), s + Vec3{-0.012f, 0.004f, 0}, {0.064f, 0.06f, 0.064f}, segs(6, lod), n);
  // The cloth stops at 93 percent of the forearm, which leaves the wrist and hand free.
  const Vec3 end = e + (w - e) * 0.93f;
  tube(p, c.paint(MAIN, arm),
       {{sh + (s - sh) * 0.5f, 0.058f, 0.058f}, {s, 0.06f, 0.06f}, {s + (e - s) * 0.5f, 0.054f, 0.055f},
        {e, 0.05f + flare * 0.3f, 0.051f + flare * 0.3f}, {e + (w - e) * 0.6f, 0.047f + flare * 0.7f, 0.048f + flare * 0.7f},
        {end, 0.047f + flare, 0.048f + flare}},
       n, false, false, {0, 0, 1});
  // The cuff overlaps the sleeve from 86 to 93 percent of the forearm, 0.004 wider so that the two
  // surfaces don't coincide. Its last ring, at 95 percent, narrows to 0.036 and turns the edge in
  // towards the wrist.
  tube(p, c.paint(TRIM, bones_of({"LeftLowerArm"})),
       {{e + (w - e) * 0.86f, 0.05f + flare, 0.051f + flare}, {end, 0.051f + flare, 0.052f + flare},
        {end + (w - e) * 0.02f, 0.036f, 0.036f}},
       n, false, false, {0, 0, 1});
}

// Trousers and shoes on the left leg.
void trouser(Part& p, const Cloth& c, int channel, int lod) {
  // Starts slightly above and inside the hip joint, so the top of the leg is hidden under the
  // trunk.
  const Vec3 h = at("LeftUpperLeg"), k = at("LeftLowerLeg"), a = at("LeftFoot"), t = at("LeftToes");
  const auto leg = bones_of({"Hips", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot"});
  const int n = segs(10, lod);
  tube(p, c.paint(channel, leg),
       {{h + Vec3{-0.03f, 0.03f, 0}, 0.062f, 0.07f}, {h, 0.07f, 0.076f}, {h + (k - h) * 0.5f, 0.068f, 0.07f},
        {k, 0.058f, 0.06f}, {k + (a - k) * 0.5f, 0.054f, 0.056f}, {a + Vec3{0, 0.035f, 0}, 0.05f, 0.052f}},
       n, false, false, {1, 0, 0});
  // One ellipsoid centred midway between ankle and toes. The shoe takes the trim colour whatever
  // channel the trousers use.
  ellipsoid(p, c.paint(TRIM, bones_of({"LeftFoot", "LeftToes"})), (a + t) * 0.5f + Vec3{0, 0.004f, 0.008f},
            {0.05f, 0.046f, 0.092f}, segs(6, lod), n);
}

// The trunk of a garment from the collar down to `hem` (flaring out below the hips).
void trunk(Part& p, const Cloth& c, float hem, float flare_out, int lod, bool crossed) {
  const int n = segs(18, lod);
  std::vector<Ring> rings = {{{0, 0.968f, 0.006f}, 0.078f, 0.068f}, {{0, 0.935f, 0.008f}, 0.135f, 0.094f},
                             {{0, 0.86f, 0.012f}, 0.152f, 0.105f},  {{0, 0.76f, 0.01f}, 0.14f, 0.106f},
                             {{0, 0.65f, 0.005f}, 0.128f, 0.1f},    {{0, 0.55f, 0.0f}, 0.148f, 0.108f},
                             {{0, 0.47f, 0.0f}, 0.165f, 0.116f}};
  // Adds a ring every 0.08 below the hips; the 0.001 allows for rounding in the repeated
  // subtraction. A hem of 0.2 gets rings at 0.40, 0.32 and 0.24 here.
  for (float y = 0.40f; y > hem - 0.001f; y -= 0.08f) {
    // Runs from 0 at the hips to 1 at the hem, so the flare grows evenly. The max keeps the
    // divisor above zero for a hem close to 0.47.
    const float t = (0.47f - y) / std::max(0.01f, 0.47f - hem);
    rings.push_back({{0, y, 0.0f}, 0.168f + flare_out * t, 0.12f + flare_out * 0.8f * t});
  }
  // Closes the gap when the steps don't land on the hem. For 0.2 the last step was 0.24, so one
  // more ring goes exactly there with the full flare.
  if (rings.back().centre.y > hem + 0.01f) rings.push_back({{0, hem, 0}, 0.168f + flare_out, 0.12f + flare_out * 0.8f});
  const auto bones = bones_of({"Hips", "Spine", "Chest", "Neck", "LeftUpperLeg", "RightUpperLeg"});
  tube(p, c.paint(MAIN, bones), rings, n, false, false);
  // Hem and collar bands in the trim colour.
  const Ring& last = rings.back();
  // The band is a few thousandths wider than the cloth, so it covers it without flickering. last
  // refers into rings, so no ring may be pushed while it is in use.
  tube(p, c.paint(TRIM, bones),
       {{last.centre + Vec3{0, 0.03f, 0}, last.rx + 0.004f, last.rz + 0.004f}, {last.centre, last.rx + 0.006f, last.rz + 0.006f}},
       n, false, false);
  tube(p, c.paint(TRIM, bones_of({"Chest", "Neck"})),
       {{{0, 0.94f, 0.008f}, 0.092f, 0.08f}, {{0, 0.99f, 0.008f}, 0.07f, 0.064f}}, segs(14, lod), false, false);
  // The lap runs to one side only, which is why the trunk is built whole and not mirrored like the
  // limbs.
  if (crossed) {
    // The crossed collar: the left front laps over the right, from the neck to under the arm.
    strip(p, c.paint(TRIM, bones_of({"Chest", "Spine"})),
          {{-0.06f, 0.95f, 0.075f}, {0.0f, 0.86f, 0.112f}, {0.07f, 0.76f, 0.112f}, {0.12f, 0.69f, 0.09f}},
          {0.03f, 0.034f, 0.034f, 0.03f}, {0, 0.1f, 1}, 0.006f);
  }
  // The sash.
  tube(p, c.paint(ACCENT, bones_of({"Hips", "Spine"})),
       {{{0, 0.53f, 0.0f}, 0.146f, 0.108f}, {{0, 0.6f, 0.002f}, 0.137f, 0.104f}}, n, false, false);
}

// Takes the first palette as the mesh's base colours; the row must have at least one, with four
// colours.
Cloth palette_zero(const f::OutfitRow& row) {
  Cloth c;
  for (std::size_t i = 0; i < 4; ++i) c.ch[i] = hex(row.palettes[0].colors[i]);
  return c;
}

}  // namespace

// Chooses hem, flare and extras by style; a style not named in the tests below gets the shortest
// plain cut, with a hem of 0.34. The hooded outfit is handed to build_hood, so its id yields a
// part named HOOD_MESH and not row.id.
Part build_outfit(const f::OutfitRow& row, int lod) {
  if (row.id == f::HOOD_OUTFIT_ID) return build_hood(lod);
  Part p;
  p.name = row.id;
  const Cloth c = palette_zero(row);
  const std::string& s = row.style;
  const float hem = s == "robe_skirt" ? 0.13f : s == "gown" ? 0.15f : s == "jacket_skirt" ? 0.36f : 0.34f;
  const float flare = s == "robe_skirt" ? 0.1f : s == "gown" ? 0.06f : 0.02f;
  // Sleeve and trouser are built for the left in a part of their own, so that mirroring copies
  // just the limbs.
  Part side;
  sleeve(side, c, s == "robe_skirt" || s == "gown" ? 0.018f : 0.004f, lod);
  trouser(side, c, SECOND, lod);
  p.append(side);
  p.append(mirrored(side));
  trunk(p, c, hem, flare, lod, s != "tunic");
  // The skirt begins at 0.42, above the jacket's hem at 0.36, and is narrower there than the
  // jacket, so its top edge stays hidden beneath.
  if (s == "jacket_skirt") {
    // A wrapped skirt below the short jacket.
    tube(p, c.paint(SECOND, bones_of({"Hips", "LeftUpperLeg", "RightUpperLeg"})),
         {{{0, 0.42f, 0}, 0.152f, 0.112f}, {{0, 0.3f, 0}, 0.18f, 0.14f}, {{0, 0.16f, 0}, 0.21f, 0.16f}},
         segs(18, lod), false, false);
  }
  // The tunic is the one style without the crossed collar, which leaves the front free for
  // buttons.
  if (s == "tunic") {
    // Buttons down the front.
    for (int i = 0; i < 3; ++i)
      ellipsoid(p, c.paint(ACCENT, bones_of({"Chest", "Spine"})), {0.0f, 0.86f - 0.09f * static_cast<float>(i), 0.108f - 0.004f * static_cast<float>(i)},
                {0.012f, 0.012f, 0.008f}, segs(4, lod), segs(6, lod));
  }
  recompute_normals(p);
  return p;
}

// Shares sleeve, trouser and trunk with the other outfits, then adds a cowl in head units. The
// body part must be complete before the cowl starts, because everything from hood_from on is
// mapped by to_head and bound to the head.
Part build_hood(int lod) {
  const f::OutfitRow row = f::hooded_outfit();
  Part p;
  p.name = std::string(f::HOOD_MESH);
  const Cloth c = palette_zero(row);
  Part side;
  sleeve(side, c, 0.01f, lod);
  trouser(side, c, SECOND, lod);
  p.append(side);
  p.append(mirrored(side));
  const std::size_t cloak_from = p.v.size();
  trunk(p, c, 0.2f, 0.07f, lod, true);
  // The back of the cloak carries the printed picture: a cylindrical map centred behind.
  for (std::size_t i = cloak_from; i < p.v.size(); ++i) {
    const Vec3 q = p.v[i].p;
    // Straight behind, the angle is 0 and u is 0.5. The factor 2.2 lets the picture's width span
    // about 82 degrees to either side; further round, u leaves 0 to 1. v runs from 0 at y = 0.9 to
    // 1 at y = 0.3.
    p.v[i].uv = {0.5f + std::atan2(q.x, -q.z) / (2 * PI) * 2.2f, (0.9f - q.y) / 0.6f};
  }
  // The hood: a deep cowl over the head with an opening for the face, dark inside.
  const std::size_t hood_from = p.v.size(), hood_index = p.idx.size();
  ellipsoid(p, c.paint(MAIN, {}), HEAD_CENTRE + Vec3{0, 0.03f, -0.03f}, HEAD_RADII + Vec3{0.07f, 0.07f, 0.08f},
            segs(14, lod), segs(24, lod), -0.95f, PI / 2);
  // Opens the outer shell only, because the inner one has not been added yet. Doing this later
  // would cut the same hole through the dark lining.
  cut(p, hood_index, [](Vec3 q) { return q.z > 0.2f && std::fabs(q.x) < 0.36f && q.y < 1.66f && q.y > 1.0f; });
  const std::size_t inner_index = p.idx.size();
  // The lining lies just outside the bare head, 0.004 beyond its radii, and takes the second
  // colour.
  ellipsoid(p, c.paint(SECOND, {}), HEAD_CENTRE, HEAD_RADII + Vec3{0.004f, 0.004f, 0.004f}, segs(12, lod), segs(20, lod));
  // Cut away where the lower face sits, so the face shows in front of the shadowed cowl.
  cut(p, inner_index, [](Vec3 q) { return q.z > 0.2f && q.y < 1.28f; });
  tube(p, c.paint(TRIM, {}), {{{0, 1.68f, 0.3f}, 0.36f, 0.05f}, {{0, 1.3f, 0.4f}, 0.38f, 0.05f}}, segs(16, lod), false, false,
       {1, 0, 0}, 0.0f);
  to_head(p, hood_from);
  // Replaces the weights of the whole cowl, whose paints carry no bone list.
  for (std::size_t i = hood_from; i < p.v.size(); ++i) p.v[i].wt = {bone_index("Head"), bone_index("Head"), 1.0f};
  recompute_normals(p);
  return p;
}

// Each id has its own shapes, modelled in head units and then mapped and bound to the head
// together. An id that matches no branch returns a part with a name and no triangles.
Part build_headwear(std::string_view id, int lod) {
  Part p;
  p.name = std::string(id);
  auto paint = [](std::uint32_t rgb) { return Paint{hex(rgb), code::HEADWEAR, {}, Space::BODY}; };
  const Vec3 top = HEAD_CENTRE + Vec3{0, 0.02f, -0.02f};
  if (id == "Headwear_H01") {
    ellipsoid(p, paint(0x3f4f6a), top, HEAD_RADII + Vec3{0.06f, 0.06f, 0.06f}, segs(10, lod), segs(24, lod), 0.25f, PI / 2);
    tube(p, paint(0x2c3648), {{top + Vec3{0, 0.1f, 0}, 0.5f, 0.46f}, {top + Vec3{0, 0.19f, 0}, 0.49f, 0.45f}}, segs(24, lod),
         false, false);
    ellipsoid(p, paint(0xc9a24a), top + Vec3{0, 0.52f, 0}, {0.05f, 0.04f, 0.05f}, segs(4, lod), segs(8, lod));
  } else if (id == "Headwear_H02" || id == "Headwear_H03") {
    // Both helmets share this bowl, rim and guards; only Headwear_H03 goes on to add the crest.
    ellipsoid(p, paint(0x6a8896), top, HEAD_RADII + Vec3{0.07f, 0.07f, 0.07f}, segs(10, lod), segs(24, lod), 0.12f, PI / 2);
    tube(p, paint(0x54707e), {{top + Vec3{0, 0.02f, 0}, 0.55f, 0.5f}, {top + Vec3{0, 0.08f, 0}, 0.53f, 0.49f}}, segs(24, lod),
         false, false);
    // Cheek guards.
    for (float sx : {1.0f, -1.0f})
      box(p, paint(0x54707e), {sx * 0.47f, 1.36f, 0.05f}, {0.03f, 0.13f, 0.12f});
    if (id == "Headwear_H03") {
      std::vector<Ring> crest;
      for (int k = 0; k <= 6; ++k) {
        // Sweeps from -0.9 to 1.0 radians over the crown, from behind to the front, so the crest
        // reaches slightly further forward than back.
        const float a = -0.9f + 1.9f * static_cast<float>(k) / 6.0f;
        crest.push_back({{0, top.y + 0.5f * std::cos(a), top.z + 0.45f * std::sin(a)}, 0.035f, 0.08f});
      }
      tube(p, paint(0xc44638), crest, segs(8, lod), true, true, {1, 0, 0});
      ellipsoid(p, paint(0xe8c873), top + Vec3{0, 0.5f, 0.05f}, {0.05f, 0.05f, 0.05f}, segs(4, lod), segs(8, lod));
    }
  } else if (id == "Headwear_S01") {
    const int hat = lod == 0 ? 28 : 9;  // a cone keeps its rings: thin it around instead
    // A wide conical straw hat with a band.
    tube(p, paint(0xd8b86a),
         {{{0, 2.16f, -0.02f}, 0.01f, 0.01f}, {{0, 2.02f, -0.02f}, 0.3f, 0.3f}, {{0, 1.86f, -0.02f}, 0.62f, 0.62f},
          {{0, 1.78f, -0.02f}, 0.82f, 0.82f}},
         hat, true, false);
    // Starts on the cone's last ring, 0.82 wide at 1.78, and closes the hat from below.
    tube(p, paint(0xb8974e), {{{0, 1.78f, -0.02f}, 0.82f, 0.82f}, {{0, 1.76f, -0.02f}, 0.8f, 0.8f}}, hat, false, true);
    // The band sits just outside the straw: at y = 1.9 the cone's radius is about 0.54 and the
    // band's 0.55.
    tube(p, paint(0x7a3a2e), {{{0, 1.9f, -0.02f}, 0.55f, 0.55f}, {{0, 1.94f, -0.02f}, 0.48f, 0.48f}}, hat, false, false);
  }
  to_head(p, 0);
  for (Vertex& v : p.v) v.wt = {bone_index("Head"), bone_index("Head"), 1.0f};
  recompute_normals(p);
  return p;
}

// Shapes the left brow as a strip along the head's surface, then mirrors it. Indices 0 to 2 have
// their own shape and every other value gives the short one.
Part build_brow(int index, int lod) {
  Part left;
  const Paint paint{hex(f::BROW_BASE), code::INK, {}, Space::BODY};
  // At least two points are needed, since t divides by n - 1. With two, t is only 0 and 1, where
  // the sine is zero, so the arched brows become straight when seen from afar.
  const int n = lod == 0 ? 6 : 2;
  std::vector<Vec3> pts;
  std::vector<float> widths;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float x = 0.09f + 0.17f * t, y = 1.47f, w = 0.03f;
    switch (index) {
      case 0: y += 0.03f * std::sin(t * PI); w = 0.026f * (1.1f - 0.6f * t); break;   // willow arch
      case 1: y += 0.005f; w = 0.042f * (1.0f - 0.2f * t); break;                     // straight
      case 2: y += 0.045f * t; w = 0.04f * (1.0f - 0.5f * t); x += 0.01f; break;       // slanted
      default: x = 0.12f + 0.1f * t; y += 0.01f * std::sin(t * PI); w = 0.05f; break;  // short
    }
    // Depth is looked up after the switch, since x and y have both been changed there.
    pts.push_back({x, y, head_surface_z(x, y, 0.012f)});
    widths.push_back(w);
  }
  strip(left, paint, pts, widths, {0.3f, 0.1f, 1.0f}, 0.008f);
  Part p;
  char name[24];
  // Names count from one, so index 0 becomes Brow_01.
  std::snprintf(name, sizeof name, "Brow_%02d", index + 1);
  p.name = name;
  p.append(left);
  p.append(mirrored(left));
  to_head(p, 0);
  for (Vertex& v : p.v) v.wt = {bone_index("Head"), bone_index("Head"), 1.0f};
  recompute_normals(p);
  return p;
}

Part build_hair_tie() {
  // A red ribbon bow tied at the back of the head (model units, at rest).
  Part p;
  p.name = std::string(f::GUIDE_LOCKS_MESH);
  // The bow is not skinned, so no weights are set; its vertices stay in model units at the rest
  // position of the head.
  p.skinned = false;
  const Paint red{hex(0xb8463a), code::HAIR, {}, Space::BODY}, gold{hex(0xd6b15a), code::HAIR, {}, Space::BODY};
  // Only the anchor point goes through head_point. The offsets below are already in model units,
  // so to_head must not be run on this part.
  const auto back = f::head_point({0.0f, 1.62f, -0.44f});
  const Vec3 c{back.x, back.y, back.z};
  ellipsoid(p, gold, c, {0.025f, 0.025f, 0.02f}, 6, 8);
  for (float sx : {1.0f, -1.0f}) {
    ellipsoid(p, red, c + Vec3{sx * 0.045f, 0.01f, -0.005f}, {0.04f, 0.025f, 0.012f}, 6, 8);
    // Three centre points, each with its own width: the tail narrows in the middle and widens
    // again at the end.
    strip(p, red, {c + Vec3{sx * 0.01f, -0.01f, -0.01f}, c + Vec3{sx * 0.03f, -0.08f, -0.02f}, c + Vec3{sx * 0.035f, -0.14f, -0.015f}},
          {0.022f, 0.02f, 0.024f}, {0, 0, -1}, 0.004f);
  }
  return p;
}

Part build_ledger() {
  // A bound ledger centred on its origin: cover, page block and a clasp.
  Part p;
  p.name = std::string(f::GUIDE_LEDGER_MESH);
  // Not skinned either, and built around the origin, so whatever places the ledger moves it as one
  // rigid piece.
  p.skinned = false;
  box(p, {hex(0x4c5f7c), code::PROP, {}, Space::BODY}, {0, 0, 0}, {0.06f, 0.08f, 0.013f});
  // Slightly thicker than the cover and shifted towards +x, the side of the clasp, so the pages
  // show there.
  box(p, {hex(0xece4cc), code::PROP, {}, Space::BODY}, {0.004f, 0, 0}, {0.058f, 0.076f, 0.0145f});
  box(p, {hex(0xc9a24a), code::PROP, {}, Space::BODY}, {0.058f, 0, 0}, {0.006f, 0.012f, 0.016f});
  box(p, {hex(0xb8463a), code::PROP, {}, Space::BODY}, {-0.02f, 0.0f, 0.0135f}, {0.022f, 0.05f, 0.001f});
  return p;
}

}  // namespace character_content
