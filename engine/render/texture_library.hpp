// Pictures of the packaged content as interface textures, and the fragment shaders that paint
// interface rectangles. Both hand out ids at once, with no renderer needed: the pixels or the
// source are read on first ask, and the renderer uploads or compiles them the first time a draw
// uses the id. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/image.hpp"
#include "engine/render/types.hpp"

namespace engine {

struct ImageTexture {
  TextureId id = 0;  // 0 when the picture could not be read
  int width = 0, height = 0;
};

class TextureLibrary {
 public:
  // Ids from here on are the library's; the renderer's own start at 1 and stay far below.
  static constexpr TextureId FIRST_ID = 0x40000000u;
  static bool owns(TextureId id) { return id >= FIRST_ID; }

  // The PNG behind a resource path ("assets/vellmar/hud/map"; ".png" is added when the last
  // part has no extension). A picture that cannot be read gives id 0, logged once per path.
  ImageTexture get(std::string_view path);
  // A picture made in memory, under a name of its own (replaces one of the same name, keeping
  // its id, so a renderer that uploaded it uploads again).
  ImageTexture add(std::string_view name, Image image);
  // The pixels of one of our ids, or nullptr; `revision` grows when add() replaced them.
  const Image* pixels(TextureId id, int* revision = nullptr) const;
  // Forgets everything (tests); ids handed out before are not reused.
  void clear();

 private:
  struct Entry {
    ImageTexture info;
    Image image;
    int revision = 0;
  };
  std::map<std::string, ImageTexture, std::less<>> by_path_;
  std::map<TextureId, Entry> entries_;
  TextureId next_ = FIRST_ID;
};

// The process-wide library the interface and every renderer share.
TextureLibrary& textures();

// Fragment shaders (GLSL ES 3.00, whole files) for rectangles of the interface. They receive
// `in vec2 v_uv` (0..1 across the rectangle, top-left origin) and `in vec4 v_color` (the
// fallback colour, modulated), write `out vec4 o_color`, and may declare float or vecN uniforms
// named by the draw's parameters.
class UiShaderLibrary {
 public:
  // The shader of a resource path ("game/vellmar/ui/curved_header"; ".frag" added when the last
  // part has no extension); 0 when the file cannot be read (logged once).
  ShaderId get(std::string_view path);
  const std::string* source(ShaderId id) const;
  const std::string* path(ShaderId id) const;

 private:
  std::map<std::string, ShaderId, std::less<>> by_path_;
  std::map<ShaderId, std::pair<std::string, std::string>> entries_;  // path, source
  ShaderId next_ = 1;
};

UiShaderLibrary& ui_shaders();

}  // namespace engine
