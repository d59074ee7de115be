// The crowd renderer: many people drawn from instanced part batches. The caller owns one anchor
// node a person (child 0 its head anchor, a child "GroundShadow" on the ground), hands each to the
// crowd every frame between `begin` and `finish`, and reads the crowd's record of each member. The
// bodies are posed in the skinning shader from rows of the baked pose table; the crowd only works
// out which row each person shows, its facing, glance, dye and size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>  // the person record holds its look by value
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace engine {
class MultiMesh;
class Renderer;
}  // namespace engine

namespace vellmar {

struct Puppet;
struct CrowdBake;

// The nodes of one person the caller made: the anchor, its head anchor and its ground shadow.
struct CrowdAnchor {
  engine::NodeId node = 0, head = 0, shadow = 0;
};

// One instance of a person in a part batch this frame.
struct CrowdSlot {
  int batch = -1, index = -1;
};

// What the crowd keeps of one person between frames (the person record).
struct CrowdMember {
  CrowdAnchor anchor;
  std::int64_t id = 0;
  AppearanceRecord look = engine::Value::object();  // normalised
  std::string hat, hand, armor;
  std::string seat;  // the stool under a seated town walker, "" for none
  bool full_hair = true;
  int tier = -1;                 // -1 before the first assembly
  std::vector<int> parts;        // batch of each part
  std::vector<CrowdSlot> slots;  // this frame's instances
  int shadow_slot = -1;          // -1: not drawn this frame
  int dye_row = 0;
  int row = 0, previous_row = 0;
  double transition_left = 0.0;  // seconds of the clip blend left
  std::string clip;              // "" before the first pose
  double phase = 0.0;            // seconds into the clip
  double walk_pause = 0.0;
  double yaw = 0.7853981633974483;  // pi / 4: facing the camera at first
  double glance = 0.0;
  std::optional<MapPoint> last;    // the ground point of the last frame
  std::optional<MapPoint> target;  // where the person glances this frame
  bool chatting = false;
  double stature = 1.0, breadth = 1.0;
  double grey = 0.0, skin = 1.0;
  bool sleeping = false, seated = false;
  engine::Mat4 basis;             // this frame's transform while shown
  std::uint64_t drawn_frame = 0;  // the frame whose slots these are
};

// The packed pose data of one instance, and the numbers it decodes back to (as the skinning
// shader reads them).
struct CrowdPose {
  int row = 0, previous_row = -1;  // -1: no blend
  double weight = 1.0;             // of `row` while blending
  int dye_row = 0;
  bool mouth_open = false;
  double grey = 0.0, skin = 1.0;
  static engine::Color pack(int row, int dye_row, double grey, double skin, int previous_row,
                            double transition_left, bool mouth_open = false);
  static CrowdPose unpack(engine::Color custom);
};

class Crowd {
 public:
  static constexpr double MAX_VISUAL_STEP = 2.0;  // cells: a longer step is a jump, not a walk
  static constexpr int DETAIL_BUDGET = 40;
  static constexpr double BLEND_SECONDS = 0.14;
  static constexpr double COARSE_BELOW = 37.0, DETAILED_ABOVE = 41.0;  // a person's pixels
  static constexpr double HEAD_Y = 1.26;  // the head anchor, in model units
  static constexpr double AXE_CYCLE = 0.86;
  static constexpr int SHADOW_LAYER = 8;

  // The look of a resident that has none stored: the same every time it is drawn, in the
  // village, the people book and the resident previews.
  static AppearanceRecord resident_look(std::int64_t id);

  // A contracted worker's (or miner's) tool struck this frame (the person's resident record).
  engine::Signal<const engine::Value&> bench_contact;

  // The fixed culling box of every batch: the village's 32 x 48 cells with a margin; a caller
  // may set another before `setup`.
  engine::Aabb bounds{{-4.0f, -2.0f, -4.0f}, {36.0f, 5.0f, 52.0f}};

