// The coastal battle's 3D scene (`Battlefield`): the shore below the fort, the sea with its reefs,
// the gate complex at the fort's level, the deployment grid, the raid boat, and a live mirror of
// the raid board told to it every frame: a figure per living piece, a mesh per missile record, a
// mount per filled device platform. It holds no rules and writes no record.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"
#include "game/vellmar/models/view/coast/coast_view.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

// A figure on the board: the character actor at the board's scale, its worn gear on its bones,
// its "Health" label and (a banner bearer's) "Pennant".
class BoardFigure final : public GearFigure {
 public:
  explicit BoardFigure(engine::World& world);
  ~BoardFigure() override;

  // Clips, pose, gear on the bones.
  void pose(float dt);
  // Plays `clip` from the motion libraries with a blend, at `speed`; nothing when it plays.
  void play(const std::string& clip, float blend, float speed);
  std::string clip() const;
  // Lets go of the nodes (handed to the defeat dissolve, which frees them).
  void abandon();

  engine::World& world() override { return *world_; }
  int bone(std::string_view name) const override;
  engine::Mat4 bone_rest(int bone) const override;
  engine::NodeId attach(int bone) override;
  void detach(engine::NodeId attachment) override;
  std::string_view current_animation() const override;
  engine::Mat4 world_transform() const override;

  Actor actor;
  GearDisplay gear;
  engine::NodeId health = 0;
  engine::NodeId pennant = 0;
  engine::NodeId center = 0;         // at the torso: where the cut-away opens around the figure
  engine::NodeId ground_shadow = 0;  // the soft blot under it while the crowd draws it
  std::int64_t role = 0;
  // What the crowd draws of it: its id, look (its headwear in it) and worn and held gear.
  std::int64_t id = 0;
  engine::Value look = engine::Value::object();
  std::string body, hand;

 private:
  struct Attachment {
    engine::NodeId node;
    int bone;
  };
  engine::World* world_;
  std::vector<Attachment> attachments_;
};

// The coastal watch's wide shot and daylight, shared by the watch and by everything that shows
// the board as the watch does (its pictures and benchmark).
namespace BattleView {
// The point the wide shot and the sun shafts centre on.
inline constexpr engine::Vec3 FOCUS{3.5f, 0.2f, 2.45f};
inline constexpr float FOV = 34.0f, DISTANCE = 24.5f, FAR = 200.0f;
// Puts a camera on the wide shot: from above and behind the fort, looking out to sea at FOCUS.
// Its field of view is left as it is (the player's zoom).
void aim_wide(engine::Camera& camera);
// A fresh camera on the wide shot at FOV.
engine::Camera wide_camera();
// How bright the sun and the ambient light are: as the watch draws the board under its sun
// shafts, or brighter for pictures of the board drawn without them, to look as the watch does.
struct Exposure {
  float sun, ambient;
};
inline constexpr Exposure UNDER_SHAFTS{0.62f, 0.38f}, WITHOUT_SHAFTS{0.78f, 0.6f};
// The sun with its shadows, the sea-green background and the ambient light.
void light(engine::World& world, Exposure exposure = UNDER_SHAFTS);
}  // namespace BattleView

class Battlefield {
 public:
  // Makes a one-channel texture for the coast's road mask (0 when it cannot).
  using MaskMaker = CoastScenery::MaskMaker;

  Battlefield(engine::World& world, ModelMaterials& materials, MaskMaker make_mask = {});
  ~Battlefield();
  Battlefield(const Battlefield&) = delete;
  Battlefield& operator=(const Battlefield&) = delete;

  // --- The scene ---------------------------------------------------------------------------
  // Assembles the scene once: the coast, shore, sea, reefs, pebbles, fences, grid, fort and boat.
  void build(bool ferry_pier = false, int level = 1);
  // Shows the gate complex of a level (clamped to 1..3).
  void set_fort_level(int level);
  // Mirrors the board (a RaidBoardRecord, or {}) with the defence record's slots, drawn at the
  // frame fraction alpha.
  void display(const engine::Value& board, const engine::Value& slots, float alpha = 1.0f);
  // Every frame: the sea's and the reefs' clock, the figures' poses, recoils and puffs.
  void process(float dt, double seconds);

