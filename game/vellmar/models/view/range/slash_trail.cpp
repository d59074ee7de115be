// The shape of a melee swing and the meshes and paint that show it.
#include "game/vellmar/models/view/range/slash_trail.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar {
namespace {

// Computes the outline of a melee cut, tests floor offsets against it and builds the meshes that
// show it. The step, the dash flag and the weapon pick one shape; its half angle, sweep sign and
// edge radius feed both the hit tests and the arcs, so a change to them moves both. A swing turns
// the facing once, builds its strips and puts each in the world with a paint of its own, whose age
// then runs until the node is freed. One piece of state is shared: the shader program and the
// paints still waiting for it, which resolve() fills in once a renderer exists.
constexpr double PI = std::numbers::pi;

double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Clamped, so x outside a..b gives exactly 0 or 1; a and b must differ. With 0.12 and 0.78, x =
// 0.45 gives t = 0.5 and the result 0.5.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}
// The swell of the sweep: 0 at both ends, 1 in the middle.
double bulge(double u) { return std::pow(std::max(0.0, std::sin(PI * u)), 1.25); }

// Keeps the length of v. A positive angle turns +x toward +y: (1, 0) by PI / 2 becomes (0, 1).
MapPoint turned(MapPoint v, double a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Positive when b lies on the side of a that turned() reaches with a positive angle. The signed
// angle in reaches() depends on the two agreeing.
double cross(MapPoint a, MapPoint b) { return a.x * b.y - a.y * b.x; }
double dot(MapPoint a, MapPoint b) { return a.x * b.x + a.y * b.y; }

// The squared distance from c to the segment a-b.
double segment_distance2(MapPoint a, MapPoint b, MapPoint c) {
  const MapPoint ab{b.x - a.x, b.y - a.y};
  // A segment of no length has no direction to project on, so t stays 0 and the distance is taken
  // to a itself, without a division by zero.
  const double len2 = dot(ab, ab);
  const double t =
      len2 > 1e-12 ? std::clamp(dot({c.x - a.x, c.y - a.y}, ab) / len2, 0.0, 1.0) : 0.0;
  const MapPoint q{a.x + ab.x * t - c.x, a.y + ab.y * t - c.y};
  return dot(q, q);
}

// The effect shapes: the four tabled ones and "any other step".
enum class Shape { STEP1, STEP2, FINISHER, DASH, OTHER };
// The dash wins over the step: step 3 with dash set is DASH, not FINISHER.
Shape shape_of(int step, bool dash) {
  if (dash) return Shape::DASH;
  switch (step) {
    case 1: return Shape::STEP1;
    case 2: return Shape::STEP2;
    case 3: return Shape::FINISHER;
    default: return Shape::OTHER;
  }
}

// The edge point at sweep fraction u of the shape facing d.
MapPoint edge_point(double u, MapPoint d, int step, bool dash, std::string_view item) {
  // Maps u = 0..1 to the angles -s..s, mirrored by the sweep sign. Step 1 has s = 1.04 and sign
  // -1, so it starts at +1.04 radians from d and ends at -1.04. d must be a unit vector, or the
  // radius is scaled with it.
  const double s = Slash::half_angle(step, dash), g = Slash::sweep_sign(step, dash);
  const MapPoint dir = turned(d, (-s + 2.0 * s * u) * g);
  const double r = Slash::edge_radius(u, step, dash, item);
  return {dir.x * r, dir.y * r};
}

// The paints waiting for a program, and the program of the renderer last resolved.
struct Program {
  // Compared by address only, to notice that another renderer is resolving.
  engine::Renderer* renderer = nullptr;
  engine::ShaderId id = 0;
  // Weak, so that a paint whose effect has already faded is not kept alive by the wait.
  std::vector<std::weak_ptr<engine::Material>> waiting;
};
// One instance for the whole process, made at the first call and shared by material() and
// resolve().
Program& program() {
  static Program p;
  return p;
}

// Expects the points in pairs, inner then outer, column after column, with one uv for each point.
// 49 columns are 98 points and give 48 quads, or 288 indices.
engine::MeshData strip(std::vector<engine::Vec3> points, std::vector<engine::Vec2> uvs) {
  engine::MeshData d;
  const std::size_t columns = points.size() / 2;
  // Written as i + 1 < columns because columns is unsigned: columns - 1 would wrap round for an
  // empty strip.
  for (std::size_t i = 0; i + 1 < columns; ++i) {
    // Two triangles per pair of columns; both faces are drawn.
    const std::size_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, e = 2 * i + 3;
    for (std::size_t k : {a, b, c, c, b, e}) d.indices.push_back(std::uint32_t(k));
  }
  // From here on the sizes must come from d.positions, since points has been moved away.
  d.positions = std::move(points);
  d.uvs = std::move(uvs);
  d.normals.assign(d.positions.size(), {0.0f, 1.0f, 0.0f});
  d.colors.assign(d.positions.size(), engine::WHITE);
  engine::MeshSurface all;
  // One surface spans all the indices; place() relies on it when it sets the paint on surfaces[0].
  all.count = std::uint32_t(d.indices.size());
  d.surfaces.push_back(std::move(all));
  return d;
}

// Puts the mesh under the parent at the origin, squashed, painted and fading.
engine::NodeId place(engine::World& world, engine::NodeId parent, engine::Vec3 origin,
                     engine::MeshData data, const char* name, int style, double life) {
  auto paint = Slash::material(style);
  data.surfaces[0].material = paint;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = parent;
  n.mesh = engine::Mesh::make(std::move(data));
  // The scaling applies before the translation, so the mesh is squashed about its own floor level
  // and the height of the origin stays as given.
  n.transform = engine::multiply(engine::translation(origin),
                                 engine::scaling({1.0f, Slash::VERTICAL_SCALE, 1.0f}));
  const engine::NodeId id = world.add(std::move(n));
  // Must follow add(), because fade() looks the node up by its id.
  Slash::fade(world, id, paint, life);
  return id;
}

}  // namespace

int Slash::style_for(std::string_view item) {
  if (item == "steel_blade") return 1;
  if (item == "bronze_blade") return 2;
  return 0;
}

double Slash::reach_scale(std::string_view item) {
  if (item == "sword") return 0.94;
  if (item == "bronze_blade") return 1.06;
  if (item == "steel_blade") return 1.14;
  return 1.0;
}

// Half the opening in radians: step 2 covers 2.72 in all, about 156 degrees, and the finisher
// 1.36, about 78. Each value stays below PI, so the angle from atan2 in reaches() can be compared
// with it directly.
double Slash::half_angle(int step, bool dash) {
  switch (shape_of(step, dash)) {
    case Shape::STEP2: return 1.36;
    case Shape::FINISHER: return 0.68;
    case Shape::DASH: return 0.88;
    default: return 1.04;
  }
}

// Step 2 sweeps the opposite way to the other shapes, so its u = 0 lies at the negative angle.
double Slash::sweep_sign(int step, bool dash) {
  return shape_of(step, dash) == Shape::STEP2 ? 1.0 : -1.0;
}

// Most edges grow along the sweep as well as swelling in the middle. Step 1 without a weapon
// factor runs from 1.06 through 1.06 + 0.18 + 0.12 = 1.36 at u = 0.5 to 1.42 at the end.
double Slash::edge_radius(double u, int step, bool dash, std::string_view item) {
  u = std::clamp(u, 0.0, 1.0);
  double r = 0.0;
  switch (shape_of(step, dash)) {
    case Shape::STEP2: r = 1.24 + 0.28 * u + 0.08 * bulge(u); break;
    case Shape::FINISHER:
      // The max keeps a sine rounded below zero out of pow, which gives NaN for a negative base
      // with a fractional exponent.
      r = 1.22 + 0.7 * std::pow(std::max(0.0, std::sin(PI * u)), 1.65);
      break;
    case Shape::DASH: r = 1.14 + 0.14 * u + 0.57 * bulge(u); break;
    default: r = 1.06 + 0.36 * u + 0.12 * bulge(u); break;
  }
  return r * reach_scale(item);
}

double Slash::impact_roll(int step, bool dash) {
  switch (shape_of(step, dash)) {
    case Shape::STEP1: return 0.58;
    case Shape::STEP2: return 0.08;
    case Shape::FINISHER: return 1.52;
    case Shape::DASH: return -0.62;
    default: return 0.45;
  }
}

MapPoint Slash::effective_face(MapPoint face, double lean) {
  // This is the squared length, so the limit of 0.0001 catches faces shorter than 0.01 before they
  // are divided by their length.
  const double l2 = face.x * face.x + face.y * face.y;
  const MapPoint d = l2 <= 0.0001 ? MapPoint{0.0, -1.0}
                                  : MapPoint{face.x / std::sqrt(l2), face.y / std::sqrt(l2)};
  return turned(d, std::clamp(lean, -1.0, 1.0) * LEAN_TURN);
}

bool Slash::reaches(MapPoint offset, MapPoint face, int step, bool dash, std::string_view item,
                    double lean) {
  const double distance = std::hypot(offset.x, offset.y);
  // A target on the swinger's own spot has no direction, so it counts as hit before an angle is
  // taken.
  if (distance <= 0.0001) return true;
  const MapPoint d = effective_face(face, lean);
  const double s = half_angle(step, dash), g = sweep_sign(step, dash);
  // The signed angle from d to the offset, multiplied by the sweep sign so that it grows along the
  // sweep. This undoes edge_point(): (a + s) / (2 s) is the u at which the edge passes the
  // offset's direction. Straight ahead a is 0 and u is 0.5.
  const double a = std::atan2(cross(d, offset), dot(d, offset)) * g;
  if (std::abs(a) > s) return false;
  // A hair of slack, so a point exactly on the edge (1.36 ahead of step 1) counts as reached
  // whatever the rounding of the edge's sum.
  return distance <= edge_radius((a + s) / (2.0 * s), step, dash, item) + 1e-9;
}

bool Slash::touches_body(MapPoint offset, double radius, MapPoint face, int step, bool dash,
                         std::string_view item, double lean) {
  // Covers a centre inside the shape. The outline test below would miss a small body well inside
  // the cut, touching no border.
  if (reaches(offset, face, step, dash, item, lean)) return true;
  if (std::hypot(offset.x, offset.y) > MAX_REACH + radius) return false;
  const MapPoint d = effective_face(face, lean);
  const double r2 = radius * radius;
  // The outline as a closed fan: the swinger, the edge at u = 0 .. 1 in 48ths, the swinger.
  MapPoint last{0.0, 0.0};
  for (int i = 0; i <= 48; ++i) {
    // The first segment runs from the swinger to u = 0, 48 follow the edge, and the one after the
    // loop closes the fan: 50 in all.
    const MapPoint p = edge_point(double(i) / 48.0, d, step, dash, item);
    if (segment_distance2(last, p, offset) <= r2) return true;
    last = p;
  }
  return segment_distance2(last, {0.0, 0.0}, offset) <= r2;
}

engine::MeshData Slash::arc_mesh(MapPoint d, int step, bool dash, std::string_view item,
                                 bool ground) {
  // 1. Cuts along the camera's view across the floor get a little more arch.
  const double c = std::abs((d.x + d.y) / std::sqrt(2.0));
  // For a unit d, c is 1 along the floor's (1, 1) diagonal and 0 across it. Facing (1, 0) gives c
  // = 0.707 and a boost of about 1.127.
  const double boost = lerp(1.0, 1.18, c);
  // 2.
  const double k = reach_scale(item);
  // Heights at the start and the end of the sweep, before the vertical squash. These defaults
  // stand for steps outside 1 to 3 and for a finisher without `ground`, and their width does not
  // grow with the weapon.
  double base = 0.22, end = 0.82, arch = 0.08, width = 0.48, lift = 0.1;
  const Shape shape = shape_of(step, dash);
  if (shape == Shape::DASH) {
    // The dash cut falls from 0.82 to 0.2, where step 1 rises from 0.22 to 0.8.
    base = 0.82, end = 0.2, arch = 0.11 * boost, width = 0.56 * k, lift = 0.14;
  } else if (shape == Shape::STEP1) {
    base = 0.22, end = 0.8, arch = 0.09 * boost, width = 0.48 * k, lift = 0.12;
  } else if (shape == Shape::STEP2) {
    base = 0.44, end = 0.56, arch = 0.04, width = 0.56 * k, lift = 0.06;
  } else if (shape == Shape::FINISHER && ground) {
    base = 0.24, end = 0.2, arch = 0.06, width = 0.62 * k, lift = 0.08;
  }
  // 3.
  const double s = half_angle(step, dash), g = sweep_sign(step, dash);
  std::vector<engine::Vec3> points;
  std::vector<engine::Vec2> uvs;
  for (int i = 0; i < COLUMNS; ++i) {
    const double u = double(i) / double(COLUMNS - 1);
    // The same angle formula as edge_point(), so the outer rim follows the edge the hit tests use.
    const MapPoint dir = turned(d, (-s + 2.0 * s * u) * g);
    // Zero at both ends, where the inner and outer rims meet and the ribbon tapers to a point.
    const double swell = std::pow(std::max(0.0, std::sin(PI * u)), 0.62);
    const double outer = edge_radius(u, step, dash, item);
    const double height = lerp(base, end, u) + arch * std::sin(PI * u);
    for (int e = 0; e <= 1; ++e) {
      // e = 1 is the outer rim, e = 0 the inner one, drawn in by the width. In the middle of step
      // 1 at weapon factor 1 these are 1.36 and 1.36 - 0.48 = 0.88.
      const double radius = std::max(0.16, outer - (1 - e) * width * swell);
      // Banks the ribbon: the outer rim rises by 0.65 of the lift and the inner one sinks by 0.35
      // of it.
      const double y = height + lift * swell * (e - 0.35);
      points.push_back({float(dir.x * radius), float(y), float(dir.y * radius)});
      uvs.push_back({float(u), float(e)});
    }
  }
  return strip(std::move(points), std::move(uvs));
}

engine::MeshData Slash::cleave_mesh(MapPoint d, std::string_view item, double lean) {
  // 1.
  const double k = reach_scale(item);
  // The finisher's reach straight ahead, so the cleave comes down at the distance reaches() allows
  // there.
  const double peak = edge_radius(0.5, 3, false, item);
  const MapPoint side{-d.y, d.x};
  // 2. The blade banks toward the camera's right.
  const double bank = (side.x - side.y) / std::sqrt(2.0) >= 0.0 ? 1.0 : -1.0;
  const double tilt = (0.28 + 0.1 * std::clamp(lean, -1.0, 1.0)) * bank * k;
  const double widest = 0.72 * k;
  const engine::Vec3 pivot{float(d.x * 0.16), 0.42f, float(d.y * 0.16)};
  // 3.
  std::vector<engine::Vec3> points;
  std::vector<engine::Vec2> uvs;
  for (int i = 0; i < COLUMNS; ++i) {
    const double u = double(i) / double(COLUMNS - 1);
    // The blade's angle from the vertical: almost upright at first, level and pointing forward at
    // the end. At weapon factor 1 the outer rim goes from a height of about 1.57 down to 0.42,
    // while its forward reach grows from about 0.13 to 1.92.
    const double phi = lerp(0.09, PI / 2.0, u);
    const double swell = std::pow(std::max(0.0, std::sin(PI * u)), 0.58);
    const double reach = lerp(0.76, 1.0, smoothstep(0.12, 0.78, u)) * peak;
    const double forward = std::sin(phi) * reach;
    const double up = 0.42 + std::cos(phi) * 0.6 * peak;
    // Zero at both ends, so the stroke starts and lands in the plane of the facing and bows
    // sideways only between.
    const double lateral = std::sin(PI * u) * tilt;
    const engine::Vec3 outer{float(d.x * forward + side.x * lateral), float(std::max(0.1, up)),
                             float(d.y * forward + side.y * lateral)};
    const engine::Vec3 out = outer - pivot;
    const double r = std::max(0.25, double(engine::length(out)));
    const engine::Vec3 n = engine::length(out) > 1e-6 ? out * (1.0f / engine::length(out))
                                                      : engine::Vec3{0.0f, 1.0f, 0.0f};
    // The inner rim is the outer one pulled toward the pivot by at most 0.68 of r, which keeps a
    // wide blade from folding through the pivot.
    engine::Vec3 inner = outer - n * float(std::min(widest * swell, 0.68 * r));
    inner.y = std::max(inner.y, 0.08f);
    // Inner before outer, the pair order strip() expects.
    points.push_back(inner);
    uvs.push_back({float(u), 0.0f});
    points.push_back(outer);
    uvs.push_back({float(u), 1.0f});
  }
  return strip(std::move(points), std::move(uvs));
}

int Slash::swing(engine::World& world, engine::NodeId parent, engine::Vec3 origin, MapPoint face,
                 int step, int style, bool dash, std::string_view item, double lean) {
  const MapPoint d = effective_face(face, lean);
  // Checked before the step, so a dash strike on step 3 shows one arc and no cleave.
  if (dash) {
    place(world, parent, origin, arc_mesh(d, step, true, item), TRAIL_NAME, style, 0.25);
    return 1;
  }
  if (step == 3) {
    place(world, parent, origin, cleave_mesh(d, item, lean), CLEAVE_NAME, style, 0.32);
    place(world, parent, origin, arc_mesh(d, 3, false, item, true), TRAIL_NAME, style, 0.26);
    return 2;
  }
  place(world, parent, origin, arc_mesh(d, step, false, item), TRAIL_NAME, style,
        step == 2 ? 0.24 : 0.22);
  return 1;
}

engine::NodeId Slash::impact(engine::World& world, engine::NodeId parent, engine::Vec3 at,
                             int style, bool heavy, double roll_angle,
                             const engine::Camera* camera) {
  // Made at the first hit and shared by later stars. The paint therefore goes on the node as an
  // override and not into the mesh.
  static const std::shared_ptr<engine::Mesh> squares[2] = {
      engine::Mesh::make(engine::quad_mesh(float(LIGHT_STAR), float(LIGHT_STAR))),
      engine::Mesh::make(engine::quad_mesh(float(HEAVY_STAR), float(HEAVY_STAR)))};
  auto paint = material(style, true);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = STAR_NAME;
  n.parent = parent;
  n.mesh = squares[heavy ? 1 : 0];
  n.material_override = paint;
  engine::Mat4 facing;
  if (camera) {
    // Turned like the camera, then rolled about its view axis.
    facing = engine::inverse(engine::view_matrix(*camera));
    // The inverse view matrix is the camera's pose in the world. Clearing its translation keeps
    // the turn alone; otherwise the star would be shifted by the camera's position.
    facing.m[12] = facing.m[13] = facing.m[14] = 0.0f;
    const double roll = heavy ? 0.85 * roll_angle : roll_angle;
    facing = engine::multiply(facing, engine::rotation(float(roll), {0.0f, 0.0f, 1.0f}));
  }
  n.transform = engine::multiply(engine::translation(at), facing);
  const engine::NodeId id = world.add(std::move(n));
  fade(world, id, paint, heavy ? HEAVY_STAR_LIFE : LIGHT_STAR_LIFE);
  return id;
}

std::shared_ptr<engine::Material> Slash::material(int style, bool flash) {
  auto paint = std::make_shared<engine::Material>();
  paint->mode = engine::ShadingMode::SHADER;
  paint->blend = engine::BlendMode::ADD;
  // A glow that wrote depth could hide what is drawn behind it afterwards.
  paint->depth_write = false;
  paint->cull = engine::CullMode::NONE;
  paint->set("style", engine::ShaderParam::real(float(style)));
  paint->set("flash", engine::ShaderParam::real(flash ? 1.0f : 0.0f));
  paint->set("age", engine::ShaderParam::real(0.0f));
  Program& p = program();
  if (p.id != 0) {
    paint->shader = p.id;
  } else {
    // Drops paints that died while waiting, so the list does not keep growing when effects come
    // and go before a renderer resolves.
    std::erase_if(p.waiting, [](const std::weak_ptr<engine::Material>& w) { return w.expired(); });
    p.waiting.push_back(paint);
  }
  return paint;
}

void Slash::fade(engine::World& world, engine::NodeId node,
                 std::shared_ptr<engine::Material> paint, double duration) {
  // When the node is already gone, nothing is scheduled.
  engine::Node3D* n = world.node(node);
  if (!n) return;
  n->shadow = engine::ShadowCasting::OFF;
  n->material_override = paint;
  // The lower bound keeps a zero or negative duration from reaching the animation. The callback
  // holds the paint by shared pointer, so it lives as long as the fade; two nodes sharing one
  // paint would overwrite each other's age.
  world.animate_and_free(node, float(std::max(duration, 0.001)),
                         [paint](engine::World&, float t) {
                           paint->set("age", engine::ShaderParam::real(t));
                         });
}

void Slash::resolve(engine::Renderer& renderer) {
  Program& p = program();
  // The program is built once for a renderer. Calling again with the same one just hands the
  // program to waiting paints, and a failed build is neither retried nor logged again.
  if (p.renderer != &renderer) {
    p.renderer = &renderer;
    std::string vertex, fragment, why;
    const std::string base = std::string(view::SHADER_FOLDER) + SHADER;
    if (engine::read_resource(base + ".vert", vertex) != engine::Error::OK ||
        engine::read_resource(base + ".frag", fragment) != engine::Error::OK) {
      engine::log_error("slash trail: the program's files are missing");
      p.id = 0;
    } else {
      p.id = renderer.create_shader(vertex, fragment, &why);
      if (p.id == 0) engine::log_error("slash trail: " + why);
    }
  }
  // Without a program the waiting list is kept, so a later renderer can still serve those paints.
  if (p.id == 0) return;
  for (const std::weak_ptr<engine::Material>& w : p.waiting)
    if (auto m = w.lock()) m->shader = p.id;
  p.waiting.clear();
}

void Slash::update(engine::World& world, double seconds) {
  // This steps the whole world, not just the slash effects. Negative time counts as zero.
  world.update(float(std::max(0.0, seconds)));
}

std::size_t Slash::live(const engine::World& world) {
  std::size_t n = 0;
  world.each([&](engine::NodeId, const engine::Node3D& node) {
    // Counts by node name, so a finisher's swing adds two until its meshes fade.
    if (node.name == TRAIL_NAME || node.name == CLEAVE_NAME || node.name == STAR_NAME) ++n;
  });
  return n;
}

}  // namespace vellmar
