// Building the figure's shared library from the model files, and its shared materials.
#include "game/vellmar/characters/actor/figure_library.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/wardrobe_catalog.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {
namespace {

// Builds the process's one figure library from the wardrobe, hood and gait models and hands out
// its parts and materials. The loaders must be stored through use_gpu before the first call to
// shared, because build asks them for pictures and programs at once, and an unset loader yields
// handle 0. That first call aborts the process if build fails. Build splits the body, rebinds the
// hood, merges the clips and divides the remaining meshes between part table and template. Dye and
// plain materials are made later, on first request, and cached under a mutex.
FigureGpu& gpu() {
  static FigureGpu g;
  return g;
}

engine::ShaderId program(const std::string& name) { return gpu().shader ? gpu().shader(name) : 0; }
engine::TextureId picture(const std::string& path) {
  return gpu().texture ? gpu().texture(path) : 0;
}
// Empty bytes give handle 0 without a call to the decoder.
engine::TextureId picture(const std::vector<std::uint8_t>& png) {
  return gpu().png && !png.empty() ? gpu().png(png) : 0;
}

bool load(std::string_view path, engine::ModelAsset& out, std::string* error) {
  const std::string file = engine::resource_file(path);
  if (file.empty()) {
    if (error) *error = std::string(path) + " is missing";
    return false;
  }
  return engine::load_model(file, out, error);
}

// Rest data with the surface codes in the custom channel (the dye program reads them there).
std::shared_ptr<const engine::MeshData> rest_of(const engine::ModelMesh& m) {
  auto d = std::make_shared<engine::MeshData>(m.data);
  // The codes are used only when there is exactly one per vertex; otherwise the custom channel
  // stays as the model loaded it.
  if (!m.surface_codes.empty() && m.surface_codes.size() == d->positions.size()) {
    d->custom.resize(d->positions.size());
    for (std::size_t i = 0; i < d->positions.size(); ++i)
      d->custom[i] = {m.surface_codes[i], 0, 0, 0};
  }
  // The model's own materials are dropped, so the shared rest mesh carries geometry alone.
  for (auto& s : d->surfaces) s.material = nullptr;
  return d;
}

// Copies every vertex of the body and swaps only the index list. The indices therefore keep their
// meaning, and skin weights and blend shapes still line up with the vertices. One surface spans
// the whole new list.
std::shared_ptr<const engine::MeshData> with_triangles(const engine::MeshData& body,
                                                       std::vector<std::uint32_t> indices) {
  auto d = std::make_shared<engine::MeshData>(body);
  d->indices = std::move(indices);
  d->surfaces = {{0, static_cast<std::uint32_t>(d->indices.size()), nullptr}};
  return d;
}

// The cloak's back takes the print: its vertices are those mapped cylindrically round the body
// (u from the bearing behind, v down from the shoulders); the cowl's own uvs are not.
void mark_back_print(engine::MeshData& d) {
  if (d.uvs.size() != d.positions.size()) return;
  // The resize keeps the surface codes that rest_of put in the first component; the loop below
  // writes only the second, g.
  d.custom.resize(d.positions.size());
  constexpr float PI = 3.14159265358979f;
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const engine::Vec3 q = d.positions[i];
    // Straight behind the body (x = 0, z negative) the angle is 0 and u is 0.5. Height 0.9 gives v
    // = 0, 0.6 gives 0.5 and 0.3 gives 1. A vertex whose stored uv matches this within 0.001
    // counts as cylindrically mapped.
    const engine::Vec2 want{0.5f + std::atan2(q.x, -q.z) / (2 * PI) * 2.2f, (0.9f - q.y) / 0.6f};
    // Only the back half: triangles across the seam at the front would smear the picture.
    const bool mapped = std::fabs(d.uvs[i].x - want.x) < 1e-3f && std::fabs(d.uvs[i].y - want.y) < 1e-3f;
    d.custom[i].g = mapped && q.z < 0.05f && want.x > -0.1f && want.x < 1.1f ? 1.0f : 0.0f;
  }
}

