// The starter chest at the manor: opened with its lid thrown back and two tools laid in it for
// the player to take, shut again once they are taken.
#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Opens the starter chest by giving its model a base mesh and hanging a separate lid on a pivot
// node. open_starter_chest builds the nodes and keeps their ids and the lid's timing in starter_;
// _sync_starter_chest advances that timing, and the pivot is turned through _set_lid. The nodes
// hang under a model that a rebuild can remove, so the lid is checked to be alive before starter_
// is used.
constexpr engine::Vec3 LID_PIVOT{0.0f, 0.18f, -0.14f};
constexpr double LID_OPEN = -1.78;  // radians about x
constexpr double LID_SECONDS = 0.63;

}  // namespace

void VillageView::open_starter_chest(int site, bool animate_lid) {
  engine::NodeId model = 0;
  // There is no break, so if several live lockers match, the last one in specs_ order is taken.
  for (const auto& [node, spec] : specs_)
    if (spec.site == site && spec.kind == "locker" && world3d.alive(node)) model = node;
  if (starter_.lid && !world3d.alive(starter_.lid)) starter_ = {};  // its model went
  if (!model || starter_.lid) return;
  world3d.node(model)->mesh = surface("locker_base", "locker_base", 1, 0);
  starter_.model = model;
  engine::Node3D pivot;
  pivot.name = "LidPivot";
  pivot.parent = model;
  pivot.transform = engine::translation(LID_PIVOT);
  starter_.lid = world3d.add(std::move(pivot));
  engine::Node3D lid;
  lid.kind = engine::Node3D::Kind::MESH;
  lid.name = "Lid";
  lid.parent = starter_.lid;
  lid.mesh = surface("locker_lid", "locker_lid", 1, 0);
  // Undoes the pivot's offset: at angle 0 the lid lies where its mesh was modelled, yet it turns
  // about the hinge.
  lid.transform = engine::translation(-1.0f * LID_PIVOT);
  world3d.add(std::move(lid));
  engine::Node3D tools;
  tools.name = "StarterTools";
  tools.parent = model;
  starter_.tools = world3d.add(std::move(tools));
  const char* kinds[] = {"wood_hoe", "wood_axe"};
  for (int i = 0; i < 2; ++i) {
    ModelGroup tool = HandTools::make(kinds[i]);
    tool.transform = engine::multiply(
        engine::translation({0.03f, 0.178f + 0.009f * i, 0.065f * i - 0.032f}),
        engine::multiply(engine::rotation(float(1.46 + 0.13 * i), {0.0f, 0.0f, 1.0f}),
                         engine::scaling({0.22f, 0.22f, 0.22f})));
    tool.add_to(world3d, starter_.tools,
                [this](const MaterialDescription& d) { return paints_.model(d); });
  }
  starter_.from = 0.0;
  starter_.to = LID_OPEN;
  // Starting at LID_SECONDS marks the swing as finished, so the sync leaves the lid alone and
  // _set_lid puts it fully open at once.
  starter_.elapsed = animate_lid ? 0.0 : LID_SECONDS;
  _set_lid(animate_lid ? 0.0 : LID_OPEN);
}

// Reads the angle back from the turned z axis: a turn by a gives (0, -sin a, cos a), so
// atan2(-z.y, z.z) is a again. Fully open that is atan2(-0.98, -0.21) = -1.78; without a pivot it
// is 0.
double VillageView::lid_angle() const {
  const engine::Node3D* pivot = world3d.node(starter_.lid);
  if (!pivot) return 0.0;
  const engine::Vec3 z = engine::transform_vector(pivot->transform, {0.0f, 0.0f, 1.0f});
  return std::atan2(-z.y, z.z);
}

void VillageView::_set_lid(double angle) {
  if (!world3d.alive(starter_.lid)) return;
  world3d.set_transform(starter_.lid,
                        engine::multiply(engine::translation(LID_PIVOT),
                                         engine::rotation(float(angle), {1.0f, 0.0f, 0.0f})));
}

void VillageView::_sync_starter_chest(double dt) {
  if (!starter_.lid) return;
  if (!world3d.alive(starter_.lid)) {
    starter_ = {};  // the chest's model went with a rebuild
    return;
  }
  engine::Node3D* tools = world3d.node(starter_.tools);
  if (tools && tools->visible && engine::get_bool(world_->sim->player, "starter_looted")) {
    // Taken: the tools go and the lid closes.
    tools->visible = false;
    // Equal ends and a spent timer cancel an opening still under way, so the lid drops shut
    // without easing.
    starter_.from = starter_.to = 0.0;
    starter_.elapsed = LID_SECONDS;
    _set_lid(0.0);
    return;
  }
  if (starter_.elapsed >= LID_SECONDS) return;
  starter_.elapsed = std::min(LID_SECONDS, starter_.elapsed + std::max(0.0, dt));
  const double t = starter_.elapsed / LID_SECONDS;
  // Fast at first, then slowing: halfway through, at 0.315 s, eased is 0.71 and the lid stands at
  // -1.26.
  const double eased = std::sin(t * std::numbers::pi / 2.0);
  _set_lid(starter_.from + (starter_.to - starter_.from) * eased);
}

}  // namespace vellmar
