// A world with one or more actors for the actor's tests (no window: materials and meshes only).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"

namespace vellmar::testing {

// Owns a world and its actors, and offers short reads of visibility and material parameters.
class ActorTest : public ::testing::Test {
 protected:
  // Declared before `actors_`, so it is destroyed after them.
  engine::World world;

  Actor& make(const engine::Value& look = engine::Value::object(), bool enter = true) {
    // Held by pointer, so earlier references stay valid as the vector grows.
    actors_.push_back(std::make_unique<Actor>());
    Actor& a = *actors_.back();
    if (!look.empty()) a.apply_appearance(look);
    if (enter) a.enter(world);
    return a;
  }
  bool shown(engine::NodeId id) const { return world.visible_in_tree(id); }
  bool slot_shown(const Actor& a, const char* key) const { return shown(a.slot(key).node); }
  bool surface_shown(const Actor& a, std::string_view name) const {
    return shown(a.surface(name)->node);
  }
  float param(const std::shared_ptr<const engine::Material>& m, const char* name, int i = 0) const {
    auto it = m->params.find(name);
    // The odd fallback makes a missing parameter fail comparisons instead of passing as 0.
    return it == m->params.end() ? -99.0f : it->second.v[i];
  }

 private:
  std::vector<std::unique_ptr<Actor>> actors_;
};

}  // namespace vellmar::testing
