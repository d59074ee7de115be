// Building sites in the 3D view: the finished model filling up with the work done over a ghost
// of the rest, ground works as a skin filling across, and the shine and reveal at completion.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"

namespace vellmar {

class VillageView;

class ConstructionView {
 public:
  // Ground works are drawn as skins laid on the ground.
  static constexpr std::array<const char*, 5> TERRAIN_JOBS = {"earth", "stone", "fill", "ditch",
                                                              "farm"};
  static constexpr double FINISH_SECONDS = 1.1;

  struct Site {
    engine::NodeId shape = 0;  // the model with the fill material
    engine::NodeId ghost = 0;  // child of the shape: the same mesh in the outline material
    std::shared_ptr<engine::Material> fill, outline;
    std::string kind;
    std::int64_t order_id = -1;  // -1 when the project has no id
    bool rotated = false;
    engine::Vec3 top;             // top centre of the shape's bounds, where the cancel button hangs
    double fraction = 0.0;        // the last target
    double displayed = -1;        // the shown fraction, -1 before the first
    double finish = -1;           // seconds into the finish, -1 while building
    engine::NodeId building = 0;  // the installed model hidden during the finish
    bool was_visible = true;
    double shine = 0.0, reveal = 0.0;
  };

  ConstructionView() = default;
  ~ConstructionView();
  ConstructionView(const ConstructionView&) = delete;
  ConstructionView& operator=(const ConstructionView&) = delete;

  // Keeps the view and listens to its village's completions.
  void start(VillageView& view);
  // Updates every site; dt is the frame time over the world's playback.
  void sync(double dt);
  // Forgets installed[site] when it is that model.
  void unregister(int site, engine::NodeId model);
  // Eases the shown fraction toward `value`.
  void set_fraction(Site& entry, double value, double dt, bool instant = false);
  // Builds a site's shapes from an order or a completion notice (replacing one at its site).
  Site& create(const engine::Value& project);
  // The ground-work skin of a project, as kit triangles (vertex colour, normal up).
  engine::MeshData terrain_skin(const engine::Value& project) const;
  static bool terrain_job(const std::string& kind);

  std::map<int, Site> active;               // site -> its construction
  std::map<int, engine::NodeId> installed;  // site -> the placed building model
  std::vector<engine::Value> completed;     // completions heard, not yet shown

 private:
  void remove(int site);
  VillageView* view_ = nullptr;
  engine::ScopedConnection finished_;
};

}  // namespace vellmar
