// Icon pictures: the shapes of item families, building kinds and page symbols.
#include "glyphs.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace icon_atlas {

namespace {

// These colours are computed by hex at program start, so nothing here may be drawn from a static
// initialiser in another source file, which might run first.
const Rgba INK = hex("2b2118");
const Rgba PAPER = hex("efe6cf");
const Rgba HANDLE = hex("8a5a36");
const Rgba IRON = hex("8d949a");
constexpr float W = 0.04f;  // ink line width

// The fill goes down first because the ink line straddles the edge: half of W covers the fill and
// half lies outside the given points.
void shape(Canvas& c, const std::vector<Pt>& pts, Rgba fill) {
  c.polygon(pts, fill);
  c.outline(pts, W, INK);
}
void blob(Canvas& c, Pt centre, float rx, float ry, Rgba fill, float angle = 0) {
  shape(c, ellipse_points(centre, rx, ry, angle), fill);
}
void stick(Canvas& c, Pt a, Pt b, float width, Rgba fill) {
  c.line(a, b, width + 2 * W, INK);
  c.line(a, b, width, fill);
}

// A colour of its own for an id without a tint: a hue from the id's bytes, muted like ink wash.
Rgba hashed(const std::string& id) {
  // An FNV-1a hash: it gives the same colour for the same id on every run, and the unsigned
  // multiplication may wrap without harm.
  std::uint32_t h = 2166136261u;
  // Reading the bytes as unsigned char keeps values above 127 from being sign-extended, which
  // would make the colour depend on the platform's char.
  for (unsigned char ch : id) h = (h ^ ch) * 16777619u;
  // Hue runs from 0 to just under 6, one unit per sector of the colour wheel, and x is the channel
  // that rises or falls within the sector. For h % 360 = 90, hue is 1.5, x is 0.5 and the sector
  // colour is {0.5, 1, 0}.
  float hue = float(h % 360) / 60.0f;
  float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  Rgba base[] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  Rgba c = base[int(hue) % 6];
  // Squeezes red and green into 0.35 to 0.8 and blue into 0.3 to 0.75, so no hashed colour comes
  // out near black or white; {0.5, 1, 0} becomes {0.575, 0.8, 0.3}.
  return {0.35f + 0.45f * c.r, 0.35f + 0.45f * c.g, 0.3f + 0.45f * c.b, 1};
}

void coin(Canvas& c, Rgba col) {
  blob(c, {0.5f, 0.5f}, 0.36f, 0.36f, col);
  c.disc({0.5f, 0.5f}, 0.25f, shade(col, 0.25f));
  // The hole is painted in paper colour, not cut out, so it stays opaque on any background.
  shape(c, rect_points(0.42f, 0.42f, 0.16f, 0.16f), PAPER);
}
void logs(Canvas& c, Rgba col) {
  for (int k = 0; k < 3; ++k) {
    // Rows are 0.2 apart for logs 0.18 high; the middle one is pushed 0.08 to the left so that the
    // stack looks uneven.
    float y = 0.3f + 0.2f * float(k), x = k == 1 ? 0.12f : 0.2f;
    shape(c, rect_points(x, y - 0.09f, 0.55f, 0.18f), shade(col, -0.1f));
    blob(c, {x + 0.58f, y}, 0.1f, 0.1f, shade(col, 0.35f));
    c.disc({x + 0.58f, y}, 0.035f, shade(col, -0.3f));
  }
}
void stones(Canvas& c, Rgba col) {
  shape(c, {{0.15f, 0.75f}, {0.2f, 0.5f}, {0.38f, 0.38f}, {0.55f, 0.5f}, {0.58f, 0.75f}}, col);
  // Painted second, so this stone stands in front of the first where they overlap.
  shape(c, {{0.45f, 0.78f}, {0.5f, 0.45f}, {0.7f, 0.3f}, {0.86f, 0.5f}, {0.85f, 0.78f}},
        shade(col, 0.2f));
}
// The rock keeps a fixed grey and only the three diamond specks take the item's colour, so ores
// differ by their specks.
void ore(Canvas& c, Rgba col) {
  stones(c, hex("8b8478"));
  for (Pt p : {Pt{0.35f, 0.6f}, Pt{0.68f, 0.52f}, Pt{0.6f, 0.7f}}) {
    shape(c, {{p.x, p.y - 0.08f}, {p.x + 0.06f, p.y}, {p.x, p.y + 0.08f}, {p.x - 0.06f, p.y}}, col);
  }
}
void ingot(Canvas& c, Rgba col) {
  shape(c, {{0.12f, 0.72f}, {0.25f, 0.42f}, {0.75f, 0.42f}, {0.88f, 0.72f}}, col);
  // The lighter top face shares its lower edge, y = 0.42, with the front face, which gives the bar
  // its depth.
  shape(c, {{0.25f, 0.42f}, {0.32f, 0.3f}, {0.68f, 0.3f}, {0.75f, 0.42f}}, shade(col, 0.3f));
}
void cloth(Canvas& c, Rgba col) {
  shape(c, rect_points(0.2f, 0.28f, 0.6f, 0.44f), col);
  for (float y : {0.4f, 0.5f, 0.6f}) c.line({0.24f, y}, {0.76f, y}, 0.02f, shade(col, -0.2f));
  blob(c, {0.8f, 0.5f}, 0.08f, 0.22f, shade(col, 0.3f));
  c.line({0.2f, 0.72f}, {0.1f, 0.86f}, 0.05f, col);
}
void sheaf(Canvas& c, Rgba col) {
  // The stalks spread from a narrow foot to a wide head: t runs from -0.18 to 0.18, which puts the
  // feet within 0.054 of the middle and the tips up to 0.396 away.
  for (int k = -3; k <= 3; ++k) {
    float t = float(k) * 0.06f;
    c.line({0.5f + t * 0.3f, 0.85f}, {0.5f + t * 2.2f, 0.32f}, 0.035f, shade(col, -0.25f));
    // The same t serves as the ear's tilt in radians, so the outer ears lean outward along their
    // stalks.
    blob(c, {0.5f + t * 2.3f, 0.24f}, 0.045f, 0.1f, col, t);
  }
  // The band comes after the loop so that it ties across all the stalks.
  shape(c, rect_points(0.38f, 0.58f, 0.24f, 0.08f), HANDLE);
}
void beans(Canvas& c, Rgba col) {
  blob(c, {0.35f, 0.4f}, 0.15f, 0.11f, col, 0.5f);
  blob(c, {0.64f, 0.45f}, 0.15f, 0.11f, shade(col, 0.15f), -0.4f);
  blob(c, {0.48f, 0.68f}, 0.15f, 0.11f, shade(col, -0.1f), 0.1f);
}
// The pouch has fixed colours and only the grains use col; draw_face relies on this to show which
// crop a seed pouch holds.
void seeds(Canvas& c, Rgba col) {
  shape(c, {{0.28f, 0.35f}, {0.72f, 0.35f}, {0.82f, 0.8f}, {0.18f, 0.8f}}, hex("d8c9a3"));
  shape(c, {{0.35f, 0.22f}, {0.65f, 0.22f}, {0.7f, 0.35f}, {0.3f, 0.35f}}, hex("c2ae82"));
  for (Pt p : {Pt{0.4f, 0.55f}, Pt{0.58f, 0.52f}, Pt{0.5f, 0.68f}, Pt{0.65f, 0.68f}}) {
    blob(c, p, 0.05f, 0.04f, col, 0.6f);
  }
}
void fish(Canvas& c, Rgba col) {
  // The tail is drawn before the body, which then covers the joint between them.
  shape(c, {{0.72f, 0.5f}, {0.9f, 0.32f}, {0.88f, 0.68f}}, shade(col, -0.15f));
  blob(c, {0.45f, 0.5f}, 0.32f, 0.16f, col);
  c.disc({0.27f, 0.46f}, 0.035f, INK);
}
// Here col is the food and not the crockery: the cup is always the same off-white, so the colour
// passed by draw_face shows as the contents.
void bowl(Canvas& c, Rgba col) {
  // Painted before the cup, which hides the lower part and leaves the food heaped above the rim at
  // y = 0.5.
  blob(c, {0.5f, 0.45f}, 0.3f, 0.16f, col);
  std::vector<Pt> cup;
  // Half an ellipse: sin(t) is never negative over this half turn and y points down, so the points
  // hang below 0.5, and closing the polygon draws the straight rim.
  for (int i = 0; i <= 16; ++i) {
    float t = 3.14159265f * float(i) / 16;
    cup.push_back({0.5f + 0.36f * std::cos(t), 0.5f + 0.3f * std::sin(t)});
  }
  shape(c, cup, hex("f2eee4"));
  c.line({0.2f, 0.62f}, {0.8f, 0.62f}, 0.03f, hex("5b7d9a"));
}
void pendant(Canvas& c, Rgba col) {
  // Both cords run to (0.5, 0.4) and are drawn first, so the stone covers the point where they
  // meet.
  c.line({0.3f, 0.12f}, {0.5f, 0.4f}, 0.03f, hex("a33a2c"));
  c.line({0.7f, 0.12f}, {0.5f, 0.4f}, 0.03f, hex("a33a2c"));
  blob(c, {0.5f, 0.62f}, 0.24f, 0.24f, col);
  c.disc({0.5f, 0.62f}, 0.08f, PAPER);
}
void sachet(Canvas& c, Rgba col) {
  shape(c, {{0.3f, 0.35f}, {0.7f, 0.35f}, {0.76f, 0.7f}, {0.5f, 0.82f}, {0.24f, 0.7f}}, col);
  c.line({0.5f, 0.35f}, {0.5f, 0.15f}, 0.03f, hex("a33a2c"));
  c.line({0.5f, 0.82f}, {0.5f, 0.95f}, 0.04f, hex("a33a2c"));
}
// A cloth shoe from the side: the upper over a layered sole, a red strap across the instep.
void shoe(Canvas& c, Rgba col) {
  shape(c, {{0.1f, 0.68f}, {0.86f, 0.68f}, {0.92f, 0.72f}, {0.88f, 0.8f}, {0.12f, 0.8f}},
        hex("5a4632"));
  // The upper: high at the heel, dipping at the opening, rounding over the toe.
  shape(c,
        {{0.12f, 0.68f}, {0.12f, 0.36f}, {0.22f, 0.34f}, {0.3f, 0.44f}, {0.42f, 0.46f},
         {0.52f, 0.4f}, {0.68f, 0.46f}, {0.82f, 0.54f}, {0.9f, 0.64f}, {0.88f, 0.68f}},
        col);
  blob(c, {0.26f, 0.4f}, 0.07f, 0.035f, hex("2f2a26"), 0.5f);
  c.line({0.5f, 0.42f}, {0.6f, 0.62f}, 0.05f, hex("a33a2c"));
  c.line({0.16f, 0.74f}, {0.86f, 0.74f}, 0.015f, PAPER);
}
void gear(Canvas& c, Rgba col) {
  std::vector<Pt> cog;
  for (int i = 0; i < 32; ++i) {
    // Points come in pairs of equal radius, two at 0.38 and then two at 0.3, which gives
    // flat-topped teeth; 32 points make 8 of them.
    float t = 6.2831853f * float(i) / 32, r = (i / 2) % 2 ? 0.3f : 0.38f;
    cog.push_back({0.5f + r * std::cos(t), 0.5f + r * std::sin(t)});
  }
  shape(c, cog, col);
  blob(c, {0.5f, 0.5f}, 0.1f, 0.1f, PAPER);
}
// Only the blade takes col; guard and grip keep fixed colours and are painted in that order, so
// the grip overlaps the guard.
void sword(Canvas& c, Rgba col) {
  shape(c, {{0.78f, 0.12f}, {0.86f, 0.14f}, {0.42f, 0.62f}, {0.36f, 0.56f}}, col);
  stick(c, {0.28f, 0.52f}, {0.48f, 0.72f}, 0.05f, hex("b08d3c"));
  stick(c, {0.38f, 0.62f}, {0.18f, 0.84f}, 0.06f, HANDLE);
}
void bow(Canvas& c, Rgba col) {
  std::vector<Pt> arc;
  for (int i = 0; i <= 12; ++i) {
    // An angle from -1.2 to 1.2 radians about (0.3, 0.5) makes the bow bulge to the right, with
    // its middle at x = 0.72 and its ends near x = 0.45.
    float t = -1.2f + 2.4f * float(i) / 12;
    arc.push_back({0.3f + 0.42f * std::cos(t), 0.5f + 0.4f * std::sin(t)});
  }
  // The arc is drawn pair by pair because outline would also join the last point to the first;
  // that gap is left for the thin string.
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) stick(c, arc[i], arc[i + 1], 0.05f, col);
  c.line(arc.front(), arc.back(), 0.02f, INK);
}
// Draws the shaft shared by pick, axe and hoe, then calls head so that the head lies over it. The
// callback runs before this returns, which is why the callers' lambdas may capture by reference.
void tool(Canvas& c, Rgba col, const std::function<void()>& head) {
  stick(c, {0.2f, 0.85f}, {0.62f, 0.3f}, 0.07f, HANDLE);
  head();
  (void)col;
}
void pick(Canvas& c, Rgba col) {
  tool(c, col, [&] {
    shape(c, {{0.25f, 0.3f}, {0.55f, 0.14f}, {0.88f, 0.4f}, {0.62f, 0.28f}, {0.3f, 0.36f}}, col);
  });
}
void axe(Canvas& c, Rgba col) {
  tool(c, col, [&] {
    shape(c, {{0.5f, 0.22f}, {0.72f, 0.1f}, {0.86f, 0.38f}, {0.7f, 0.45f}}, col);
  });
}
void hoe(Canvas& c, Rgba col) {
  tool(c, col, [&] {
    shape(c, {{0.56f, 0.22f}, {0.84f, 0.34f}, {0.8f, 0.5f}, {0.6f, 0.4f}}, col);
  });
}
// Body and spout take col, while the handle is bare ink lines, thin enough to need no fill.
void can(Canvas& c, Rgba col) {
  shape(c, {{0.3f, 0.35f}, {0.66f, 0.35f}, {0.7f, 0.8f}, {0.26f, 0.8f}}, col);
  stick(c, {0.66f, 0.6f}, {0.9f, 0.38f}, 0.05f, col);
  c.line({0.36f, 0.35f}, {0.48f, 0.16f}, 0.04f, INK);
  c.line({0.48f, 0.16f}, {0.6f, 0.35f}, 0.04f, INK);
}
void rod(Canvas& c, Rgba col) {
  stick(c, {0.15f, 0.88f}, {0.75f, 0.12f}, 0.04f, col);
  c.line({0.75f, 0.12f}, {0.82f, 0.62f}, 0.015f, INK);
  // The float is a fixed red at the end of the line, so a rod's colour changes only its pole.
  blob(c, {0.82f, 0.68f}, 0.05f, 0.07f, hex("c8413a"));
}
void hat(Canvas& c, Rgba col) {
  // The brim goes first, so the crown stands in front of its far side.
  blob(c, {0.5f, 0.62f}, 0.4f, 0.1f, shade(col, -0.1f));
  shape(c, {{0.2f, 0.6f}, {0.5f, 0.25f}, {0.8f, 0.6f}}, col);
}
void helm(Canvas& c, Rgba col) {
  std::vector<Pt> dome;
  for (int i = 0; i <= 16; ++i) {
    float t = 3.14159265f * float(i) / 16;
    // With both signs negative the arc starts at the left (0.2, 0.7), passes over the top (0.5,
    // 0.3) and ends at the right (0.8, 0.7).
    dome.push_back({0.5f - 0.3f * std::cos(t), 0.7f - 0.4f * std::sin(t)});
  }
  shape(c, dome, col);
  // This band covers the straight edge that closes the dome at y = 0.7.
  shape(c, rect_points(0.16f, 0.66f, 0.68f, 0.1f), shade(col, -0.2f));
  stick(c, {0.5f, 0.3f}, {0.5f, 0.14f}, 0.05f, hex("a33a2c"));
}
void armor(Canvas& c, Rgba col) {
  shape(c,
        {{0.3f, 0.2f},
         {0.42f, 0.26f},
         {0.58f, 0.26f},
         {0.7f, 0.2f},
         {0.84f, 0.36f},
         {0.74f, 0.46f},
         {0.72f, 0.84f},
         {0.28f, 0.84f},
         {0.26f, 0.46f},
         {0.16f, 0.36f}},
        col);
  for (float y : {0.5f, 0.62f, 0.74f}) c.line({0.3f, y}, {0.7f, y}, 0.02f, shade(col, -0.3f));
}
void pack(Canvas& c, Rgba col) {
  // The straps come before the body, which hides their lower ends at y = 0.3.
  c.line({0.36f, 0.3f}, {0.5f, 0.14f}, 0.05f, HANDLE);
  c.line({0.64f, 0.3f}, {0.5f, 0.14f}, 0.05f, HANDLE);
  shape(c, {{0.28f, 0.3f}, {0.72f, 0.3f}, {0.84f, 0.84f}, {0.16f, 0.84f}}, col);
  shape(c, rect_points(0.32f, 0.42f, 0.36f, 0.16f), shade(col, -0.15f));
}
void leaf(Canvas& c, Rgba col) {
  blob(c, {0.52f, 0.46f}, 0.34f, 0.18f, col, -0.7f);
  // The vein has to follow the blade: with y down, the angle of -0.7 above raises the right end,
  // so the line runs from lower left to upper right.
  c.line({0.26f, 0.74f}, {0.74f, 0.2f}, 0.025f, shade(col, -0.35f));
}
void fruit(Canvas& c, Rgba col) {
  blob(c, {0.5f, 0.58f}, 0.3f, 0.28f, col);
  blob(c, {0.64f, 0.26f}, 0.12f, 0.06f, hex("5d8a3c"), -0.5f);
  c.line({0.5f, 0.32f}, {0.54f, 0.2f}, 0.03f, HANDLE);
}
void egg(Canvas& c, Rgba col) { blob(c, {0.5f, 0.54f}, 0.24f, 0.32f, col); }
void meat(Canvas& c, Rgba col) {
  // The bone is drawn first so that the meat overlaps its inner end.
  stick(c, {0.62f, 0.62f}, {0.82f, 0.84f}, 0.07f, PAPER);
  blob(c, {0.42f, 0.42f}, 0.28f, 0.22f, col, 0.7f);
}
void jar(Canvas& c, Rgba col) {
  shape(c,
        {{0.4f, 0.18f},
         {0.6f, 0.18f},
         {0.6f, 0.3f},
         {0.78f, 0.45f},
         {0.72f, 0.84f},
         {0.28f, 0.84f},
         {0.22f, 0.45f},
         {0.4f, 0.3f}},
        col);
  shape(c, rect_points(0.32f, 0.5f, 0.36f, 0.18f), hex("c8413a"));
}
void bundle(Canvas& c, Rgba col) {
  for (int k = 0; k < 7; ++k) {
    float x = 0.3f + 0.066f * float(k);
    // Alternate stems are darkened, starting and ending with a dark one, so that neighbours stay
    // apart without ink lines.
    c.line({x, 0.15f}, {x + 0.02f, 0.85f}, 0.04f, k % 2 ? col : shade(col, -0.15f));
  }
  shape(c, rect_points(0.26f, 0.48f, 0.5f, 0.08f), HANDLE);
}
// Only the two rollers take col; the sheet and its writing are fixed. The rollers follow the sheet
// to cover its upper and lower edges.
void scroll(Canvas& c, Rgba col) {
  shape(c, rect_points(0.25f, 0.22f, 0.5f, 0.56f), PAPER);
  for (float y : {0.36f, 0.46f, 0.56f, 0.66f}) c.line({0.33f, y}, {0.67f, y}, 0.025f, INK);
  blob(c, {0.5f, 0.2f}, 0.3f, 0.05f, col);
  blob(c, {0.5f, 0.8f}, 0.3f, 0.05f, col);
}
// The last resort of draw_face for an item that nothing else describes: the wood is fixed and col
// appears only on the square label.
void crate(Canvas& c, Rgba col) {
  shape(c, rect_points(0.18f, 0.26f, 0.64f, 0.52f), hex("ac8056"));
  c.line({0.2f, 0.52f}, {0.8f, 0.52f}, 0.03f, INK);
  shape(c, rect_points(0.4f, 0.42f, 0.2f, 0.2f), col);
}
void sack(Canvas& c, Rgba col) {
  shape(
      c,
      {{0.36f, 0.3f}, {0.64f, 0.3f}, {0.84f, 0.6f}, {0.74f, 0.86f}, {0.26f, 0.86f}, {0.16f, 0.6f}},
      col);
  shape(c, {{0.4f, 0.14f}, {0.6f, 0.14f}, {0.56f, 0.3f}, {0.44f, 0.3f}}, shade(col, 0.2f));
  // The tie is drawn last, over the seam at y = 0.3 where neck and body meet.
  c.line({0.36f, 0.3f}, {0.64f, 0.3f}, 0.05f, hex("674738"));
}

