// The battle board's shapes and timings before the fort gate, as plain data: the shore with its
// steps, pier, reefs, pebbles and fences, the board's tiles and lines, the gate's door leaves,
// the three devices, the missiles and their flight arc, the raid boat and its landing timeline,
// the figures' clip choice and the raiders' brandishing. Board space: a unit a cell, y up, the
// fort toward -z and the sea toward +z; a yaw θ faces (sin θ, cos θ) in (x, z). The view
// (`Battlefield`) turns these into nodes.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::BattleShapes {

// The board's own stone, paler and greener than the kit's.
extern const glm::vec4 STONE;
extern const glm::vec4 IRON, BRASS, BOAT_WOOD;

struct Reef {
  float x, r, z;
};
inline constexpr std::array<Reef, 5> REEFS = {{{-2.8f, 1.3f, 10.6f},
                                               {10.5f, 1.1f, 11.7f},
                                               {-5.8f, 1.9f, 15.0f},
                                               {12.6f, 1.6f, 17.2f},
                                               {-0.95f, 0.47f, 13.0f}}};
inline constexpr glm::vec3 PIER_END{3.5f, 0.035f, 11.84f};
// Where the board's shore line runs: two rows past the last board row.
float shore();

// The raid boat's timeline: its resting place broadside to the shore, the seconds it sails in,
// between two raiders leaving it, and from the deckhouse door to the board cell.
inline constexpr glm::vec3 MOORED{3.65f, -0.045f, 11.45f};
inline constexpr float DOCK_TIME = 4.4f;
inline constexpr float EXIT_INTERVAL = 0.53f;
inline constexpr float WALK_TIME = 2.35f;
// The landing waits this long after mooring before the first raider moves.
inline constexpr float FIRST_EXIT = 0.5f;
// The gangway's hinge in boat space and its tilt when laid on the beach.
inline constexpr glm::vec3 GANGWAY_HINGE{0.0f, 0.7f, -0.77f};
inline constexpr float GANGWAY_DOWN = -0.43f;

// The figures' scale on the board and the height of their health label in their own units.
inline constexpr float FIGURE_SCALE = 0.56f;
inline constexpr float LABEL_HEIGHT = 2.34f;
// Where a device platform's mount stands (y and z; x from Defense::DEVICE_X).
inline constexpr float MOUNT_Y = 1.32f, MOUNT_Z = -4.25f;

// The board's vertex-colour paint: the lit material over the vertex colours, both faces drawn.
const MaterialDescription& board_material();
// A fresh kit with its surface begun.
VillageMesh kit_start();
// The kit's surface committed in the board's paint.
Mesh surface_mesh(VillageMesh& kit);

// --- The shore -------------------------------------------------------------------------------
// A rock shelf: three rings of nine points rising to `h`, the lower band darker, a fan on top.
void shelf(VillageMesh& kit, glm::vec3 c, float rx, float rz, float h, glm::vec4 color);
struct Pebble {
  float x, z, size;
};
// The pebbles of the beach and its sides, the same every time (none on the board or its fences).
std::vector<Pebble> pebbles();
// Steps, the pier (only with `ferry_pier`), reefs with their plants, pebbles and fences: one mesh.
Mesh shore_mesh(bool ferry_pier);
// The 72 tile squares, deployment rows in green, and the 19 grid lines.
Mesh tiles_mesh();
Mesh lines_mesh();
inline constexpr int TILE_COUNT = 72, LINE_COUNT = 19;
// The foam collar's placement under a reef.
glm::mat4 collar_transform(const Reef& reef);

// --- The gate's door leaves --------------------------------------------------------------------
// Board j (0 to 5) of a leaf: its height, rising from the hinge to the meeting edge.
float leaf_board_height(int j);
// The leaf of side -1 or +1 with its origin at the hinge.
Mesh door_leaf(int side);
// Where the door leaves hang, relative to the gate: their node's offset.
inline constexpr glm::vec3 DOORS_OFFSET{0.0f, 0.0f, 0.53f};
inline constexpr float LEAF_HINGE_X = 0.75f;

