// The staff stage: the live picture at the head of a workplace's posts. The building's model as
// the thumbnail shows it, with every resident holding one of its posts standing at his work place
// in working pose, carters pushing their handcarts to and fro, and a small pointer over the
// chosen worker. The workers are copies of the residents' records drawn by a crowd of the
// stage's own; nothing the stage does reaches the village.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/figures/loads.hpp"
#include "game/vellmar/ui/residents/staff_picture.hpp"

namespace vellmar {

class StaffStage : public StaffPicture {
 public:
  // Seats side by side: the spacing at a freight yard and at a mine, and their depth.
  static constexpr double FREIGHT_SPACING = 0.64, MINE_SPACING = 0.43;
  static constexpr double FREIGHT_DEPTH = 0.79, MINE_DEPTH = 0.69, MINE_ARC = 0.08;
  static constexpr double MARK_LIFT = 0.02;
  // A kind without a stance point shows its workers here.
  static constexpr MapPoint IDLE_MARK{0.0, 0.68};
  // Each seat's clock runs this much ahead of the one before, so workers are out of step.
  static constexpr double SEAT_LAG = 0.87;
  // A carter's round: pick up, walk out loaded, drop, walk back empty.
  static constexpr double WALK_SECONDS = 0.86;
  static double cycle_seconds();
  static constexpr engine::Vec3 WALK_OUT{0.044f, 0.0f, 0.24f};
  static constexpr double FREIGHT_YAW = 0.18;
  // Where the pointer is aimed above a figure, and how close to the top it may stand.
  static constexpr double POINTER_HEIGHT = 0.59;
  static constexpr float POINTER_LIFT = 2.0f, POINTER_TOP = 14.0f;

  struct Worker {
    CrowdAnchor figure;
    Puppet doll;
    ResidentRecord record = engine::Value::object();  // the copy made at mount
    int seat = 0;
    std::string item;  // what the worker handles ("work_item" of the copy)
  };

  StaffStage();
  ~StaffStage() override;

  // Builds the picture: one occupant a seat (an empty record for a vacant one); `tools_by_id`
  // maps a miner's id as text to his pick.
  void mount(const std::string& kind, int level, const std::vector<ResidentRecord>& occupants,
             int today, const engine::Value& tools_by_id = engine::Value::object());
  // One frame of the workers and the pointer; the platform's frame update calls it while staffed.
  void step(double dt);

  // The mark of seat i of n at the kind's workplace, model space.
  static engine::Vec3 mark_of(const std::string& kind, int i, int n);
  // A carter's record at t seconds into his round (the mount copy, the parcel he handles), and
  // how far out along his walk he stands (0 at the mark, 1 at the far end).
  static ResidentRecord carter_at(const ResidentRecord& copy, const std::string& item, double t);
  static double walk_share(double t);

  std::string job;
  int day = 0;
  std::vector<engine::Vec3> marks;
  bool split_slots = false;
  std::vector<Worker> workers;
  double elapsed = 0.0;
  // The pointer's tip point in the control, and whether it stands this frame.
  engine::ui::vec2 pointer_at{0.0f};
  bool pointer_shown = false;
  Crowd crowd;
  Loads loads;
  engine::NodeId root = 0;

  void render_picture(engine::Renderer& renderer) override;

 protected:
  void _process(double dt) override;
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  engine::Vec3 place(const Worker& w, double clock) const;
};

}  // namespace vellmar