void arrow(Canvas& c, Rgba col) {
  stick(c, {0.2f, 0.8f}, {0.72f, 0.28f}, 0.035f, HANDLE);
  shape(c, {{0.66f, 0.24f}, {0.86f, 0.14f}, {0.76f, 0.34f}}, col);
  shape(c, {{0.2f, 0.8f}, {0.14f, 0.7f}, {0.26f, 0.68f}}, PAPER);
  shape(c, {{0.2f, 0.8f}, {0.3f, 0.86f}, {0.32f, 0.74f}}, PAPER);
}
void crossbow(Canvas& c, Rgba col) {
  stick(c, {0.5f, 0.86f}, {0.5f, 0.22f}, 0.07f, HANDLE);
  std::vector<Pt> arc;
  for (int i = 0; i <= 10; ++i) {
    // Keeping to the middle 70 % of the half turn leaves the limbs shallow: the ends sit at y of
    // about 0.41 and the middle at 0.3, so the straight string runs below the arc.
    float t = 3.14159265f * (0.15f + 0.7f * float(i) / 10);
    arc.push_back({0.5f - 0.38f * std::cos(t), 0.5f - 0.2f * std::sin(t)});
  }
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) stick(c, arc[i], arc[i + 1], 0.045f, col);
  c.line(arc.front(), arc.back(), 0.02f, INK);
}
// A wooden rack with three strung bows standing in it.
void bow_rack(Canvas& c, Rgba col) {
  shape(c, rect_points(0.16f, 0.76f, 0.68f, 0.08f), HANDLE);
  shape(c, rect_points(0.16f, 0.3f, 0.68f, 0.06f), HANDLE);
  // The rails are already down at this point, so the bows stand in front of them; each bow is the
  // arc of bow() made narrower and centred near x.
  for (float x : {0.28f, 0.5f, 0.72f}) {
    std::vector<Pt> arc;
    for (int i = 0; i <= 8; ++i) {
      float t = -1.1f + 2.2f * float(i) / 8;
      arc.push_back({x - 0.04f + 0.1f * std::cos(t), 0.52f + 0.3f * std::sin(t)});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) stick(c, arc[i], arc[i + 1], 0.035f, col);
    c.line(arc.front(), arc.back(), 0.015f, INK);
  }
}
// An iron barrel on a wheeled carriage.
void cannon(Canvas& c, Rgba col) {
  stick(c, {0.18f, 0.62f}, {0.8f, 0.36f}, 0.16f, col);
  blob(c, {0.2f, 0.62f}, 0.09f, 0.09f, shade(col, -0.2f));
  // The carriage overlaps the barrel and the wheels overlap the carriage, so these steps must keep
  // their order.
  shape(c, {{0.3f, 0.62f}, {0.66f, 0.5f}, {0.7f, 0.72f}, {0.34f, 0.78f}}, HANDLE);
  blob(c, {0.38f, 0.78f}, 0.1f, 0.1f, INK);
  blob(c, {0.64f, 0.76f}, 0.1f, 0.1f, INK);
}
void scythe(Canvas& c, Rgba col) {
  stick(c, {0.3f, 0.88f}, {0.58f, 0.14f}, 0.05f, HANDLE);
  shape(c, {{0.58f, 0.14f}, {0.86f, 0.22f}, {0.92f, 0.4f}, {0.8f, 0.28f}, {0.56f, 0.24f}}, col);
}
void long_veg(Canvas& c, Rgba col) {
  blob(c, {0.5f, 0.55f}, 0.34f, 0.13f, col, -0.6f);
  blob(c, {0.76f, 0.24f}, 0.07f, 0.05f, hex("5d7a3a"), -0.6f);
}
void root(Canvas& c, Rgba col) {
  // As in sheaf, t is both the sideways shift and the tilt, so the three leaves fan outward from
  // the middle.
  for (float t : {-0.35f, 0.0f, 0.35f})
    blob(c, {0.5f + t * 0.4f, 0.25f}, 0.06f, 0.16f, hex("6fa34a"), t);
  shape(c, {{0.32f, 0.42f}, {0.68f, 0.42f}, {0.52f, 0.9f}}, col);
}
void head_veg(Canvas& c, Rgba col) {
  blob(c, {0.5f, 0.55f}, 0.33f, 0.3f, shade(col, -0.1f));
  blob(c, {0.5f, 0.5f}, 0.2f, 0.18f, shade(col, 0.3f));
}

