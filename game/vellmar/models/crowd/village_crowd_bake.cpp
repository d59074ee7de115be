// Reading the crowd's baked library: the meshes through the model reader, the float tables from
// the file's binary chunk, the work markers and the walk's stride from the figure's clip files.
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {
namespace {

// Bytes past the end read as 0, so a truncated file fails the tag comparisons in split_glb instead
// of reading outside the buffer. The memcpy takes the host's byte order, and .glb words are
// little-endian.
std::uint32_t word(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The JSON document and the binary chunk of a .glb file; false when it is not one.
bool split_glb(const std::vector<std::uint8_t>& b, nlohmann::json& doc, std::size_t& bin,
               std::size_t& bin_size) {
  // A 12-byte file header comes first, then the first chunk's length at 12, its type at 16 and its
  // JSON text from 20. Twenty bytes are therefore the least that can be examined.
  if (b.size() < 20 || word(b, 0) != 0x46546C67u) return false;  // "glTF"
  const std::size_t json_size = word(b, 12);
  if (word(b, 16) != 0x4E4F534Au || 20 + json_size > b.size()) return false;  // "JSON"
  // Exceptions are turned off for the parse, so malformed JSON comes back as a discarded value and
  // is refused below.
  doc = nlohmann::json::parse(b.begin() + 20, b.begin() + 20 + std::ptrdiff_t(json_size), nullptr,
                              false);
  if (doc.is_discarded()) return false;
  const std::size_t chunk = 20 + json_size;
  bin_size = word(b, chunk);
  bin = chunk + 8;
  // Only the chunk straight after the JSON is considered. Checking its end against the file here
  // is what lets view_floats test its ranges against bin_size alone.
  return word(b, chunk + 4) == 0x004E4942u && bin + bin_size <= b.size();  // "BIN"
}

// Copies one buffer view out as floats. A table that is no object, has no bufferView, names an
// index out of range or runs past the chunk gives an empty vector, which callers see as missing
// data.
std::vector<float> view_floats(const std::vector<std::uint8_t>& b, const nlohmann::json& doc,
                               std::size_t bin, std::size_t bin_size, const nlohmann::json& table) {
  std::vector<float> out;
  if (!table.is_object() || !table.contains("bufferView")) return out;
  const int index = table["bufferView"].get<int>();
  const auto& views = doc["bufferViews"];
  if (index < 0 || index >= int(views.size())) return out;
  const auto& v = views[std::size_t(index)];
  const std::size_t offset = v.value("byteOffset", std::size_t(0));
  const std::size_t length = v.value("byteLength", std::size_t(0));
  if (offset + length > bin_size) return out;
  // Whole floats only: a view of 10 bytes gives 2 floats and the last 2 bytes are dropped.
  out.resize(length / 4);
  std::memcpy(out.data(), b.data() + bin + offset, out.size() * 4);
  return out;
}

bool read_file(std::string_view path, std::vector<std::uint8_t>& out) {
  std::string bytes;
  if (engine::read_resource(path, bytes) != engine::Error::OK) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// The library keeps ownership of the mesh; the pointer is null for an unknown key.
const engine::Mesh* CrowdBake::mesh(std::string_view key) const {
  const auto at = meshes.find(key);
  return at == meshes.end() ? nullptr : at->second.get();
}

const CrowdClip* CrowdBake::clip(std::string_view name) const {
  const auto at = clips.find(name);
  return at == clips.end() ? nullptr : &at->second;
}

// Each failure returns a fresh empty library, not the partly filled one, so pose_rows == 0 is the
// sign shared() tests for.
CrowdBake CrowdBake::read(const std::vector<std::uint8_t>& bytes, std::string* error) {
  CrowdBake out;
  engine::ModelAsset asset;
  nlohmann::json doc;
  std::size_t bin = 0, bin_size = 0;
  if (!split_glb(bytes, doc, bin, bin_size) || !engine::load_model_bytes(bytes, asset, error)) {
    // The loader's own message is kept when it wrote one; the general text fills in only for an
    // empty string.
    if (error && error->empty()) *error = "not a crowd library";
    return {};
  }
  const nlohmann::json extras = nlohmann::json::parse(asset.extras_json, nullptr, false);
  if (!extras.is_object() || !extras.contains("poses") || !extras.contains("clips")) {
    if (error) *error = "the crowd library has no pose table";
    return {};
  }
  for (engine::ModelMesh& m : asset.meshes) {
    // A part needs one custom entry a vertex, since the bone numbers and weight are held there.
    if (m.data.custom.size() != m.data.positions.size()) continue;  // not a crowd part
    out.meshes[m.name] = engine::Mesh::make(std::move(m.data));
  }
  out.poses = view_floats(bytes, doc, bin, bin_size, extras["poses"]);
  out.pose_rows = extras["poses"].value("rows", 0);
  out.floats_per_row = extras["poses"].value("floats_per_row", 0);
  // The table must hold every row it announces: 100 rows of 12 floats need at least 1200. A longer
  // table is accepted.
  if (out.floats_per_row <= 0 ||
      out.poses.size() < std::size_t(out.pose_rows * out.floats_per_row)) {
    if (error) *error = "the crowd library's pose table is short";
    return {};
  }
  const std::vector<float> grips = view_floats(bytes, doc, bin, bin_size, extras["grips"]);
  // Grips are packed as x, y, z; an unfinished triple at the end is left out, so 7 floats give 2
  // grips.
  for (std::size_t i = 0; i + 2 < grips.size(); i += 3)
    out.grips.push_back({grips[i], grips[i + 1], grips[i + 2]});
  // A clip is stored as first row, row count and seconds. The count is raised to at least 1, so a
  // clip has a row to show.
  for (const auto& [name, c] : extras["clips"].items())
    if (c.is_array() && c.size() == 3)
      out.clips[name] = {c[0].get<int>(), std::max(1, c[1].get<int>()), c[2].get<double>()};
  // Dyes, outfits and the iris are optional: without them the tables stay empty and the read still
  // succeeds.
  out.dyes = view_floats(bytes, doc, bin, bin_size, extras.value("dyes", nlohmann::json()));
  out.dye_rows = extras.value("dyes", nlohmann::json::object()).value("rows", 0);
  for (const auto& o : extras.value("outfits", nlohmann::json::array()))
    out.outfits.push_back(o.get<std::string>());
  const int iris = extras.value("iris", -1);
  if (iris >= 0 && iris < int(asset.images.size())) out.iris_png = asset.images[std::size_t(iris)];
  return out;
}

const CrowdBake& CrowdBake::shared() {
  // A function-local static is built once, on the first call, even if several threads arrive
  // together; later calls return the same object.
  static const CrowdBake bake = [] {
    std::vector<std::uint8_t> bytes;
    std::string why;
    CrowdBake b;
    if (!read_file(figure::CROWD_BAKE, bytes)) {
      engine::log_error("CROWD_BAKE: cannot read " + std::string(figure::CROWD_BAKE));
    } else {
      // This assignment replaces the whole library, so the markers and the stride have to be
      // filled in after it.
      b = read(bytes, &why);
      if (b.pose_rows == 0) engine::log_error("CROWD_BAKE: " + why);
    }
    // The strike and the lift, and how far a walk cycle carries the figure.
    engine::ModelAsset clips;
    // The clip files are read even if the bake failed, which keeps the work timing available when
    // there is nothing to draw.
    if (read_file(figure::MOTIONS, bytes) && engine::load_model_bytes(bytes, clips, &why)) {
      if (auto c = clips.clips->find("BuildHammer"); c != clips.clips->end())
        b.contact_seconds = c->second->marker_time(figure::CONTACT_MARKER);
      if (auto c = clips.clips->find("PickUp"); c != clips.clips->end())
        b.lift_seconds = c->second->marker_time(figure::LIFT_MARKER);
    }
    engine::ModelAsset gaits;
    // The stride is held at 0.01 or more, so it stays positive whatever the clip file says.
    if (read_file(figure::GAITS, bytes) && engine::load_model_bytes(bytes, gaits, &why))
      if (auto c = gaits.clips->find(figure::WALK); c != gaits.clips->end())
        b.walk_stride = std::max(0.01, c->second->meta(figure::STRIDE_KEY, 1.0));
    return b;
  }();
  return bake;
}

}  // namespace vellmar
