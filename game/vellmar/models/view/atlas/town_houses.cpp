// The town's pre-baked houses: read at once or loaded in the background and polled once a frame,
// checked against the source they must be baked from; the regional map's whole-town houses.
#include <fstream>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/town_houses_key.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"

namespace vellmar::view {

namespace {

using Done = std::function<void(std::optional<Mesh>)>;

// Plot ids are plain names; anything else could reach outside the house folder.
bool plain_name(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The file's bytes read in one piece (the whole town is most of a megabyte: growing a buffer as
// it comes costs more than decoding it). False when no content root has it or it cannot be read.
bool read_whole(const std::string& path, std::string& out) {
  const std::string file = engine::resource_file(path);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return false;
  out.resize(std::size_t(size));
  in.seekg(0);
  return bool(in.read(out.data(), size));
}

std::any decoded(std::string bytes) {
  Mesh mesh;
  if (!decode_baked_mesh(bytes, baked_house_source(), mesh)) return {};
  return mesh;
}

// One look at the load each frame until it is over.
void poll(std::string path, framework::FrameClock* clock, Done done,
          engine::ResourceLoader* loader) {
  clock->next_frame([path = std::move(path), clock, done = std::move(done), loader]() mutable {
    switch (loader->status(path)) {
      case engine::ResourceLoadStatus::IN_PROGRESS:
        poll(std::move(path), clock, std::move(done), loader);
        return;
      case engine::ResourceLoadStatus::LOADED:
        done(std::any_cast<Mesh>(loader->take(path)));
        return;
      default:
        loader->take(path);
        engine::log_warning("BAKED_HOUSE: " + path + " cannot be read or is refused by its checks");
        done(std::nullopt);
        return;
    }
  });
}

}  // namespace

std::string baked_house_path(std::string_view id) {
  return std::string(TownBuildings::HOUSE_DIR) + std::string(id);
}

std::uint32_t baked_house_source() { return TOWN_HOUSES_SOURCE_KEY; }

std::optional<Mesh> baked_house(std::string_view id, std::string* why) {
  if (!plain_name(id)) {
    if (why) *why = "not a plain house name";
    return std::nullopt;
  }
  std::string bytes;
  if (!read_whole(baked_house_path(id), bytes)) {
    if (why) *why = "missing or unreadable";
    return std::nullopt;
  }
  Mesh mesh;
  std::string reason;
  if (!decode_baked_mesh(bytes, baked_house_source(), mesh, &reason)) {
    if (why) *why = "refused (" + reason + ")";
    return std::nullopt;
  }
  return mesh;
}

void baked_house(std::string_view id, framework::FrameClock* clock, Done done,
                 engine::ResourceLoader& loader) {
  if (!clock || !loader.threaded()) {
    done(baked_house(id));
    return;
  }
  if (!plain_name(id)) {
    done(std::nullopt);
    return;
  }
  std::string path = baked_house_path(id);
  if (loader.request(path, decoded) != engine::Error::OK) {
    done(std::nullopt);
    return;
  }
  poll(std::move(path), clock, std::move(done), &loader);
}

Mesh atlas_city_houses(const TownLayout& town) {
  std::string why;
  if (std::optional<Mesh> read = baked_house("atlas_city", &why)) return std::move(*read);
  const bool missing = why.rfind("missing", 0) == 0;
  const std::string line =
      "BAKED_HOUSE: " + baked_house_path("atlas_city") + " " + why + "; building the houses now";
  if (missing) {
    engine::log_warning(line);
  } else {
    engine::log_error(line);
  }
  return town_houses(town);
}

}  // namespace vellmar::view