// A beast's tooth: a broad root curving to a point, the root darker.
void fang(Canvas& c, Rgba col) {
  std::vector<Pt> tooth;
  for (int i = 0; i <= 12; ++i) {  // the outer curve, root to tip
    float t = float(i) / 12;
    tooth.push_back({0.22f + 0.5f * t, 0.24f + 0.6f * t * t});
  }
  // Starts at 11 because both curves reach the same tip, (0.72, 0.84), at i = 12. Walking back
  // from there keeps the points in order round the tooth, so the fill does not cross itself.
  for (int i = 11; i >= 0; --i) {  // the inner curve, back to the root
    float t = float(i) / 12;
    tooth.push_back({0.58f + 0.14f * t, 0.22f + 0.62f * t * t * t});
  }
  shape(c, tooth, col);
  shape(c, {{0.2f, 0.14f}, {0.6f, 0.12f}, {0.59f, 0.26f}, {0.22f, 0.28f}}, shade(col, -0.35f));
  c.line({0.34f, 0.36f}, {0.52f, 0.58f}, 0.03f, shade(col, 0.5f));  // the shine
}
// A tuft of stiff hairs tied near its foot, dark at the tips.
void bristle(Canvas& c, Rgba col) {
  for (int k = -4; k <= 4; ++k) {
    float t = float(k) / 4;
    // Feet lie within 0.05 of the middle and tips within 0.3; the squared term drops the outermost
    // tips by 0.06, which rounds off the top of the tuft.
    const Pt foot{0.5f + 0.05f * t, 0.82f}, tip{0.5f + 0.3f * t, 0.16f + 0.06f * t * t};
    // An ink edge of 0.01 on each side replaces stick's 0.04, which would swallow hairs this thin.
    c.line(foot, tip, 0.05f, INK);
    // For negative odd k the remainder is -1, which still counts as true, so the shades alternate
    // evenly across the middle.
    c.line(foot, tip, 0.03f, k % 2 ? col : shade(col, 0.25f));
    c.disc(tip, 0.022f, shade(col, -0.45f));
  }
  shape(c, rect_points(0.4f, 0.64f, 0.2f, 0.08f), HANDLE);
}
// A shed antler: a bent beam with three tines.
void antler(Canvas& c, Rgba col) {
  const Pt beam[] = {{0.28f, 0.86f}, {0.36f, 0.6f}, {0.5f, 0.4f}, {0.72f, 0.18f}};
  // The bound 4 is the number of points in beam and must change together with it.
  for (int i = 0; i + 1 < 4; ++i) stick(c, beam[i], beam[i + 1], 0.07f, col);
  stick(c, {0.36f, 0.6f}, {0.16f, 0.44f}, 0.05f, col);
  stick(c, {0.5f, 0.4f}, {0.4f, 0.16f}, 0.05f, col);
  // This tine starts at (0.6, 0.3), a point on the last stretch of the beam, whereas the other two
  // grow from its bends.
  stick(c, {0.6f, 0.3f}, {0.84f, 0.4f}, 0.045f, col);
  blob(c, {0.28f, 0.86f}, 0.07f, 0.05f, shade(col, -0.3f));
}

