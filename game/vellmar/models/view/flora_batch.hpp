// A chunk's grass tufts as one instanced batch of the grass card, the way every ground that
// carries grass (the village's terrain, the coast) draws them.
#pragma once

#include <memory>
#include <string>

#include "engine/render/multimesh.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar::view {

// One instance a tuft: its pose, and its four values (frame, ground normal, sway phase) as the
// instance's custom data. Null for a chunk without tufts or without a card.
std::shared_ptr<engine::MultiMesh> flora_batch(std::shared_ptr<engine::Mesh> card,
                                               const FloraSample& tufts);
// The batch node's name, "GroundFlora_<x>_<z>" for the chunk.
std::string flora_batch_name(Cell chunk);

}  // namespace vellmar::view
