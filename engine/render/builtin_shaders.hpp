// The renderer's built-in GLSL ES 3.00 programs (standard, unshaded, depth, sprite, text,
// particle, and the 2D post-process vertex stage), listed so a test can build every one.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

// Every built-in program of the 3D side.
const std::vector<ShaderSource>& builtin_shaders();
// The named one; nullptr when there is none.
const ShaderSource* builtin_shader(std::string_view name);
// The vertex stage shared by 2D post-process programs (it is the interface's own).
std::string_view post_vertex_shader();

}  // namespace engine
