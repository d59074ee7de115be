// The water machines: the water pestle (a lever trip-hammer that hulls paddy) and the irrigator
// (a water wheel). Their fixed frame and moving part as meshes, the machine's motion and the cues
// it decides (pure, driven by a clock), the chutes from a pestle to its chests, and the node that
// runs them beside the placed model.
#pragma once

#include <array>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/scene/node.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

class Village;

// A cue and/or a debris burst at a machine-local point (an empty name: not that part).
struct WaterworksStrike {
  std::string cue;
  std::string debris;
  glm::vec3 point{0.0f};
  double gain_db = 0.0;
  bool operator==(const WaterworksStrike&) const = default;
};

// What one frame of a machine decided.
struct WaterworksFrame {
  bool polled = false;          // the status was read this frame (a pestle rebuilds its chutes)
  std::optional<double> water;  // the "wheel_water" ambience level to set this frame
  std::vector<WaterworksStrike> strikes;
};

// The motion of one machine: phase, power and what it plays, with no scene and no sound.
struct WaterworksMotion {
  static constexpr double SPEED = 1.8;         // radians of phase per second
  static constexpr double POLL_SECONDS = 0.4;  // between status reads
  std::string kind;                            // "water_pestle" or "irrigator"
  double phase = 0.0;                          // 0 <= phase < 2 pi
  double status_in = 0.0;                      // seconds until the next status read
  bool powered = false;
  bool water_audible = false;

  // Advances by dt. `status` reads the machine's status key when a read is due (null: no
  // simulation, `powered` stays as the caller set it); `live`: the machine can be heard now.
  WaterworksFrame advance(double dt, const std::function<std::string()>* status, bool live);
  // The moving part's rotation now: about z for the pestle's lever, about x for the wheel.
  double angle() const;
  // Silence for a pause: true when the water ambience was on and is now to be set to 0.
  bool silence();
};

// One chute as unit-box placements (floor plank, two side boards, the post), machine-local.
using WaterworksChute = std::vector<glm::mat4>;

class Waterworks : public engine::Node {
 public:
  // The machines' own palette (not the kit's).
  static const glm::vec4 TIMBER;  // #684933
  static const glm::vec4 HONEY;   // #b58d58
  static const glm::vec4 STONE;   // #9d9e8b
  static const glm::vec4 WATER;   // #7aa99a
  // Machine-local points the sounds come from.
  static constexpr glm::vec3 WATER_POINT{-0.51f, 0.3f, 0.0f};
  static constexpr glm::vec3 SPLASH_POINT{0.24f, 0.16f, 0.0f};
  static constexpr glm::vec3 MORTAR_POINT{-0.35f, 0.14f, 0.0f};
  static constexpr glm::vec3 BLADE_POINT{0.39f, -0.015f, 0.13f};

  // The fixed frame of a kind; other kinds add nothing.
  static void base(VillageMesh& kit, std::string_view kind);
  // The moving part as a mesh of its own with its pivot at the origin (empty for other kinds).
  static Mesh pieces(VillageMesh& kit, std::string_view kind);
  // Where the moving part is mounted.
  static glm::vec3 pivot(std::string_view kind);
  // The phase passed 2 pi x fraction between previous and current, counting a wrap past 2 pi.
  static bool crossed(double previous, double current, double fraction);
  // The pestle's lever rotation at cycle fraction t: 0.16 at rest, tipped to -0.27 by 0.72,
  // dropped back by 0.84.
  static double lever_angle(double t);
  // The chute from the machine toward a machine-local end: i 0 the input, 1 the output. Empty
  // when it would be shorter than 0.08 after pulling its end back by 0.14.
  static WaterworksChute chute(int i, glm::vec3 end);
  // The input and output chest sites a pestle's record asks for, -1 for each missing, out of
  // reach or not a pair of two chests.
  static std::pair<int, int> routes(const Village& village, int site);
  // A map point (x, y) at the machine's height in the machine's own frame: the machine stands at
  // `at` turned by `quarter_turns` quarter turns.
  static glm::vec3 to_local(MapPoint point, MapPoint at, int quarter_turns);
  // The one unit box (centred on the origin) every chute plank is drawn with.
  static const Mesh& board();

  // What the node needs from the view that shows it; the view implements it. Points are
  // machine-local.
  class Outlets {
   public:
    virtual ~Outlets() = default;
    // The view control that makes machines audible is visible, and so is this machine.
    virtual bool audible() const = 0;
    virtual void cue(std::string_view id, glm::vec3 point, double gain_db) = 0;
    virtual void ambience(std::string_view id, double amount, glm::vec3 point) = 0;
    virtual void burst(std::string_view debris, glm::vec3 point) = 0;
  };

  Waterworks();
  // The village view's machine: kept with its village, site and outlets, then assembled.
  void setup(std::string_view kind, Village* sim, int site, Outlets* view);
  // Sets the kind and builds the moving part; stages call it alone and set `powered` themselves.
  void assemble(std::string_view kind);
  // Adds one chute toward a machine-local end (stages call it for their chest props).
  void append_chute(int i, glm::vec3 end);
  // Rebuilds the chutes from the pestle's record when its linked pair changed.
  void update_chutes();
  // Plays the cue at the point and a debris burst there (through the outlets).
  void strike(const WaterworksStrike& s);
  // One frame of the machine; `_process` calls it with the frame time.
  void step(double dt);
  // A pause or a disabled node: the water ambience goes quiet.
  void on_paused();

  WaterworksMotion motion;
  const std::string& kind() const { return motion.kind; }
  // The moving part's mesh and its placement under the machine.
  const Mesh& mechanism() const { return mechanism_; }
  glm::mat4 mechanism_transform() const;
  const std::pair<int, int>& route_ids() const { return route_ids_; }
  const std::vector<WaterworksChute>& chutes() const { return chutes_; }
  // Grows whenever the chutes are rebuilt, so that a view can compare it.
  int chutes_revision() const { return chutes_revision_; }

 protected:
  void _process(double dt) override;
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  Village* sim_ = nullptr;
  int site_ = -1;
  Outlets* view_ = nullptr;
  Mesh mechanism_;
  std::pair<int, int> route_ids_{-2, -2};
  std::vector<WaterworksChute> chutes_;
  int chutes_revision_ = 0;
  engine::Connection frames_;  // the tree's frame starts, to hear a pause
};

}  // namespace vellmar
