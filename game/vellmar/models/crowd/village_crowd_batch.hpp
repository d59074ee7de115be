// A part batch of the crowd: one instanced mesh of a part key, its instance list this frame and
// the tint its instances carry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/multimesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {

struct CrowdInstance {
  engine::Mat4 transform;
  engine::Color custom{0.0f, 0.0f, 0.0f, 1.0f};  // the pose data
  engine::Color color = engine::WHITE;           // tint, alpha the glance code
};

struct Crowd::Batch {
  std::string key;
  engine::NodeId node = 0;
  std::shared_ptr<engine::MultiMesh> multimesh;
  std::vector<CrowdInstance> instances;
  int count = 0;  // used this frame
  engine::Color tint = engine::WHITE;
};

}  // namespace vellmar