std::string prefix_of(std::string_view name) { return std::string(name.substr(0, name.find('_'))); }

bool is_part(std::string_view name) {
  const std::string p = prefix_of(name);
  // The underscore is required: a mesh named plain "Hair" is not a wardrobe part and goes to the
  // template instead.
  return name.find('_') != std::string_view::npos &&
         (p == "Hair" || p == "Covered" || p == "Headwear" || p == "Outfit" || p == "Brow");
}

// The common start of the face, plain and outfit materials. Every dye and the pigment ratio begin
// at 1 and the back print is off, so callers set only what differs.
std::shared_ptr<engine::Material> dye_base(engine::ShaderId shader, figure::Surface kind) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  m->shader = shader;
  m->cull = engine::CullMode::NONE;
  m->set("surface_kind", engine::ShaderParam::real(static_cast<float>(kind)));
  m->set("pigment_ratio", engine::ShaderParam::vec3({1, 1, 1}));
  m->set("village_lighting", engine::ShaderParam::real(0));
  for (std::string_view c : figure::CLOTH_CHANNELS)
    m->set("dye_" + std::string(c), engine::ShaderParam::vec3({1, 1, 1}));
  m->set("use_back_print", engine::ShaderParam::real(0));
  return m;
}

}  // namespace

float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Ratio per channel, taken in linear light. For color 0x800000 over base 0xFF0000, red is about
// 0.216 / 1 = 0.216, while green and blue have a zero base and give 1.
engine::Vec3 linear_ratio(std::uint32_t color, std::uint32_t base) {
  auto ch = [](std::uint32_t rgb, int shift) {
    return srgb_to_linear(static_cast<float>((rgb >> shift) & 0xff) / 255.0f);
  };
  auto ratio = [&](int shift) {
    const float b = ch(base, shift);
    // A black base channel cannot be divided by, so it yields the neutral ratio 1.
    return b > 0.0f ? ch(color, shift) / b : 1.0f;
  };
  return {ratio(16), ratio(8), ratio(0)};
}

void FigureLibrary::use_gpu(FigureGpu g) { gpu() = std::move(g); }

FigureLibrary& FigureLibrary::shared() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // build and the hat hook below run a single time.
  static std::unique_ptr<FigureLibrary> lib = [] {
    std::string why;
    auto built = build(&why);
    if (built == nullptr) {
      engine::log_error(std::string(PACK_FAILURE) + " (" + why + ")");
      std::fprintf(stderr, "%s\n", std::string(PACK_FAILURE).c_str());
      std::abort();
    }
    // Carried hats are the figure's own hat parts, in their rest shape.
    HandTools::use_part_library(
        [parts = &built->_parts](std::string_view id) -> std::shared_ptr<engine::Mesh> {
          // The hook can be called from several threads, and this lock covers both the lookup and
          // the insertion. One mesh is kept per hat id; ids that are not headwear return null and
          // are not remembered.
          static std::mutex mutex;
          static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
          std::lock_guard lock(mutex);
          if (auto it = meshes.find(id); it != meshes.end()) return it->second;
          auto part = parts->find(id);
          if (part == parts->end() ||
              !std::string_view(part->first).starts_with(figure::HEADWEAR_PREFIX))
            return nullptr;
          // Works on a copy, since the part's rest mesh is shared with the figures. Without blend
          // shapes, joints and weights the hat becomes a static mesh that needs no skeleton.
          engine::MeshData d = *part->second.mesh;
          d.blend_shapes.clear();
          d.joints.clear();
          d.weights.clear();
          return meshes[std::string(id)] = engine::Mesh::make(std::move(d));
        });
    // Moving the unique_ptr out does not move the library itself, so the pointer to _parts
    // captured by the hook stays valid.
    return built;
  }();
  return *lib;
}