// One row ties a word to a picture and a default colour. Several rows may share a picture, as the
// coin and copper rows do.
struct Glyph {
  const char* keyword;
  // Also serves as the identity of the picture: draw_face compares these pointers to see whether
  // two rows look alike.
  void (*draw)(Canvas&, Rgba);
  const char* colour;  // used when the item has no tint
};

// Checked in order against the words of the id ("iron_pick": "iron", "pick"), then of the family:
// the first keyword that equals a word (or the word without a plural "s") wins.
const Glyph GLYPHS[] = {
    {"rack", bow_rack, "8a5a36"},     {"cannon", cannon, "5a5f63"},
    {"ore", ore, "c98a4b"},           {"copper", coin, "b78f45"},
    {"coin", coin, "b78f45"},         {"pick", pick, "8d949a"},
    {"axe", axe, "8d949a"},           {"hoe", hoe, "8d949a"},
    {"sword", sword, "c9d0d6"},       {"blade", sword, "c9d0d6"},
    {"bowl", bowl, "f2eee4"},         {"bow", bow, "8a5a36"},
    {"watering", can, "6f8fa6"},      {"rod", rod, "8a6a3c"},
    {"crossbow", crossbow, "8a5a36"}, {"arrow", arrow, "8d949a"},
    {"scythe", scythe, "8d949a"},     {"helm", helm, "8d949a"},
    {"cap", hat, "c2a676"},           {"hat", hat, "c2a676"},
    {"armor", armor, "7c6a58"},       {"pack", pack, "a8845a"},
    {"bag", pack, "a8845a"},          {"seed", seeds, "6b8e3a"},
    {"sachet", sachet, "b04a5a"},     {"jade", pendant, "6fae8a"},
    {"pendant", pendant, "6fae8a"},   {"gear", gear, "8d949a"},
    {"shoe", shoe, "4f6f8a"},
    {"charcoal", stones, "3a3531"},   {"iron", ingot, "8d949a"},
    {"bronze", ingot, "a07a3c"},      {"ingot", ingot, "b0b6ba"},
    {"steel", ingot, "b0b6ba"},       {"wood", logs, "9b6b43"},
    {"log", logs, "9b6b43"},          {"timber", logs, "9b6b43"},
    {"bamboo", bundle, "7fa35a"},     {"straw", bundle, "d8bf72"},
    {"hay", bundle, "c9b36a"},        {"rock", stones, "9c978c"},
    {"stone", stones, "9c978c"},      {"clay", stones, "b36d4a"},
    {"cloth", cloth, "c7b8a0"},       {"wool", cloth, "e8e0cf"},
    {"silk", cloth, "d9a3a8"},        {"fish", fish, "7c9bb0"},
    {"shrimp", fish, "e08a6a"},       {"crab", fish, "d0643f"},
    {"egg", egg, "f0e4c8"},           {"meat", meat, "b5564a"},
    {"pork", meat, "c96b5e"},         {"soybean", beans, "c9b24e"},
    {"bean", beans, "c9b24e"},        {"grain", sheaf, "d2b35a"},
    {"wheat", sheaf, "d9b860"},       {"millet", sheaf, "e0c36a"},
    {"paddy", sheaf, "c9b15a"},       {"rice", sheaf, "e8e2cf"},
    {"tea", leaf, "6f9a4a"},          {"herb", leaf, "5d8a3c"},
    {"leaf", leaf, "6f9a4a"},         {"cucumber", long_veg, "5f9a3c"},
    {"eggplant", long_veg, "6e3d7a"}, {"radish", root, "efe9e0"},
    {"cabbage", head_veg, "9cc76a"},  {"spinach", leaf, "4f8a3a"},
    {"mustard", leaf, "7aa34a"},      {"greens", leaf, "6f9a4a"},
    {"vegetable", leaf, "6fa34a"},    {"bun", egg, "f2ead8"},
    {"porridge", bowl, "efe0b0"},     {"stew", bowl, "b07a4a"},
    {"fruit", fruit, "d9643a"},       {"peach", fruit, "f0a08a"},
    {"melon", fruit, "7fb05a"},       {"wine", jar, "8a5a3c"},
    {"oil", jar, "c9a24a"},           {"vinegar", jar, "6a4a3a"},
    {"sauce", jar, "5a3a2a"},         {"salt", egg, "f4f1ea"},
    {"paper", scroll, "c8413a"},      {"book", scroll, "5b7d9a"},
    {"ration", bowl, "e0c890"},       {"meal", bowl, "d9a35a"},
    {"noodle", bowl, "efe0b0"},       {"soup", bowl, "c98a4b"},
    {"cake", bowl, "e8c078"},         {"fang", fang, "efe6cf"},
    {"bristle", bristle, "c9773a"},   {"antler", antler, "b99a6e"},
};

