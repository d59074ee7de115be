// The staff stage's marks and framing, its workers' record copies, the carters' round and the
// pointer over the chosen worker.
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_text;

namespace {

// Eased ramp that is 0 up to a, 1 from b on, and flat at both ends; a and b must differ because
// their gap is the divisor. A quarter of the way along, x is 0.25 and the result is 0.0625 * 2.5 =
// 0.156.
double smoothstep(double a, double b, double t) {
  const double x = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Projects a model-space point on the thumbnail camera's right and up directions. The result is in
// model units, not pixels, so it can be merged with the bounds that framing() returns.
glm::vec2 on_screen_axes(engine::Vec3 p) {
  const glm::vec3 v{p.x, p.y, p.z};
  return {glm::dot(v, ModelThumbnail::right()), glm::dot(v, ModelThumbnail::up())};
}

ui::Rect2 holding(ui::Rect2 r, glm::vec2 p) {
  // A zero-sized rectangle at the origin stands for "nothing held yet". Without this case the
  // origin itself would be drawn into the bounds.
  if (r.size.x <= 0.0f && r.size.y <= 0.0f && r.position == glm::vec2(0.0f)) return {p, {}};
  const glm::vec2 lo = glm::min(r.position, p), hi = glm::max(r.end(), p);
  return {lo, hi - lo};
}

}  // namespace

double StaffStage::cycle_seconds() { return 2.0 * GoodsHandoff::SECONDS + 2.0 * WALK_SECONDS; }

StaffStage::StaffStage() {
  set_name("StaffStage");
  crowd.bounds = {{-4.0f, -2.0f, -4.0f}, {4.0f, 4.0f, 4.0f}};
}

StaffStage::~StaffStage() = default;

engine::Vec3 StaffStage::mark_of(const std::string& kind, int i, int n) {
  const bool split = (kind == "freight" || kind == "mine") && n > 1;
  MapPoint at = IDLE_MARK;
  if (const MapPoint* stance = Work::stance_local(kind)) at = *stance;
  // Seats are centred on x = 0. Three carters get offsets -1, 0 and 1, so x is -0.64, 0 and 0.64.
  // Several workers of any other kind share the one stance point.
  if (split) {
    const double offset = double(i) - double(n - 1) / 2.0;
    if (kind == "freight") {
      at = {offset * FREIGHT_SPACING, FREIGHT_DEPTH};
    } else {
      const double x = offset * MINE_SPACING;
      // The row bends, with z shrinking as a miner stands further from the middle. For three seats
      // the outer ones are at x = ±0.43 and z = 0.69 - 0.08 * 0.43 = 0.6556.
      at = {x, MINE_DEPTH - MINE_ARC * std::abs(x)};
    }
  }
  // A MapPoint is flat, so its y becomes the model's z, and the height is the small fixed lift.
  return {float(at.x), float(MARK_LIFT), float(at.y)};
}

// The first ramp carries the worker out after the pickup and the second takes him back after the
// drop, so the share stays at 1 between them. It covers a single round: past its end both ramps
// are 1 and the share is 0, so callers wrap the clock first.
double StaffStage::walk_share(double t) {
  const double h = GoodsHandoff::SECONDS, walk = WALK_SECONDS;
  return smoothstep(h, h + walk, t) - smoothstep(2.0 * h + walk, 2.0 * (h + walk), t);
}

// Splits the round at the same times as walk_share, so the record says "moving" just while the
// figure's place changes. Change the two together, or carters will slide while standing or step on
// the spot.
ResidentRecord StaffStage::carter_at(const ResidentRecord& copy, const std::string& item,
                                     double t) {
  const double h = GoodsHandoff::SECONDS, walk = WALK_SECONDS;
  ResidentRecord r = copy;
  r["work_kind"] = "freight";
  r["work_item"] = item;
  r["cargo"] = "";
  r["load"] = 0;
  r["moving"] = false;
  // The copy may still hold a gesture, and the two walking phases set none, so it is removed
  // before the phase is chosen.
  r.erase("work_action");
  r.erase("work_progress");
  if (t < h) {
    r["work_action"] = "pickup";
    r["work_progress"] = t / h;
  } else if (t < h + walk) {
    r["moving"] = true;
    r["cargo"] = item;
    r["load"] = 1;
  } else if (t < 2.0 * h + walk) {
    r["work_action"] = "drop";
    // Progress restarts at 0 when the walk out ends and reaches 1 one handoff later.
    r["work_progress"] = (t - h - walk) / h;
  } else {
    // On the way back he has neither goods nor a job in hand, so the fields set above are taken
    // out again.
    r.erase("work_kind");
    r.erase("work_item");
    r["moving"] = true;
  }
  return r;
}

void StaffStage::mount(const std::string& kind, int level,
                       const std::vector<ResidentRecord>& occupants, int today,
                       const engine::Value& tools_by_id) {
  // 1. The day and the kind; seats side by side at a freight yard or a mine of several.
  job = kind;
  day = today;
  const int n = int(occupants.size());
  split_slots = (kind == "freight" || kind == "mine") && n > 1;
  // 2. The model and its framing.
  const Mesh mesh = VillageMesh::make(kind, std::max(1, level));
  ui::Rect2 bounds = framing({&mesh});
  // 3. One mark a seat, and room for the people standing on them (and the carts behind them).
  marks.clear();
  // Vacant seats get a mark too, which keeps marks indexed by seat and the framing independent of
  // who is present.
  for (int i = 0; i < n; ++i) {
    const engine::Vec3 m = mark_of(kind, i, n);
    marks.push_back(m);
    const float depth = kind == "freight" ? 0.57f : 0.0f;
    // The two points reach from just below the feet to above the head; at a freight yard the lower
    // one is also moved out along z.
    bounds = holding(bounds, on_screen_axes({m.x, m.y - 0.08f, m.z + depth}));
    bounds = holding(bounds, on_screen_axes({m.x, m.y + 0.61f, m.z}));
  }
  // 4. The thumbnail's stage, with a little room on every side.
  setup(mesh, bounds.grown(0.06f));
  // 5. The pointer waits hidden until a frame places it.
  pointer_shown = false;
  // 6. The stage's own crowd, without ground shadows.
  for (Worker& w : workers) {
    // The crowd and the loads are told by node id, so both let go of the figure before its node is
    // removed.
    crowd.unregister(w.figure.node);
    loads.forget(w.figure.node);
    if (stage.alive(w.figure.node)) stage.remove(w.figure.node);
  }
  workers.clear();
  // Runs on the first mount only; later mounts reuse the root, the crowd and the loads.
  if (!root) {
    engine::Node3D r;
    r.name = "Staff";
    root = stage.add(std::move(r));
    std::string error;
    crowd.setup(stage, root, engine::Mesh::make(engine::quad_mesh(0.98f, 0.98f), &error), nullptr);
    if (engine::Node3D* s = stage.node(crowd.shadows_node())) s->visible = false;
    // This is a pointer into the crowd's own bake, not a copy, so the crowd has to outlive its use
    // by the loads.
    loads.grips = &crowd.bake().grips;
  }
  // 7. A figure and a record copy for each staffed seat.
  const MapPoint* bench_point = Work::bench_local(kind);
  for (int i = 0; i < n; ++i) {
    const ResidentRecord& who = occupants[std::size_t(i)];
    // After a vacant seat, a worker's index in workers no longer equals his seat. Seats 0 and 2
    // filled give workers 0 and 1, so marks must be looked up through w.seat.
    if (!who.is_object() || who.empty()) continue;
    Worker w;
    w.seat = i;
    const engine::Vec3 m = marks[std::size_t(i)];
    engine::Node3D node;
    node.name = "Worker" + std::to_string(i);
    node.parent = root;
    node.transform = engine::translation(m);
    w.figure.node = stage.add(std::move(node));
    engine::Node3D head;
    head.name = "Head";
    head.parent = w.figure.node;
    head.transform = engine::translation(
        {0.0f, Stature::WORLD_SCALE * Stature::head_point({0.0f, float(Crowd::HEAD_Y), 0.0f}).y,
         0.0f});
    w.figure.head = stage.add(std::move(head));
    engine::Node3D shadow;
    shadow.name = "GroundShadow";
    shadow.parent = w.figure.node;
    w.figure.shadow = stage.add(std::move(shadow));
    loads.attach(stage, w.figure.node);

    ResidentRecord r = who;
    std::string parcel = get_text(r, "cargo");
    // The goods are read before the cargo field is blanked below, since a carter's item is taken
    // from them.
    if (parcel.empty()) parcel = get_text(r, "work_item");
    Work::clear_gesture(r);
    r.erase("resource_yaw");
    r.erase("eating");
    r["moving"] = false;
    r["load"] = 0;
    r["cargo"] = "";
    r["work_kind"] = Work::stance_local(kind) ? kind : "";
    MapPoint bench = bench_point ? *bench_point : MapPoint{};
    // Each miner looks at a point nearer the middle than himself: from x = 0.43 he faces x = 0.24.
    if (kind == "mine") bench.x = m.x * 0.56;
    double yaw = Work::look_yaw(bench, {m.x, m.z});
    if (kind == "mine") {
      const std::string pick =
          get_text(tools_by_id, std::to_string(engine::get_int(who, "id", -1)));
      r["work_tool"] = pick.empty() ? "wood_pick" : pick;
    }
    if (kind == "freight") {
      yaw = FREIGHT_YAW;
      r["work_item"] = parcel.empty() ? "brick" : parcel;
      r["cart_yaw"] = yaw;
    }
    r["work_yaw"] = yaw;
    r["idle_yaw"] = yaw;
    w.doll.setup();
    w.doll.sync(r, 0.0);
    w.doll.show_cart = kind == "freight";
    // The item must be read before the record is moved away on the next line.
    w.item = get_text(r, "work_item");
    w.record = std::move(r);
    workers.push_back(std::move(w));
  }
  // 8. A staffed stage is drawn every frame while shown; an empty one once.
  elapsed = 0.0;
  picture_update = workers.empty() ? Update::WHEN_ASKED : Update::ALWAYS;
  set_process(!workers.empty());
  // A step of zero time poses and places everyone, so the first picture does not show figures that
  // were never put into the crowd.
  if (!workers.empty()) step(0.0);
}

engine::Vec3 StaffStage::place(const Worker& w, double clock) const {
  const engine::Vec3 m = marks[std::size_t(w.seat)];
  if (job != "freight") return m;
  const float s = float(walk_share(std::fmod(clock, cycle_seconds())));
  return {m.x + WALK_OUT.x * s, m.y + WALK_OUT.y * s, m.z + WALK_OUT.z * s};
}

void StaffStage::step(double dt) {
  elapsed += dt;
  // 1. The crowd's frame, seen by the stage's camera.
  crowd.begin(camera, float(STAGE_WIDTH), float(STAGE_HEIGHT));
  const ui::vec2 s = size();
  const float f = std::min(s.x / float(STAGE_WIDTH), s.y / float(STAGE_HEIGHT));
  // Starts false each frame, so the pointer disappears when the chosen worker is absent or his
  // point cannot be projected.
  bool placed = false;
  for (Worker& w : workers) {
    // 2. Each seat's own clock.
    const double clock = elapsed + SEAT_LAG * double(w.seat);
    // 3. A carter's round; other workers keep the pose of the mount.
    const engine::Vec3 at = place(w, clock);
    stage.set_transform(w.figure.node, engine::translation(at));
    if (job == "freight") {
      // Each frame starts again from the mount's copy, so nothing from one phase leaks into the
      // next.
      w.doll.sync(carter_at(w.record, w.item, std::fmod(clock, cycle_seconds())), dt);
      w.doll.show_cart = true;
    }
    // 5. The pointer over the chosen worker, when there is more than one.
    if (selected_id >= 0 && workers.size() > 1 &&
        engine::get_int(w.record, "id", -1) == selected_id) {
      engine::Vec2 p;
      if (engine::world_to_screen(camera, {at.x, float(at.y + POINTER_HEIGHT), at.z},
                                  float(STAGE_WIDTH), float(STAGE_HEIGHT), p)) {
        // Stage point (225, 132) lands on the control's centre and distances from it scale by f.
        // With f = 2, a point at x = 235 shows 20 to the right of the centre.
        const ui::vec2 shown = s * 0.5f + (ui::vec2{p.x, p.y} - ui::vec2{225.0f, 132.0f}) * f;
        // The marker reaches 13 above this point, so the minimum of 14 keeps its top edge inside
        // the control.
        pointer_at = {shown.x, std::max(shown.y - POINTER_LIFT, POINTER_TOP)};
        placed = true;
      }
    }
    // 6. The body, then its cart and parcel.
    const double inf = std::numeric_limits<double>::infinity();
    crowd.put(w.figure, w.doll, dt, day, {inf, inf}, false);
    // The load takes its facing and hand position from the crowd member, so it follows put().
    loads.sync(stage, w.figure.node, w.doll, crowd.member(w.figure.node), dt);
  }
  // 7. The pointer shows only where this frame placed it.
  pointer_shown = placed;
  crowd.finish_bodies();
}

void StaffStage::_process(double dt) {
  if (!workers.empty()) step(dt);
}

void StaffStage::render_picture(engine::Renderer& renderer) {
  // The crowd is resolved before the base class renders the picture that shows it.
  if (!workers.empty()) Crowd::resolve(renderer);
  ModelThumbnail::render_picture(renderer);
}

void StaffStage::_draw(ui::Canvas& canvas) {
  ModelThumbnail::_draw(canvas);
  if (!pointer_shown) return;
  const ui::vec2 p = pointer_at;
  // The dark triangle goes down first and the smaller gold one over it, leaving a rim 1.5 wide
  // along the top edge.
  canvas.triangle(p + ui::vec2{-11.0f, -13.0f}, p + ui::vec2{11.0f, -13.0f}, p + ui::vec2{0.0f, 1.0f},
                  engine::Color::rgb8(0x4A2F1E));
  canvas.triangle(p + ui::vec2{-8.0f, -11.5f}, p + ui::vec2{8.0f, -11.5f},
                  p + ui::vec2{0.0f, -1.5f}, engine::Color::rgb8(0xE2B64A));
}

}  // namespace vellmar