FigureLibrary::Split FigureLibrary::split_body(const engine::MeshData& body) {
  Split out;
  // Only the first surface is split, or the whole index list when the mesh has no surfaces.
  const std::uint32_t end = body.surfaces.empty() ? static_cast<std::uint32_t>(body.indices.size())
                                                  : body.surfaces[0].first + body.surfaces[0].count;
  const std::uint32_t first = body.surfaces.empty() ? 0 : body.surfaces[0].first;
  std::vector<std::uint32_t> neck;
  // An incomplete last triangle is skipped: with 7 indices from 0, t = 0 and t = 3 are taken, and
  // t = 6 fails because 8 is not below 7.
  for (std::uint32_t t = first; t + 2 < end && t + 2 < body.indices.size(); t += 3) {
    const std::uint32_t a = body.indices[t], b = body.indices[t + 1], c = body.indices[t + 2];
    // The triangle's centre decides for all three corners, so a triangle goes whole to one side
    // and is never cut.
    const engine::Vec3 m =
        (body.positions[a] + body.positions[b] + body.positions[c]) * (1.0f / 3.0f);
    const figure::Point p{m.x, m.y, m.z};
    // Hand triangles go into both lists, because the clothed body still shows its hands. A
    // triangle that is neither hand, neck opening nor head enters neither list and remains only in
    // the bare body.
    if (figure::in_hand(p)) {
      out.hands.insert(out.hands.end(), {a, b, c});
      out.clothed.insert(out.clothed.end(), {a, b, c});
    } else if (figure::in_neck_opening(p) || p.y > figure::NECK_Y) {
      // Above the neck line is the head, which no outfit covers: trimming it opened the jaw.
      neck.insert(neck.end(), {a, b, c});
      out.clothed.insert(out.clothed.end(), {a, b, c});
    }
  }
  if (neck.empty()) out.clothed = out.hands;
  return out;
}

