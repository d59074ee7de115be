// The water machines in the village view: the machine node runs beside each placed pestle or
// wheel, and the view mounts its moving part and its chutes in the 3D world every frame.
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/math3d.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Copies the sixteen floats in glm's column-major order without transposing.
engine::Mat4 to_engine(const glm::mat4& m) {
  engine::Mat4 out;
  const float* p = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) out.m[i] = p[i];
  return out;
}

}  // namespace

// What a machine asks of the view: whether it can be heard, and its sounds and debris at
// machine-local points, turned into points of the village.
class VillageView::MachineOutlets final : public Waterworks::Outlets {
 public:
  // Keeps a reference to the view and the id of the model, so it must not outlive the view.
  MachineOutlets(VillageView& view, engine::NodeId model) : view_(view), model_(model) {}
  bool audible() const override {
    // The model must be known to be alive before its visibility is asked for.
    return view_.is_inside_tree() && view_.is_visible_in_tree() && view_.world3d.alive(model_) &&
           view_.world3d.visible_in_tree(model_);
  }
  void cue(std::string_view id, glm::vec3 point, double gain_db) override {
    view_.cue_at(id, model_, at(point), 1.0, gain_db);
  }
  void ambience(std::string_view id, double amount, glm::vec3 point) override {
    view_.ambience_at(id, model_, amount, at(point));
  }
  void burst(std::string_view debris, glm::vec3 point) override {
    view_.labor.burst(std::string(debris), at(point), {0.0f, 1.0f, 0.0f});
  }

 private:
  // Uses the model's transform at the moment of the call, so sounds and debris follow a model that
  // has moved.
  engine::Vec3 at(glm::vec3 p) const {
    return engine::transform_point(view_.world3d.global_transform(model_), {p.x, p.y, p.z});
  }
  VillageView& view_;
  engine::NodeId model_;
};

// Sets up a machine only for the two visible kinds tested below; any other prop is left alone.
// _sync_machines() later moves the pieces mounted here.
void VillageView::_waterworks_added(engine::NodeId model, const PropSpec& spec) {
  if (spec.visible != "water_pestle" && spec.visible != "irrigator") return;
  Machine m;
  // The outlets are made before the node because setup() takes a raw pointer to them. The Machine
  // entry owns them and has to keep them for as long as the node exists.
  m.outlets = std::make_unique<MachineOutlets>(*this, model);
  auto node = std::make_unique<Waterworks>();
  node->setup(spec.visible, world_->sim, spec.site, m.outlets.get());
  // The raw pointer is taken before the node is moved into the view's children, which then own it.
  m.machine = node.get();
  add_child(std::move(node));
  engine::Node3D piece;
  piece.kind = engine::Node3D::Kind::MESH;
  piece.name = "Mechanism";
  piece.parent = model;
  piece.mesh = engine_mesh(m.machine->mechanism(), paints_);
  m.piece = world3d.add(std::move(piece));
  engine::Node3D chutes;
  chutes.kind = engine::Node3D::Kind::MULTIMESH;
  chutes.name = "Chutes";
  chutes.parent = model;
  // One board mesh is built on first need and shared by the chutes of every machine.
  if (!board_mesh_) board_mesh_ = engine_mesh(Waterworks::board(), paints_);
  // The chutes start with no boards; _sync_machines() sizes and fills them.
  chutes.multimesh = std::make_shared<engine::MultiMesh>(board_mesh_, 0);
  m.chutes = world3d.add(std::move(chutes));
  machines[model] = std::move(m);
}

void VillageView::_waterworks_removed(engine::NodeId model) {
  auto at = machines.find(model);
  if (at == machines.end()) return;
  if (Waterworks* w = at->second.machine) {
    // An amount of zero silences the water loop, since the machine will no longer run to lower it
    // itself.
    ambience_at("wheel_water", model, 0.0, {});
    // The node is detached and destroyed before the entry is erased, because erasing frees the
    // outlets it points to.
    if (auto owned = remove_child(w)) owned.reset();
  }
  machines.erase(at);
}

void VillageView::_sync_machines() {
  for (auto& [model, m] : machines) {
    if (!m.machine) continue;
    world3d.set_transform(m.piece, to_engine(m.machine->mechanism_transform()));
    // The moving part gets a new transform on every call, but the boards are rebuilt only when the
    // chutes' revision has changed.
    if (m.machine->chutes_revision() == m.revision) continue;
    m.revision = m.machine->chutes_revision();
    engine::Node3D* n = world3d.node(m.chutes);
    if (!n) continue;
    // The boards of all chutes share one list, so they are counted first and then numbered
    // straight through. Chutes of 3 and 2 boards resize it to 5 and fill places 0 to 4.
    int count = 0;
    for (const WaterworksChute& c : m.machine->chutes()) count += int(c.size());
    n->multimesh->resize(count);
    int i = 0;
    for (const WaterworksChute& c : m.machine->chutes())
      for (const glm::mat4& board : c) n->multimesh->set_transform(i++, to_engine(board));
    n->multimesh->set_visible_count(count);
  }
}

}  // namespace vellmar
