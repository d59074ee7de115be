// Every shader passes glslangValidator as GLSL ES 3.00, linked stage with stage: the renderer's
// built-ins and every packaged .frag (with its .vert, or as a 2D post-process). Independent of
// the GL driver, so a shader that only one driver forgives is caught here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/resources.hpp"
#include "engine/render/builtin_shaders.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty when the pair validates and links; else the validator's output.
std::string validate(const std::string& name, std::string_view vertex, std::string_view fragment) {
  const fs::path dir = fs::temp_directory_path() / ("glsl-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path v = dir / (name + ".vert"), f = dir / (name + ".frag"), log = dir / "log.txt";
  std::ofstream(v, std::ios::binary) << vertex;
  std::ofstream(f, std::ios::binary) << fragment;
  const std::string cmd =
      "glslangValidator -l '" + v.string() + "' '" + f.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string out = rc == 0 ? std::string() : slurp(log);
  fs::remove_all(dir);
  return out;
}

bool have_validator() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return std::system("glslangValidator -v > /dev/null 2>&1") == 0;
#endif
}

TEST(GlslValidator, EveryShaderIsGlslEs300) {
  if (!have_validator())
    GTEST_SKIP() << "no glslangValidator (scripts/setup installs glslang-tools)";
  for (const ShaderSource& s : builtin_shaders())
    EXPECT_EQ(validate(std::string(s.name), s.vertex, s.fragment), "") << s.name;
  int packaged = 0;
  for (const std::string& root : resource_roots()) {
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path p = entry.path();
      if (p.extension() != ".frag") continue;
      fs::path vert = p;
      vert.replace_extension(".vert");
      const std::string vertex = fs::exists(vert) ? slurp(vert) : std::string(post_vertex_shader());
      EXPECT_EQ(validate(p.stem().string(), vertex, slurp(p)), "") << p;
      ++packaged;
    }
  }
  EXPECT_GE(packaged, 3);
}

}  // namespace
}  // namespace engine