std::vector<std::string> words(const std::string& text) {
  // Starts with one empty word, so the result is never empty and draw_face may read element 0 even
  // for an empty id. Doubled separators give empty words, which match no keyword.
  std::vector<std::string> out(1);
  for (char ch : text) {
    if (ch == '_' || ch == ' ') {
      out.emplace_back();
    } else {
      out.back() += ch;
    }
  }
  return out;
}

// Compares whole words, so "crossbow" does not match "bow". Only a single final "s" is dropped:
// "logs" finds "log", but "radishes" does not find "radish".
bool matches(const std::string& word, const char* keyword) {
  if (word == keyword) return true;
  return word.size() > 1 && word.back() == 's' && word.substr(0, word.size() - 1) == keyword;
}

// The table is the outer loop, so the order of its rows decides and not the order of the words:
// "iron_ore" finds "ore", which stands above "iron". A specific word must therefore stay above the
// material it is combined with.
const Glyph* find_glyph(const std::vector<std::string>& parts, const Glyph* skip = nullptr) {
  for (const Glyph& g : GLYPHS) {
    // Compared by address, so just this one row is passed over; another row with the same picture
    // can still be found.
    if (&g == skip) continue;
    for (const std::string& word : parts) {
      if (matches(word, g.keyword)) return &g;
    }
  }
  return nullptr;
}

