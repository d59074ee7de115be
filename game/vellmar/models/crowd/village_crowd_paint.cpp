// The crowd's one skinning material: the "crowd_skin" program over the pose table, the dye table,
// the iris picture and the mouth atlas, all made once a renderer draws.
#include <stb/stb_image.h>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"

namespace vellmar {
namespace {

// One process-wide pair: the material every crowd figure shares, and the renderer that filled it.
// `skin_material` may create the material long before `resolve` has a renderer, so `renderer`
// stays null until then and marks whether the textures have been made.
struct SkinProgram {
  std::shared_ptr<engine::Material> material;
  engine::Renderer* renderer = nullptr;
};

// The static is built on the first call and lives until the program ends, so `skin_material` and
// `resolve` work on the same material whichever runs first.
SkinProgram& program() {
  static SkinProgram p;
  return p;
}

// A float table as a texture of RGBA texels, one row per table row.
engine::TextureId table(engine::Renderer& r, const std::vector<float>& floats, int per_row,
                        int rows) {
  // Four floats make one texel, so a row must be a multiple of 4. With 12 floats a row and 2 rows
  // the vector needs at least 24 floats; a shorter one gives 0 here, without a log line.
  if (per_row <= 0 || per_row % 4 != 0 || rows <= 0 ||
      floats.size() < std::size_t(per_row) * std::size_t(rows))
    return 0;
  engine::TextureDesc d;
  d.format = engine::TextureFormat::RGBA_FLOAT;
  d.width = per_row / 4;
  d.height = rows;
  // The texels are data, not a picture: any blending between neighbours would mix the values of
  // separate entries.
  d.filter = engine::TextureFilter::NEAREST;
  std::string why;
  const engine::TextureId id =
      r.create_texture(d, floats.data(), engine::texture_bytes(d.format, d.width, d.height), &why);
  if (!id) engine::log_error("CROWD: a table texture failed: " + why);
  return id;
}

engine::TextureId png(engine::Renderer& r, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return 0;
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb return RGBA whatever the file holds, so `n` (the file's own channel
  // count) is not used afterwards.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!px) return 0;
  const engine::TextureId id = r.create_texture(w, h, px);
  stbi_image_free(px);
  return id;
}

}  // namespace

std::shared_ptr<engine::Material> Crowd::skin_material() {
  SkinProgram& p = program();
  if (!p.material) {
    auto m = std::make_shared<engine::Material>();
    m->mode = engine::ShadingMode::SHADER;  // program 0 draws nothing until `resolve`
    m->cull = engine::CullMode::BACK;
    m->set("max_turn", engine::ShaderParam::real(Gaze::MAX_TURN));
    // Both flags start at 0 and `resolve` raises each one only when its texture was made, so the
    // shader can tell a bound picture from an absent one.
    m->set("has_iris", engine::ShaderParam::real(0.0f));
    m->set("has_mouth_atlas", engine::ShaderParam::real(0.0f));
    p.material = std::move(m);
  }
  return p.material;
}

void Crowd::resolve(engine::Renderer& renderer) {
  // This runs before the guard below, so the fauna paint is resolved on every call, while the
  // crowd's part runs once.
  FaunaPaint::resolve(renderer);
  SkinProgram& p = program();
  if (p.renderer) return;  // the tables stay with the first renderer
  // Set before the loading starts, so a shader or texture that fails is not tried again on the
  // next call.
  p.renderer = &renderer;
  engine::Material& m = *skin_material();
  const CrowdBake& bake = CrowdBake::shared();
  std::string vertex, fragment, why;
  if (engine::read_resource("game/vellmar/shaders/crowd_skin.vert", vertex) == engine::Error::OK &&
      engine::read_resource("game/vellmar/shaders/crowd_skin.frag", fragment) == engine::Error::OK)
    m.shader = renderer.create_shader(vertex, fragment, &why);
  else
    why = "the program's files are missing";
  // A failed program is logged, and the tables and pictures are still created and bound below.
  if (!m.shader) engine::log_error("CROWD: crowd_skin: " + why + "; the crowd is not drawn");
  m.textures["pose_table"] = table(renderer, bake.poses, bake.floats_per_row, bake.pose_rows);
  m.textures["dyes"] = table(renderer, bake.dyes, 12, bake.dye_rows);
  if (const engine::TextureId iris = png(renderer, bake.iris_png)) {
    m.textures["iris"] = iris;
    m.set("has_iris", engine::ShaderParam::real(1.0f));
  }
  if (const engine::TextureId mouths = renderer.load_texture(std::string(figure::MOUTH_ATLAS))) {
    m.textures["mouth_atlas"] = mouths;
    m.set("has_mouth_atlas", engine::ShaderParam::real(1.0f));
  }
}

}  // namespace vellmar
