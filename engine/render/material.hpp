// Materials: which shader draws a surface, its values and textures, and its render state.
// Plain values, so copies are cheap; a node or a surface holds one by shared pointer.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/render/types.hpp"

namespace engine {

// A uniform value: 1 to 4 floats (float, vec2..vec4) or 16 (mat4).
struct ShaderParam {
  int size = 1;
  float v[16] = {};
  static ShaderParam real(float x);
  static ShaderParam vec2(Vec2 x);
  static ShaderParam vec3(Vec3 x);
  static ShaderParam vec4(Color c);
  static ShaderParam mat4(const Mat4& m);
};

enum class ShadingMode : std::uint8_t {
  STANDARD,  // the built-in lit material (two lights with shadows, ambient, fog)
  UNSHADED,  // the built-in material without lighting
  SHADER,    // `shader`, a program made with Renderer::create_shader
};
enum class BlendMode : std::uint8_t { OPAQUE, ALPHA, ADD };
enum class CullMode : std::uint8_t { BACK, FRONT, NONE };
enum class AlbedoSource : std::uint8_t { COLOR, VERTEX_COLOR, TEXTURE };

struct Material {
  ShadingMode mode = ShadingMode::STANDARD;
  ShaderId shader = 0;  // SHADER (and the immediate draw_mesh path: 0 is the basic lit shader)
  std::map<std::string, ShaderParam> params;
  std::map<std::string, TextureId> textures;  // sampler uniform name -> texture

  // STANDARD and UNSHADED. The albedo is `albedo` times the vertex colour (VERTEX_COLOR) or
  // times the texture (TEXTURE, which may be a render target's picture).
  AlbedoSource albedo_source = AlbedoSource::VERTEX_COLOR;
  Color albedo = WHITE;
  TextureId albedo_texture = 0;
  float roughness = 1.0f;
  float metallic = 0.0f;
  Color emission = BLACK;  // rgb, times `emission_energy`
  float emission_energy = 1.0f;
  TextureId normal_map = 0;
  float normal_scale = 1.0f;

  BlendMode blend = BlendMode::OPAQUE;
  bool depth_test = true;
  bool depth_write = true;
  CullMode cull = CullMode::BACK;
  // Draw order among transparent surfaces (higher later) and, for opaque ones, before the depth
  // sort: a priority of -1 draws before 0 (the crowd's ground shadows).
  int render_priority = 0;
  // Drawn again, right after this one, with the same geometry.
  std::shared_ptr<const Material> next_pass;

  bool transparent() const { return blend != BlendMode::OPAQUE; }
  void set(const std::string& name, const ShaderParam& value) { params[name] = value; }
};

inline ShaderParam ShaderParam::real(float x) {
  ShaderParam p;
  p.v[0] = x;
  return p;
}
inline ShaderParam ShaderParam::vec2(Vec2 x) {
  ShaderParam p;
  p.size = 2;
  p.v[0] = x.x, p.v[1] = x.y;
  return p;
}
inline ShaderParam ShaderParam::vec3(Vec3 x) {
  ShaderParam p;
  p.size = 3;
  p.v[0] = x.x, p.v[1] = x.y, p.v[2] = x.z;
  return p;
}
inline ShaderParam ShaderParam::vec4(Color c) {
  ShaderParam p;
  p.size = 4;
  p.v[0] = c.r, p.v[1] = c.g, p.v[2] = c.b, p.v[3] = c.a;
  return p;
}
inline ShaderParam ShaderParam::mat4(const Mat4& m) {
  ShaderParam p;
  p.size = 16;
  std::memcpy(p.v, m.m, sizeof(p.v));
  return p;
}

}  // namespace engine