// The glyph's colour, shifted a little toward a hue of the id's own, so that untinted items of
// one family ("carp", "eel") tell apart.
Rgba own(const std::string& id, const Glyph* g) {
  // Expects a row, not null. The mix below is 70 % family colour and 30 % hashed colour: 0.5 and
  // 0.8 give 0.59.
  Rgba a = hex(g->colour), b = hashed(id);
  const float t = 0.3f;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Meals and seeds look like their family (a bowl, a seed pouch), coloured by what they hold;
// every other item looks like the first keyword of its id, else of its family, in its tint.
void draw_face(Canvas& c, const ItemFace& item) {
  const std::vector<std::string> id_words = words(item.id), family_words = words(item.family);
  // The first word is tested as well, so an id such as "seed_cabbage" gets the pouch whatever its
  // family says. The tint is not used in this branch.
  if (item.family == "meal" || item.family == "seed" || words(item.id)[0] == "seed") {
    // Used below without a null check, which holds because the table has rows for both "meal" and
    // "seed"; removing or renaming either would break this.
    const Glyph* family =
        find_glyph(item.family == "meal" ? family_words : std::vector<std::string>{"seed"});
    // The family's row is skipped so that the word "seed" in the id does not count as the filling.
    // "seed_cabbage" then finds the cabbage row and lends its green to the grains.
    const Glyph* filling = find_glyph(id_words, family);
    // A filling with the family's own picture says nothing about the contents: the meal
    // "noodle_soup" finds the noodle row, also a bowl, and so keeps the meal colour.
    if (filling && filling->draw == family->draw) filling = nullptr;  // "seed_wild": no crop word
    return family->draw(c, hex(filling ? filling->colour : family->colour));
  }
  // All the words of the id are tried before any word of the family. "carp" in family "fish" has
  // no row of its own, so it falls through to the fish.
  for (const auto* parts : {&id_words, &family_words}) {
    if (const Glyph* g = find_glyph(*parts)) return g->draw(c, hex(item.tint, own(item.id, g)));
  }
  // No keyword fits, so without a valid tint the colour is purely the hashed one. The tests below
  // run from the most telling property to the least, and an unknown or empty package ends as a
  // crate.
  Rgba col = hex(item.tint, hashed(item.id));
  if (item.food) return bowl(c, col);
  if (item.tool_tier > 0) return pick(c, col);
  if (item.package == "sack") return sack(c, col);
  if (item.package == "timber") return logs(c, col);
  if (item.package == "bale") return bundle(c, col);
  crate(c, col);
}

}  // namespace

