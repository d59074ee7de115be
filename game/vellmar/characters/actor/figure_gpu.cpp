// The figure's programs and pictures made by the renderer.
#include "game/vellmar/characters/actor/figure_gpu.hpp"

#include <stb/stb_image.h>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace vellmar {

// Binds three loaders to one renderer: shader programs from a pair of source files, textures from
// a resource path, and textures from PNG bytes in memory. Each lambda holds the renderer by
// reference, so nothing is loaded until a loader is called. A program that cannot be read or
// created is logged and comes back as id 0.
FigureGpu figure_gpu(engine::Renderer& renderer) {
  FigureGpu g;
  g.shader = [&renderer](const std::string& name) -> engine::ShaderId {
    std::string vertex, fragment, why;
    const std::string base = "game/vellmar/shaders/" + name;
    if (engine::read_resource(base + ".vert", vertex) != engine::Error::OK ||
        engine::read_resource(base + ".frag", fragment) != engine::Error::OK) {
      engine::log_error("FIGURE_SHADER " + name + ": the program's files are missing");
      return 0;
    }
    const engine::ShaderId id = renderer.create_shader(vertex, fragment, &why);
    if (id == 0) engine::log_error("FIGURE_SHADER " + name + ": " + why);
    return id;
  };
  g.texture = [&renderer](const std::string& path) { return renderer.load_texture(path); };
  g.png = [&renderer](const std::vector<std::uint8_t>& png) -> engine::TextureId {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels per pixel; n only reports how many the picture itself had.
    stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    if (px == nullptr) return 0;
    const engine::TextureId id = renderer.create_texture(w, h, px);
    stbi_image_free(px);
    return id;
  };
  return g;
}

}  // namespace vellmar
