// The dock arrival's content: who takes part (the player, the host on the wharf and the passenger
// rowing in), where each stands on the dock, the conversation, the shot's camera offsets and the
// cut-scene's timings. Read from a packaged JSON document; what is missing or out of range keeps
// its default and is logged by name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/types.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// One person of the arrival.
struct DockCastRecord {
  std::string role;  // "player", "host" or "passenger"
  MapPoint mark;     // x along the dock, y toward the water, in cells
  std::string name;  // a translation key or a text
  std::string model;                     // a packaged character scene instead of an actor
  std::optional<engine::Value> appearance;  // none: the wharf merchant's look
  std::string portrait;
  std::optional<engine::Color> ink;  // the subtitle name's colour; white when none
};

// One subtitle: who speaks it (a cast id) and its text (a key or a text); the rest of the entry
// passes into the dialogue page.
struct DockLineRecord {
  std::string who;
  std::string text;
  engine::Value extra = engine::Value::object();
};

struct DockStory {
  static constexpr std::string_view PATH = "game/vellmar/story/dock_arrival.json";

  std::map<std::string, DockCastRecord> cast;
  std::vector<DockLineRecord> lines;
  // The shot's offsets from its aim in the dock's frame (x along the dock, y up, z toward the
  // water): on the river, as the skiff comes in, and once the passenger is ashore.
  engine::Vec3 river_camera{2.3f, 1.5f, 2.4f};
  engine::Vec3 landing_camera{1.2f, 1.1f, 2.3f};
  engine::Vec3 conversation_camera{0.38f, 0.8f, 1.56f};
  double reaction_seconds = 1.65;
  double bars_seconds = 0.5;
  double camera_blend_seconds = 1.45;
  double sail_seconds = 6.0;
  double landing_seconds = 2.1;
  std::int64_t approach_cells = 6;

  // The story from a parsed document: every field that is present, of the right type and in
  // range replaces its default; each one that is not is logged with the source's name. Lines
  // whose speaker is not in the cast are left out.
  static DockStory from_value(const engine::Value& doc, std::string_view source);
  // The packaged story; a missing or damaged document logs and gives the defaults.
  static DockStory load(std::string_view path = PATH);

  // The cast id of the first entry with the role, "" when none.
  std::string id_of(std::string_view role) const;
};

}  // namespace vellmar
