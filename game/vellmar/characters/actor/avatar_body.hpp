// The player avatar's figure: the character actor as the avatar controller sees it (its work
// and gait clips, the arm actions of field work, the hand tool and what it carries), with the
// work clips and the hand tool's tracks checked when they load.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"
#include "game/vellmar/avatar/pioneer.hpp"

namespace vellmar {

// Where the hand tool sits through each work clip: clip name (without "work/") -> samples taken
// 30 times a second, each position x, y, z and rotation x, y, z, w in the figure's own space.
struct ToolTracks {
  static constexpr std::string_view PATH = "game/vellmar/player/tool_tracks.json";
  static constexpr double RATE = 30.0;
  std::map<std::string, std::vector<std::array<float, 7>>, std::less<>> tracks;

  // Reads the file's text; false with the reason (naming the clip) for anything malformed: not
  // an object, a track that is no list or empty, a sample that is not seven finite numbers, a
  // rotation of zero length.
  static bool parse(const std::string& text, ToolTracks& out, std::string* error);
  // The packaged file, loaded once; a bad file stops the program naming the clip.
  static const ToolTracks& shared();
  // The tool's transform at the clip position (seconds) blended between its two samples; false
  // when the clip has no track.
  bool sample(std::string_view clip, double seconds, engine::Vec3& position,
              engine::Quat& rotation) const;
};

// The work clips of the character content, each swing's impact marker checked: "SwordSlash" must
// carry "Strike", "PickUp" "握稳起箱", "Hoe" and "BuildHammer" "Contact". Null with the reason
// naming the clip when one is missing.
std::shared_ptr<const engine::ClipLibrary> check_work_clips(
    std::shared_ptr<const engine::ClipLibrary> clips, std::string* error);
// The packaged work clips, loaded and checked once; a bad file stops the program naming the clip.
std::shared_ptr<const engine::ClipLibrary> shared_work_clips();

class ActorBody : public AvatarBody, public GearFigure {
 public:
  // The actor must have entered its world; its player gets the "work" and "travel" libraries.
  ActorBody(Actor& actor, std::shared_ptr<const engine::ClipLibrary> work,
            const ToolTracks& tracks);

  bool has_clip(const std::string& clip) const override;
  double clip_length(const std::string& clip) const override;
  double marker_time(const std::string& clip, const std::string& marker) const override;
  void play(const std::string& clip, double blend, double rate) override;
  void set_rate(double rate) override;
  std::string current_clip() const override;
  double clip_position() const override;
  void advance(double seconds) override;
  void seek(double seconds) override;
  void stop() override;
  double arm_play(const std::string& action, double x, double height, double y) override;
  bool arm_advance(double seconds) override;
  void arm_cancel() override;
  void show_tool(const std::string& key) override;
  void pose_tool() override;
  void show_carried(const std::string& item) override;
  void place(double x, double height, double y, double yaw) override;
  void apply_look(const engine::Value& appearance, const std::string& head) override;
  void show_worn(const std::string& body_item) override;
  void footfalls() override;
  double cadence(bool running) const override;

  // The figure as the worn-gear display sees it: bones, attachments that follow them, the clip
  // and the placement.
  engine::World& world() override { return *actor_.world(); }
  int bone(std::string_view name) const override;
  engine::Mat4 bone_rest(int bone) const override;
  engine::NodeId attach(int bone) override;
  void detach(engine::NodeId attachment) override;
  std::string_view current_animation() const override;
  engine::Mat4 world_transform() const override;

  Actor& actor() { return actor_; }
  const GearDisplay& gear() const { return gear_; }
  // The shown tool's node, 0 when none.
  engine::NodeId tool_node() const;
  const std::string& tool() const { return tool_; }

 private:
  engine::ClipPlayer& player() const;
  Actor& actor_;
  const ToolTracks& tracks_;
  std::map<std::string, engine::NodeId> tools_;
  std::string tool_, carried_;
  double rate_ = 1.0;
  GearDisplay gear_;
  std::vector<std::pair<engine::NodeId, int>> attachments_;  // node, bone
};

}  // namespace vellmar