  // --- Figures, devices and effects ----------------------------------------------------------
  // A dressed, armed figure under `parent` (a piece, or any record with "id", "role" and
  // optional "appearance", "head", "body", "weapon").
  std::unique_ptr<BoardFigure> make_actor(const engine::Value& who, bool enemy,
                                          engine::NodeId parent, bool outdoors = true);
  // Writes the stats text on a "Health" label (only when it changed).
  static void set_stats(engine::World& world, engine::NodeId label, const engine::Value& who,
                        bool enemy);
  // A device model or one half of it, as a node under `parent` not yet placed.
  engine::NodeId make_device(int kind, const std::string& part = "whole",
                             engine::NodeId parent = 0);
  // Kicks the turret of the mount for that slot back and lets it return.
  void recoil_device(int slot, bool heavy);
  // One burst of dust at `at`.
  void combat_puff(engine::Vec3 at, engine::Color tint, bool heavy = false);
  // The raid boat's timeline: every frame of the landing intro, its end, and the moored pose.
  void landing(const engine::Value& board, float t);
  static float landing_end(const engine::Value& board);
  void moor();
  // A waiting raider's looping brandish `time` seconds in.
  void flourish(BoardFigure& figure, const engine::Value& piece, float time);

  // A device mount on a platform: its slot, its "Turret" child, the turret's aim and kick back.
  struct Mount {
    engine::NodeId node = 0, turret = 0;
    int slot = -1;
    float yaw = 0.0f, back = 0.0f;
  };
  const std::vector<Mount>& mounts() const { return mounts_; }

  // --- Fields ---------------------------------------------------------------------------------
  // "allies<id>" and "foes<id>" to the figure of that piece. Each keeps its actor for its clips,
  // labels and the defeat dissolve, but is drawn by `crowd`.
  std::map<std::string, std::unique_ptr<BoardFigure>> troops;
  // The pieces drawn as the village draws its people: a few instanced part batches, each
  // instance posed from the pose table, the dyes shared per palette.
  Crowd crowd;
  // The camera and viewport the pieces are drawn for: the watch's, the wide shot until told.
  engine::Camera figure_camera = BattleView::wide_camera();
  float figure_view_width = 1280.0f, figure_view_height = 720.0f;
  // False: the pieces show their own actors instead (the homecoming's close shots).
  bool instanced_troops = true;
  engine::NodeId root = 0;  // the scene's own node
  engine::NodeId grid = 0, doors = 0, markers = 0, fort_body = 0, shore = 0;
  engine::NodeId boat = 0, gangway = 0, spray = 0, sea = 0, collars = 0;
  int fort_level = 0;
  engine::Value device_slots = engine::Value::array();
  std::vector<engine::NodeId> shots;  // only grows; entry i shows missile record i
  std::shared_ptr<engine::Mesh> bolt_mesh, cannonball, puff_mesh;
  std::shared_ptr<engine::Material> water, wash;
  CoastScenery land;
  // The gate complex opens around the people it hides (the player in the gate passage, the
  // defenders behind its walls).
  std::unique_ptr<ActorOcclusion> occlusion;
  int puff_count = 0;
  // The render scale of the view it is drawn in; below 0.9 the puffs are fewer.
  float render_scale = 1.0f;
  bool built = false;

 private:
  void build_transport();
  void build_sea();
  void draw_missiles(const engine::Value& board, const engine::Value& slots, float alpha);
  void aim_turrets(const engine::Value& board);
  void rebuild_mounts(const engine::Value& slots);
  void show_piece(const engine::Value& board, const engine::Value& piece, bool enemy, float alpha,
                  std::vector<std::string>& obsolete);
  // The crowd's instances of every piece, from its actor's clip this frame.
  void draw_troops(float dt);
  // Takes the figure of that key off the board and out of the crowd.
  std::unique_ptr<BoardFigure> take_troop(const std::string& key);
  Mount* mount_of(int slot);
  void step_recoils(float dt);
  void place_turret(const Mount& mount);

  struct Recoil {
    int slot;
    float kick, seconds, left;
  };
  std::vector<Mount> mounts_;
  struct Puff {
    std::weak_ptr<engine::ParticleBurst> burst;
  };
  engine::World& world_;
  ModelMaterials& materials_;
  MaskMaker make_mask_;
  std::vector<Recoil> recoils_;
  std::vector<Puff> puffs_;
  std::vector<std::unique_ptr<BoardFigure>> leaving_;
  std::shared_ptr<engine::Material> puff_paint_, shot_paint_;
};

}  // namespace vellmar::view