  Crowd();
  explicit Crowd(const CrowdBake& bake);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Once, with the world the anchors live in, the node the batches hang under and the ground
  // shadow's mesh and material.
  void setup(engine::World& world, engine::NodeId parent, std::shared_ptr<engine::Mesh> shadow,
             std::shared_ptr<const engine::Material> shadow_paint);
  // Starts a frame seen by a camera over a viewport of that many pixels; people more than
  // `margin` pixels outside it are off screen. A perspective camera sizes people as they stand
  // at its target; `stature` is how many times a villager's height they stand.
  void begin(const engine::Camera& camera, float width, float height, float margin = 100.0f,
             double stature = 1.0);
  // One village person from its puppet; `target` is the ground point to glance at (not finite:
  // none).
  void put(const CrowdAnchor& anchor, const Puppet& puppet, double delta, int day, MapPoint target,
           bool chatting);
  // One town walker; `look` is a town look (it may carry `uniform`, `height`, `width`,
  // `hair_tint`, `silver`, `sun_tone` and `prop`). A sleeper lies down; a seated walker sits on
  // a low stool at the anchor, its hands at rest.
  void put_walker(const CrowdAnchor& anchor, std::int64_t id, const engine::Value& look,
                  bool walking, bool young, double elapsed, bool sleeping, MapPoint target,
                  double dt = 0.0, bool seated = false);
  // One figure that plays clips of its own (a piece on the battle board): `look` its appearance
  // (its headwear worn), `body` and `hand` the worn and held gear keys, `clip` a clip of the
  // library at `position` (0..1) of its length. A new clip blends from the row shown before.
  // Placed, turned and sized by the anchor's global transform.
  void put_figure(const CrowdAnchor& anchor, std::int64_t id, const engine::Value& look,
                  std::string_view body, std::string_view hand, std::string_view clip,
                  double position, double dt);
  // Uploads every part batch. `finish` does that and then the shadows.
  void finish_bodies();
  void finish();
  // After the upload: that person's instances this frame take the talk pose (a seated person
  // talks where it sits).
  void talk_pose(engine::NodeId anchor, double beat, bool mouth_open, MapPoint target,
                 double dt = 0.0);
  // The anchor's visibility changed: its instances this frame are rewritten (zero scale when
  // hidden).
  void refresh_visibility(engine::NodeId anchor);
  void unregister(engine::NodeId anchor);

  const CrowdMember* member(engine::NodeId anchor) const;
  bool holds(engine::NodeId anchor) const { return members_.contains(anchor); }
  // People drawn this frame, the frame's tier (0 detailed, 1 coarse), batches with instances.
  int drawn() const { return shadow_count_; }
  int frame_tier() const { return frame_tier_; }
  int draw_calls() const;
  engine::NodeId shadows_node() const { return shadows_node_; }
  // The part batch of a key (its name has "/" as "_"), null before it is needed.
  const engine::MultiMesh* batch(std::string_view key) const;
  const engine::MultiMesh* shadows() const { return shadows_.get(); }
  // A batch by its place (a person's `parts` and `slots` name batches so), and its part key.
  const engine::MultiMesh* batch_at(int index) const;
  std::string batch_key(int index) const;
  const CrowdBake& bake() const { return *bake_; }
  // The shared skinning material (made on the first `setup`); `resolve` builds its program and
  // uploads its tables once a renderer draws.
  static std::shared_ptr<engine::Material> skin_material();
  static void resolve(engine::Renderer& renderer);

 private:
  struct Batch;
  CrowdMember& person(const CrowdAnchor& anchor, std::int64_t id, const engine::Value* look);
  bool on_screen(engine::Vec3 point) const;
  int claim_tier();
  void assemble(CrowdMember& m, int tier, const engine::Value* town_look);
  int batch_for(const std::string& key, const std::string& mesh, engine::Color tint);
  void submit(CrowdMember& m, const engine::Mat4& basis, bool hidden);
  void write(const CrowdMember& m, const CrowdSlot& s);
  engine::Mat4 shown(const CrowdMember& m) const;
  void log_missing(const std::string& key);

  const CrowdBake* bake_;
  engine::World* world_ = nullptr;
  engine::NodeId parent_ = 0, shadows_node_ = 0;
  std::map<engine::NodeId, CrowdMember> members_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::map<std::string, int, std::less<>> batch_index_;
  std::shared_ptr<engine::MultiMesh> shadows_;
  std::vector<engine::Mat4> shadow_transforms_;
  int shadow_count_ = 0, detail_count_ = 0, frame_tier_ = 0;
  bool uploaded_ = false;
  std::uint64_t frame_ = 0;
  engine::Mat4 view_projection_;
  float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, width_ = 1, height_ = 1;
  std::vector<std::string> missing_;
};

}  // namespace vellmar