// Paints over what is already on the canvas, in its current view, and leaves that view unchanged.
void draw_item(Canvas& canvas, const ItemFace& item) { draw_face(canvas, item); }

void draw_building(Canvas& c, const BuildingFace& b) {
  // The hash covers sector and id together, so two buildings of one sector can still have
  // different roofs.
  const Rgba roof = hashed(b.sector.empty() ? b.id : b.sector + b.id);
  const std::string& id = b.id;
  // Searches for a piece of text anywhere in the id, unlike the whole-word matching for items. The
  // first test that fits returns, so order matters: "stone_bridge" is drawn as a bridge, and
  // "stone_wall" as stone, not wall. These early returns also leave out the product badge.
  auto has = [&](const char* word) { return id.find(word) != std::string::npos; };
  if (has("road") || has("path")) {
    shape(c, {{0.1f, 0.8f}, {0.4f, 0.2f}, {0.6f, 0.2f}, {0.9f, 0.8f}}, hex("c9b48a"));
    for (float y : {0.35f, 0.5f, 0.65f}) c.line({0.5f, y}, {0.5f, y + 0.07f}, 0.03f, PAPER);
    return;
  }
  if (has("bridge") || has("arch")) {
    shape(c, rect_points(0.1f, 0.42f, 0.8f, 0.12f), hex("ac8056"));
    blob(c, {0.5f, 0.78f}, 0.26f, 0.14f, hex("7fa8c0"));
    return;
  }
  if (has("stone")) {
    shape(c, {{0.1f, 0.8f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.9f, 0.8f}}, hex("a49d88"));
    c.line({0.2f, 0.55f}, {0.8f, 0.55f}, 0.025f, INK);
    c.line({0.5f, 0.3f}, {0.5f, 0.8f}, 0.025f, INK);
    return;
  }
  if (has("wall")) {
    shape(c, rect_points(0.12f, 0.3f, 0.76f, 0.44f), hex("a49d88"));
    for (float y : {0.45f, 0.6f}) c.line({0.12f, y}, {0.88f, y}, 0.025f, INK);
    return;
  }
  // The shortened "irrigat" catches both "irrigation" and "irrigated".
  if (has("ditch") || has("channel") || has("canal") || has("irrigat")) {
    shape(c, rect_points(0.12f, 0.3f, 0.76f, 0.4f), hex("8a7a5a"));
    shape(c, rect_points(0.12f, 0.42f, 0.76f, 0.16f), hex("7fa8c0"));
    return;
  }
  if (has("earth") || has("fill")) {
    shape(c, {{0.1f, 0.75f}, {0.3f, 0.4f}, {0.5f, 0.3f}, {0.7f, 0.4f}, {0.9f, 0.75f}},
          hex("9a6e48"));
    return;
  }
  if (has("farm") || has("field")) {
    shape(c, {{0.1f, 0.8f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.9f, 0.8f}}, hex("8a6a44"));
    for (int k = 0; k < 4; ++k) {
      float x = 0.32f + 0.12f * float(k);
      // The rows spread toward the viewer to suit the sloping field: the tops are at 0.32, 0.44,
      // 0.56 and 0.68, the feet at 0.20, 0.38, 0.56 and 0.74.
      c.line({x - 0.06f * float(2 - k), 0.76f}, {x, 0.36f}, 0.04f, hex("7fae4a"));
    }
    return;
  }
  // A house: plaster walls, a curved tiled roof coloured by its trade, a door.
  shape(c, rect_points(0.2f, 0.45f, 0.6f, 0.38f), hex("e6e1cf"));
  // Drawn after the walls so that the eaves, which reach down to 0.5, hide the wall tops at 0.45.
  shape(c, {{0.08f, 0.5f}, {0.24f, 0.3f}, {0.5f, 0.16f}, {0.76f, 0.3f}, {0.92f, 0.5f}}, roof);
  shape(c, rect_points(0.42f, 0.6f, 0.16f, 0.23f), hex("674738"));
  if (b.has_product) {
    // The larger ink disc under the paper one leaves a ring 0.03 wide around the badge.
    c.disc({0.76f, 0.74f}, 0.2f, INK);
    c.disc({0.76f, 0.74f}, 0.17f, PAPER);
    // The square is centred on the badge: 0.6 + 0.16 = 0.76 and 0.58 + 0.16 = 0.74. Line widths
    // shrink with the view, so ink of 0.04 becomes about 0.013.
    Canvas::View outer = c.push_view(0.6f, 0.58f, 0.32f);
    draw_face(c, b.product);
    // Without this, whatever the caller draws next would land inside the badge.
    c.restore_view(outer);
  }
}