std::unique_ptr<FigureLibrary> FigureLibrary::build(std::string* error) {
  engine::ModelAsset model, hood, gaits;
  if (!load(figure::WARDROBE_MODEL, model, error) || !load(figure::HOOD_MODEL, hood, error))
    return nullptr;
  // The gait file has its own error string, so the caller's error is written only by failures that
  // end the build.
  std::string gait_error;
  if (!load(figure::GAITS, gaits, &gait_error)) engine::log_error("FIGURE_GAITS: " + gait_error);
  const engine::ModelMesh* body = model.mesh(figure::BODY);
  if (body == nullptr || body->skin < 0 || model.skins.empty()) {
    if (error) *error = "the model has no skinned \"Body\"";
    return nullptr;
  }
  auto lib = std::make_unique<FigureLibrary>();
  lib->skeleton = model.skeleton;
  const engine::Skin& body_skin = model.skins[static_cast<std::size_t>(body->skin)];
  // A mesh without a skin of its own borrows the body's.
  auto skin_of = [&](const engine::ModelMesh& m) {
    return std::make_shared<const engine::Skin>(
        m.skin >= 0 ? model.skins[static_cast<std::size_t>(m.skin)] : body_skin);
  };

  // 1. The body split by triangle centre.
  const auto rest_body = rest_of(*body);
  const Split split = split_body(*rest_body);
  lib->body_bare = rest_body;
  lib->body_hands = with_triangles(*rest_body, split.hands);
  lib->body_clothed = with_triangles(*rest_body, split.clothed);

  // 2. The hood, bound to the body's bind poses by bone name.
  const engine::ModelMesh* cloak = hood.mesh(figure::HOOD_MESH);
  if (cloak == nullptr || cloak->skin < 0) {
    if (error) *error = "the hooded outfit has no skinned \"HoodThreeHead\"";
    return nullptr;
  }
  engine::Skin hood_skin = engine::rebind(hood.skins[static_cast<std::size_t>(cloak->skin)],
                                          *hood.skeleton, *model.skeleton);
  // A hood joint that lands on a body bone takes the body's inverse bind, so hood and body deform
  // from the same rest pose. Joints the body skin does not use keep the values from rebind, and
  // negative joints, which have no bone, are passed over.
  for (std::size_t j = 0; j < hood_skin.joints.size(); ++j) {
    for (std::size_t b = 0; b < body_skin.joints.size(); ++b) {
      if (body_skin.joints[b] == hood_skin.joints[j] && hood_skin.joints[j] >= 0 &&
          b < body_skin.inverse_binds.size()) {
        hood_skin.inverse_binds[j] = body_skin.inverse_binds[b];
        break;
      }
    }
  }
  // rest_of returns const data, so a second, writable copy is made for the print marks.
  auto cloak_rest = std::make_shared<engine::MeshData>(*rest_of(*cloak));
  mark_back_print(*cloak_rest);
  lib->_parts[std::string(figure::HOOD_OUTFIT_ID)] = {
      std::string(figure::HOOD_OUTFIT_ID), cloak_rest,
      std::make_shared<const engine::Skin>(hood_skin), cloak->transform, figure::Surface::TEXTILE};

  // 3. The gaits over the model's own clips.
  auto clips = std::make_shared<engine::ClipLibrary>(*model.clips);
  // The first name is the key in the library, the second the clip in the gait file: its "Run" is
  // stored as "ProjectWalk". A gait that is found replaces the model's clip of that name; one that
  // is not leaves it in place.
  for (const auto& [name, from] :
       {std::pair{"Idle", "Idle"}, {"Walk", "Walk"}, {"ProjectWalk", "Run"}}) {
    auto it = gaits.clips->find(from);
    if (it != gaits.clips->end()) (*clips)[name] = it->second;
  }
  lib->clips = clips;
  lib->gaits = gaits.clips;

  // 4. Wardrobe parts leave the model for the part table; 5. the rest is the template.
  for (const engine::ModelMesh& m : model.meshes) {
    FigurePart p{m.name, rest_of(m), skin_of(m), m.transform, Palette::kind_for(m.name)};
    if (is_part(m.name))
      lib->_parts[m.name] = std::move(p);
    else if (m.name != figure::BODY)
      lib->templ[m.name] = std::move(p);
  }
  // The loop above skips the body, which is entered here with the rest mesh already made for the
  // split, so body_bare and the template share one mesh.
  lib->templ[std::string(figure::BODY)] = {std::string(figure::BODY), rest_body, skin_of(*body),
                                           body->transform, figure::Surface::SKIN};
  // These template meshes are mandatory, and the first one absent ends the build with its name in
  // the error.
  for (std::string_view need : {figure::EARS, figure::FACE, figure::LIDS, figure::EYES}) {
    if (!lib->templ.count(need)) {
      if (error) *error = "the model has no \"" + std::string(need) + "\"";
      return nullptr;
    }
  }

  // Pictures and programs.
  auto image_of = [&](const engine::ModelAsset& a, std::string_view mesh) -> engine::TextureId {
    // Follows mesh, first material, then image index; a break at any step gives handle 0.
    const engine::ModelMesh* m = a.mesh(mesh);
    if (m == nullptr || m->materials.empty() || m->materials[0] < 0) return 0;
    const int img = a.materials[static_cast<std::size_t>(m->materials[0])].image;
    return img >= 0 ? picture(a.images[static_cast<std::size_t>(img)]) : 0;
  };
  lib->face_picture = image_of(model, figure::FACE);
  lib->iris_picture = image_of(model, figure::EYES);
  lib->hood_print = picture(std::string(figure::HOOD_BACK_PRINT));
  for (std::size_t i = 0; i < figure::IRIS_PICTURES.size(); ++i)
    lib->iris_pictures[i] = picture(std::string(figure::IRIS_PICTURES[i]));
  // The programs must be fetched before the materials below, which copy the shader handle when
  // they are made.
  lib->dye_shader = program("dye");
  lib->iris_shader = program("iris");

  auto face = dye_base(lib->dye_shader, figure::Surface::SKIN);
  face->set("mannequin_surface", engine::ShaderParam::real(0));
  face->set("mouth_frame", engine::ShaderParam::real(0));
  face->set("use_face_picture", engine::ShaderParam::real(1));
  face->textures["face_picture"] = lib->face_picture;
  lib->face_ = face;
  auto iris = std::make_shared<engine::Material>();
  iris->mode = engine::ShadingMode::SHADER;
  iris->shader = lib->iris_shader;
  iris->textures["iris_image"] = lib->iris_picture;
  iris->set("custom_tone", engine::ShaderParam::real(0));
  iris->set("iris_tone", engine::ShaderParam::vec3({1, 1, 1}));
  iris->set("village_lighting", engine::ShaderParam::real(0));
  lib->iris_ = iris;
  return lib;
}

