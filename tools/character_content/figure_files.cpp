// The figure's model files, clip libraries, accessories and pictures.
#include <filesystem>
#include <fstream>

#include "tools/character_content/content.hpp"
#include "tools/character_content/figure.hpp"
#include "tools/character_content/glb.hpp"
#include "tools/character_content/motions.hpp"
#include "tools/character_content/pictures.hpp"
#include "tools/character_content/wardrobe.hpp"

namespace character_content {

namespace f = vellmar::figure;

namespace {

// Builds the figure's content in code and writes it under one root folder: models, clip libraries,
// accessories and pictures. Each model gets its own GlbWriter, filled in a fixed order: skeleton,
// then skin and materials, then the parts that refer to both by index. The clip libraries need
// only the skeleton and the clips. The first failed write ends the run with false, and files
// written before it stay on disk.
std::string path_of(const std::string& root, std::string_view resource) { return root + "/" + std::string(resource); }

// Creates the parent folders first, since an ofstream can create a file but not a directory. The
// single test after the write also catches a failed open, because that leaves the stream in a
// failed state.
bool write_png(const std::string& path, const Picture& p, std::string* error) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const auto bytes = encode_png(p.width, p.height, p.rgba);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Markers become an object keyed by name, so of two markers with one name the later time is kept.
// Metadata is copied last, so a metadata key such as "length" would replace the value set here.
nlohmann::json clip_extras(const engine::Clip& c) {
  nlohmann::json e = nlohmann::json::object();
  nlohmann::json markers = nlohmann::json::object();
  for (const auto& m : c.markers) markers[m.name] = m.time;
  e[std::string(f::MARKERS_KEY)] = markers;
  e["length"] = c.length;
  for (const auto& [k, v] : c.metadata) e[k] = v;
  return e;
}

// Plain materials per surface kind, in the authored colours.
struct Materials {
  // Indices from add_material, passed on to add_part. Without a face, face and eyes stay 0, which
  // is also the skin's index, so read them only when with_face was true.
  int skin, hair, ink, headwear, lash, textile, face, eyes;
};

Materials add_materials(GlbWriter& w, bool with_face) {
  Materials m{};
  m.skin = w.add_material("Skin", engine::WHITE);
  m.hair = w.add_material("Hair", engine::WHITE, -1, 0.7f);
  m.ink = w.add_material("Ink", engine::WHITE);
  m.headwear = w.add_material("Headwear", engine::WHITE, -1, 0.6f);
  m.lash = w.add_material("Lash", engine::WHITE);
  m.textile = w.add_material("Textile", engine::WHITE);
  if (with_face) {
    const Picture mouths = mouth_atlas(), iris = default_iris();
    m.face = w.add_material("Face", engine::WHITE, w.add_image("face_mouths", encode_png(mouths.width, mouths.height, mouths.rgba)));
    // glTF multiplies the texture by the base colour, so IRIS_BASE tints the picture. Roughness
    // 0.3 makes the eyes glossier than the hair at 0.7.
    m.eyes = w.add_material("Eyes", hex(f::IRIS_BASE), w.add_image("iris", encode_png(iris.width, iris.height, iris.rgba)), 0.3f);
  }
  return m;
}

// A skin of -1 makes add_part leave out joints and weights, so these files need no skeleton.
bool write_single(const std::string& path, const Part& part, std::string* error) {
  GlbWriter w;
  const int mat = w.add_material(part.name, engine::WHITE, -1, 0.7f);
  w.add_part(part, -1, mat);
  return w.write(path, error);
}

}  // namespace

bool write_figure_files(const f::WardrobeCatalog& cat, const std::string& root, std::string* error) {
  const auto& skeleton = rest_skeleton();
  {
    GlbWriter w;
    w.add_skeleton(skeleton);
    const int skin = w.add_skin(skeleton);
    const Materials m = add_materials(w, true);
    w.add_part(build_body(0), skin, m.skin);
    w.add_part(build_ears(0), skin, m.skin);
    w.add_part(build_face(0), skin, m.face);
    w.add_part(build_lids(0), skin, m.lash);
    w.add_part(build_eyes(0), skin, m.eyes);
    // Each hair goes in twice, once for each value of build_hair's flag, so a viewer switches
    // between the two by choosing a mesh.
    for (const auto& h : cat.hair) {
      w.add_part(build_hair(h, false, 0), skin, m.hair);
      w.add_part(build_hair(h, true, 0), skin, m.hair);
    }
    // The hood outfit is left out here because it has a model of its own below.
    for (const auto& o : cat.outfits)
      if (o.id != f::HOOD_OUTFIT_ID) w.add_part(build_outfit(o, 0), skin, m.textile);
    for (const auto& id : cat.headwear)
      if (!id.empty()) w.add_part(build_headwear(id, 0), skin, m.headwear);
    for (int b = 0; b < cat.brows; ++b) w.add_part(build_brow(b, 0), skin, m.ink);
    if (!w.write(path_of(root, f::WARDROBE_MODEL), error)) return false;
  }
  {
    GlbWriter w;
    w.add_skeleton(skeleton);
    const int skin = w.add_skin(skeleton);
    // One picture serves twice: embedded as the hood's texture and written as a separate PNG.
    const Picture print = hood_back_print();
    const int mat = w.add_material("Hood", engine::WHITE, w.add_image("hood_back_print", encode_png(print.width, print.height, print.rgba)));
    w.add_part(build_hood(0), skin, mat);
    if (!w.write(path_of(root, f::HOOD_MODEL), error)) return false;
    if (!write_png(path_of(root, f::HOOD_BACK_PRINT), print, error)) return false;
  }
  // These models hold bones and clips but no mesh. add_clip finds its bones by name among the
  // skeleton's nodes, so without add_skeleton each track would be dropped.
  for (const bool gaits : {true, false}) {
    GlbWriter w;
    w.add_skeleton(skeleton);
    for (const auto& c : gaits ? build_gaits() : build_motions()) w.add_clip(c, clip_extras(c));
    if (!w.write(path_of(root, gaits ? f::GAITS : f::MOTIONS), error)) return false;
  }
  {
    GlbWriter w;
    w.add_skeleton(skeleton);
    for (const auto& c : build_combat_motions()) w.add_clip(c, clip_extras(c));
    if (!w.write(path_of(root, f::COMBAT_MOTIONS), error)) return false;
  }
  if (!write_single(path_of(root, f::GUIDE_LOCKS), build_hair_tie(), error)) return false;
  if (!write_single(path_of(root, f::GUIDE_LEDGER), build_ledger(), error)) return false;
  {
    GlbWriter w;
    w.add_skeleton(skeleton);
    const int skin = w.add_skin(skeleton);
    const int mat = w.add_material("Skin", engine::WHITE);
    w.add_part(build_grip_body(), skin, mat);
    if (!w.write(path_of(root, f::MIRROR_GRIP_BODY), error)) return false;
  }
  if (!write_png(path_of(root, f::MOUTH_ATLAS), mouth_atlas(), error)) return false;
  for (int i = 1; i <= 3; ++i) {
    // iris_svg counts from 1 while IRIS_PICTURES is indexed from 0, so picture 3 takes its path
    // from entry 2.
    const std::string path = path_of(root, f::IRIS_PICTURES[static_cast<std::size_t>(i - 1)]);
    std::ofstream out(path, std::ios::binary);
    out << iris_svg(i);
    if (!out) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace character_content
