// The characters of the figures visiting the village (the guide, a prospective resident, the
// hunter and the smith): made once a renderer draws the view, like the player's own figure, so
// headless runs never pay for them.
#include <memory>

#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/models/village_view/figures/hunter_figure.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {

namespace {

// Keeps a visitor with the centre its cut-away opens around: the torso, moving with the
// character.
template <class Visitors, class Visitor>
Actor* keep_visitor(engine::World& world, Visitors& visitors, std::int64_t key, Visitor visitor) {
  engine::Node3D c;
  c.name = "Torso";
  c.parent = visitor.actor->root();
  c.transform = engine::translation({0.0f, TORSO_HEIGHT, 0.0f});
  visitor.center = world.add(std::move(c));
  Actor* kept = visitor.actor.get();
  visitors.emplace(key, std::move(visitor));
  return kept;
}

}  // namespace

Actor* VillageView::visitor_actor(std::int64_t key, const std::string& role,
                                  const engine::Value& look) {
  if (auto found = visitors_.find(key); found != visitors_.end()) return found->second.actor.get();
  if (!renderer_ || !root) return nullptr;
  engine::Node3D n;
  n.name = "Visitor" + std::to_string(key);
  n.parent = root;
  Visitor visitor;
  visitor.node = world3d.add(std::move(n));
  if (role == "hunter") {
    // The hunter is always himself: his own look, build and hat.
    visitor.actor = Hunter::figure(world3d, visitor.node, {});
  } else {
    if (role == "guide") {
      visitor.actor = std::make_unique<GuideActor>();
    } else {
      visitor.actor = std::make_unique<Actor>();
      visitor.actor->scale = Stature::WORLD_SCALE;
    }
    visitor.actor->village_lighting = true;
    visitor.actor->enter(world3d, visitor.node);
    // Anyone but the guide is dressed from the look (its defaults fill what it leaves out).
    if (role != "guide")
      visitor.actor->apply_appearance(look.is_object() ? look : engine::Value::object());
    visitor.actor->play_motion("Idle", 0.0f);
  }
  return keep_visitor(world3d, visitors_, key, std::move(visitor));
}

Actor* VillageView::adopt_visitor(std::int64_t key, std::unique_ptr<Actor>& actor) {
  if (!actor || actor->world() != &world3d || visitors_.count(key)) return nullptr;
  engine::Node3D n;
  n.name = "Visitor" + std::to_string(key);
  n.parent = root;
  Visitor visitor;
  visitor.node = world3d.add(std::move(n));
  visitor.actor = std::move(actor);
  return keep_visitor(world3d, visitors_, key, std::move(visitor));
}

void VillageView::release_visitor(std::int64_t key) {
  auto found = visitors_.find(key);
  if (found == visitors_.end()) return;
  found->second.actor->leave();
  if (world3d.alive(found->second.node)) world3d.remove(found->second.node);
  visitors_.erase(found);
}

void VillageView::set_speaker(engine::NodeId figure) {
  const engine::NodeId before = speaker_center;
  speaker_center = 0;
  for (const auto& [key, v] : visitors_)
    if (figure && v.actor && v.actor->root() == figure && world3d.alive(v.center))
      speaker_center = v.center;
  // A dialogue usually holds the world still, and the view with it: the opening follows the
  // speaker at once.
  if (speaker_center != before || speaker_center) _sync_cutaway();
}

void VillageView::set_overlay_visitors(engine::NodeId household, engine::NodeId guide) {
  if (!work_progress) return;
  work_progress->household_node = household;
  work_progress->duvivo_node = guide;
}

void VillageView::set_harvest_progress(std::function<engine::Value()> progress) {
  if (work_progress) work_progress->harvest_progress = std::move(progress);
}

}  // namespace vellmar
