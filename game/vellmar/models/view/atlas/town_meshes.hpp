// The town's pre-baked house meshes, read from the packaged files the content tools bake: at once,
// or loaded in the background while frames go on; and the regional map's houses of the whole
// town, read or, when their file is missing or refused, built now from the town's plan.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/resource_loader.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace framework {
class FrameClock;
}

namespace vellmar {
class TownLayout;
}

namespace vellmar::view {

// Resource path of a pre-baked house: the building kit's house folder followed by the id.
std::string baked_house_path(std::string_view id);
// The source every pre-baked house is baked from: the town's plan and the kits that draw it. A
// file baked from another source is refused.
std::uint32_t baked_house_source();

// The pre-baked mesh of a plot's house (or "atlas_city", the whole town), read now: none when it
// is missing, is not a baked mesh, is damaged or baked from another source, or the id is not a
// plain name; `why` then says which.
std::optional<Mesh> baked_house(std::string_view id, std::string* why = nullptr);
// The same, for a caller that may wait: without a clock, or where the loader has no threads, it
// reads at once and calls `done` before returning; otherwise it asks the loader for a background
// load and polls it once a frame on the clock, then calls `done` with the mesh, or none when the
// request is refused (at once) or the load fails. The clock must outlive the wait.
void baked_house(std::string_view id, framework::FrameClock* clock,
                 std::function<void(std::optional<Mesh>)> done,
                 engine::ResourceLoader& loader = engine::ResourceLoader::shared());

// The regional map's town houses: the packaged "atlas_city", or, when that is missing or refused,
// every house built now from the plan (which the log reports).
Mesh atlas_city_houses(const TownLayout& town);

}  // namespace vellmar::view
