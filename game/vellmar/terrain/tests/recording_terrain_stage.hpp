// A terrain stage that records what the terrain hands over (meshes, batches, masks, values) in
// memory instead of drawing it, so tests and benchmarks can read what a build or a change made.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

class RecordingTerrainStage : public TerrainStage {
 public:
  struct Ground {
    IndexedSurface mesh;
    bool shadows = false;
  };
  std::map<Cell, Ground> grounds;
  std::map<Cell, IndexedSurface> waters;  // only chunks whose sheet shows water
  std::map<Cell, IndexedSurface> paving;  // an empty mesh is a cleared node
  std::map<Cell, Mesh> fences;
  std::map<Cell, FloraSample> flora;
  std::vector<WoodBatch> woods;
  std::map<std::pair<TerrainPaint, std::string>, MaskImage> masks;
  std::map<std::pair<TerrainPaint, std::string>, std::vector<float>> values;
  // Calls per kind, to see what a change touched.
  int ground_calls = 0, flora_calls = 0, mask_calls = 0;

  void set_ground(Cell chunk, const IndexedSurface& mesh, bool shadows) override {
    grounds[chunk] = {mesh, shadows};
    ++ground_calls;
  }
  void set_water(Cell chunk, const IndexedSurface* mesh) override {
    if (mesh) {
      waters[chunk] = *mesh;
    } else {
      waters.erase(chunk);
    }
  }
  void set_paving(Cell chunk, const IndexedSurface& mesh) override { paving[chunk] = mesh; }
  void set_fence(Cell chunk, const Mesh* mesh) override {
    if (mesh) {
      fences[chunk] = *mesh;
    } else {
      fences.erase(chunk);
    }
  }
  void set_flora(Cell chunk, const FloraSample* tufts) override {
    ++flora_calls;
    if (tufts) {
      flora[chunk] = *tufts;
    } else {
      flora.erase(chunk);
    }
  }
  void set_woods(const std::vector<WoodBatch>& batches) override { woods = batches; }
  void set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) override {
    masks[{paint, std::string(name)}] = image;
    ++mask_calls;
  }
  void set_value(TerrainPaint paint, std::string_view name, std::vector<float> value) override {
    values[{paint, std::string(name)}] = std::move(value);
  }
  // A value handed to the paint, empty when none was.
  std::vector<float> value(TerrainPaint paint, const std::string& name) const {
    const auto at = values.find({paint, name});
    return at == values.end() ? std::vector<float>{} : at->second;
  }
};

}  // namespace vellmar