const FigurePart* FigureLibrary::part(std::string_view id) const {
  auto it = _parts.find(id);
  return it == _parts.end() ? nullptr : &it->second;
}

std::string FigureLibrary::dye_key(std::string_view outfit, int palette) {
  char key[96];
  // A string_view need not end in a null, so the length is passed explicitly. Outfit "Outfit_A"
  // with palette 2 gives "Outfit_A/2".
  std::snprintf(key, sizeof key, "%.*s/%d", static_cast<int>(outfit.size()), outfit.data(),
                palette);
  return key;
}

std::size_t FigureLibrary::dye_material_count() const { return dyes_.size(); }

std::shared_ptr<const engine::Material> FigureLibrary::dye_material(std::string_view outfit,
                                                                    int palette) {
  // Held for the whole call, so two threads asking for the same dye get one material, and the
  // catalog below is also first loaded under it.
  std::lock_guard lock(mutex_);
  const std::string key = dye_key(outfit, palette);
  if (auto it = dyes_.find(key); it != dyes_.end()) return it->second;
  auto m = dye_base(dye_shader, figure::Surface::TEXTILE);
  const bool hooded = outfit == figure::HOOD_OUTFIT_ID;
  if (hooded) {
    m->set("use_back_print", engine::ShaderParam::real(1));
    m->textures["back_print"] = hood_print;
  }
  // Palette 0 holds the colours the outfit was modelled in: the dye is each channel's ratio to it.
  const figure::OutfitRow hood = figure::hooded_outfit();
  const figure::OutfitRow* row = nullptr;
  // Loaded once, on the first dye that is not cached. A failure is logged and not retried.
  static const figure::WardrobeCatalog catalog = [] {
    figure::WardrobeCatalog c;
    std::string why;
    if (!figure::load_wardrobe(c, &why)) engine::log_error("WARDROBE_CATALOG: " + why);
    return c;
  }();
  // The hooded outfit has a row of its own outside the catalog. An outfit with no row or no
  // palettes keeps the neutral dyes from dye_base.
  row = hooded ? &hood : catalog.outfit(outfit);
  if (row != nullptr && !row->palettes.empty()) {
    // An index out of range falls back to palette 0. A negative one does too, since the cast turns
    // it into a huge number.
    const auto& pal =
        row->palettes[static_cast<std::size_t>(palette) < row->palettes.size() ? palette : 0];
    // Palette 0 is divided by itself here, so its dyes all come out as 1 and leave the modelled
    // colours unchanged.
    for (std::size_t c = 0; c < figure::CLOTH_CHANNELS.size(); ++c)
      m->set("dye_" + std::string(figure::CLOTH_CHANNELS[c]),
             engine::ShaderParam::vec3(linear_ratio(pal.colors[c], row->palettes[0].colors[c])));
  }
  // Stored under the requested palette number, so a fallback to palette 0 is cached under its own
  // key.
  dyes_[key] = m;
  return m;
}

std::shared_ptr<const engine::Material> FigureLibrary::plain(figure::Surface kind) {
  std::lock_guard lock(mutex_);
  // operator[] creates an empty slot for a new kind, which the next line fills; later calls return
  // that same material.
  auto& slot = plains_[static_cast<int>(kind)];
  if (slot == nullptr) slot = dye_base(dye_shader, kind);
  return slot;
}

}  // namespace vellmar