// Ids are compared exactly, and any other id, an empty one included, falls to the last branch.
void draw_nav(Canvas& c, const std::string& nav_id) {
  if (nav_id == "build") {
    stick(c, {0.25f, 0.85f}, {0.62f, 0.4f}, 0.08f, HANDLE);
    shape(c, {{0.48f, 0.2f}, {0.7f, 0.12f}, {0.9f, 0.36f}, {0.72f, 0.5f}}, IRON);
  } else if (nav_id == "quest") {
    scroll(c, hex("a33a2c"));
  } else if (nav_id == "people") {
    blob(c, {0.36f, 0.36f}, 0.12f, 0.12f, hex("e0b48a"));
    blob(c, {0.66f, 0.4f}, 0.11f, 0.11f, hex("e0b48a"));
    shape(c, {{0.16f, 0.84f}, {0.22f, 0.55f}, {0.5f, 0.55f}, {0.56f, 0.84f}}, hex("5b7d9a"));
    // The second figure is painted after the first and overlaps its shoulder.
    shape(c, {{0.48f, 0.84f}, {0.54f, 0.58f}, {0.8f, 0.58f}, {0.86f, 0.84f}}, hex("a33a2c"));
  } else if (nav_id == "news") {
    shape(c, rect_points(0.2f, 0.18f, 0.6f, 0.66f), PAPER);
    shape(c, rect_points(0.28f, 0.26f, 0.44f, 0.14f), hex("a33a2c"));
    for (float y : {0.5f, 0.6f, 0.7f}) c.line({0.28f, y}, {0.72f, y}, 0.025f, INK);
  } else {
    // A plain diamond whose hue comes from the id, so a page without a picture of its own still
    // gets a repeatable symbol.
    shape(c, {{0.5f, 0.15f}, {0.85f, 0.5f}, {0.5f, 0.85f}, {0.15f, 0.5f}}, hashed(nav_id));
  }
}

}  // namespace icon_atlas