// --- Devices and missiles ----------------------------------------------------------------------
// A ten-sided tapered tube from a ring of radius r around a to one of radius `tip` around b,
// closed by a fan at b and open at a.
void turned(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float r, float tip, glm::vec4 color);
// The ring frame of a tube along `axis`: side and top, both unit length and square to it.
void tube_frame(glm::vec3 axis, glm::vec3& side, glm::vec3& top);
// A device model: kind 0 a rack of bows (and any kind not 1 or 2), 1 a large crossbow, 2 a wheeled
// cannon; part "whole", "base" or "turret" (anything else is "whole").
Mesh device(int kind, const std::string& part = "whole");
// The crossbow bolt (a shaft with a stone knob), its base at y 0, along z.
Mesh bolt();

// Where a missile record is drawn at the frame fraction alpha.
struct Flight {
  glm::vec3 at{0.0f};
  float yaw = 0.0f;
  float fraction = 0.0f;
};
Flight flight(const engine::Value& missile, float alpha);

// --- The raid boat ------------------------------------------------------------------------------
// The hull's half-beam and sheer at u (-1 stern to 1 bow), and a hull point at side s and height
// fraction q.
float hull_half_beam(float u);
float hull_sheer(float u);
glm::vec3 hull_point(float u, float s, float q);
// The hull, stem and stern, the deckhouse with its doorway, and the masts with their streamers.
Mesh boat_body();
Mesh gangway_mesh();
Mesh spray_mesh();

// The boat's place and yaw t seconds into the landing.
struct BoatPose {
  glm::vec3 at{0.0f};
  float yaw = 0.0f;
  float gangway_tilt = GANGWAY_DOWN;
};
BoatPose boat_pose(float t);
// The boat's and its gangway's placements (boat to board, gangway to boat).
glm::mat4 boat_transform(const BoatPose& pose);
glm::mat4 gangway_transform(float tilt);

// A raider leaving the boat `age` seconds after its turn came, for its cell `dest`.
struct Disembark {
  bool shown = false;
  glm::vec3 at{0.0f};
  float yaw = 0.0f;
  bool walking = false;
  // The splash ring, when this raider's foot is in the water: its place and scale.
  bool splash = false;
  glm::vec3 splash_at{0.0f}, splash_scale{1.0f};
  // Seconds since it reached its cell (brandishing), below 0 before.
  float waiting = -1.0f;
};
Disembark disembark(const BoatPose& boat, float age, glm::vec3 dest);
// Seconds from the landing's start to the raider's turn (the order among the board's foes).
float exit_delay(int order);
// The time the last of `foes` raiders reaches its cell.
float landing_end(std::size_t foes);

// --- Figures ------------------------------------------------------------------------------------
// The key of a piece's figure: "allies12", "foes3".
std::string troop_key(bool enemy, std::int64_t id);
// The clip a piece plays on a board in `frame`: "Walk" or "Idle", a swing for 10 frames, a hit for
// 4 (winning). "" when the figure should settle to "Idle" instead (a held gate's report).
std::string board_clip(const engine::Value& board, const engine::Value& piece, bool walking);
// A clip's play speed on the board.
float clip_speed(const std::string& clip);
// The stats text: health, then protection and attack.
std::string stats_text(const engine::Value& piece, bool enemy);

// The raiders' brandish: the phase of the 4.6 s cycle, the clip at that phase for a role, the
// attack clip's play position as a fraction of its length, and the pennant's tilt.
float flourish_phase(float time, std::int64_t id);
std::string flourish_clip(std::int64_t role, float phase);
float flourish_depth(std::int64_t role, float phase);
float pennant_tilt(float phase);
// The banner bearer's pennant, in the figure's own units.
Mesh pennant();

// A dust puff's burst.
struct PuffBurst {
  int count = 3;
  float lifetime = 0.21f;
  float speed_min = 0.7f, speed_max = 1.1f;
  float gravity = 5.5f;
  float scale_min = 0.45f, scale_max = 0.68f;
};
PuffBurst puff_burst(bool heavy, bool reduced);
// Puffs alive at most, in full and in reduced quality (below 0.9 of the render scale).
int puff_cap(float render_scale);
inline constexpr float REDUCED_SCALE = 0.9f;

// Turns `from` the shortest way toward `to` by the fraction f.
float turn_toward(float from, float to, float f);
// s² (3 - 2s) of s = (t - a) / (b - a) clamped to 0..1.
float ramp(float a, float b, float t);

}  // namespace vellmar::BattleShapes
