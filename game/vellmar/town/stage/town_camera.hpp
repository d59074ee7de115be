// The town's isometric camera: it follows the player outdoors, frames a room from inside, and
// closes in on a talk or a story so that everyone in it fits above the middle of the picture.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// What the camera frames this frame.
struct CameraTarget {
  double aspect = 16.0 / 9.0;  // the layer's width over its height
  // Outdoors: the player's town point, the walking height there and the outdoor span.
  MapPoint position_2d;
  double ground = 0.0;
  double zoom = 10.4;
  // Inside a room: its floor rectangle and the factor on its span.
  std::optional<MapRect> room;
  double room_zoom = 1.0;
  // A talk: the hero and the partner (drawn this frame); a story: the hero and its actors.
  glm::dvec3 hero{0.0};
  std::optional<glm::dvec3> partner;
  std::vector<glm::dvec3> story_actors;
};

class TownCamera {
 public:
  static constexpr glm::dvec3 OFFSET{18.0, 18.0, 18.0};  // from the focus to the camera
  static constexpr double FAR = 72.0;
  static constexpr double TALK_SPAN = 5.3, STORY_SPAN = 5.1;
  static constexpr double CLOSE_BLEND = 4.6, AIM_BLEND = 9.0, SPAN_BLEND = 6.2;
  static constexpr double PET_MARGIN = 1.0;

  enum class Framing { OUTDOORS, ROOM, TALK, STORY };
  struct Aim {
    glm::dvec3 point{0.0};
    double span = 10.4;
    Framing framing = Framing::OUTDOORS;
    bool close_up() const { return framing == Framing::TALK || framing == Framing::STORY; }
  };

  TownCamera();
  // The camera's right and up axes (the view direction never turns).
  static glm::dvec3 right();
  static glm::dvec3 up();
  // Where the camera aims and how much it shows for the target.
  static Aim aim_for(const CameraTarget& target);
  // Eases (or with `snap` jumps) toward the target's aim; false when a close-up already rests on
  // its pose, in which case nothing changed.
  bool pose(const CameraTarget& target, bool snap, double dt);
  // True while the point lies no more than `margin` outside each plane of the view volume.
  bool near_view(const glm::dvec3& point, double aspect, double margin = PET_MARGIN) const;

  glm::dvec3 focus{0.0};
  double span = 10.4;
  engine::Camera lens;
  Framing framing = Framing::OUTDOORS;  // of the last pose

 private:
  void place();
};

}  // namespace vellmar
