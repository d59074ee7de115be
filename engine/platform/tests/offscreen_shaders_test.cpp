// Every shader compiles and links as GLSL ES 3.00 on a real context: the renderer's built-ins
// and every packaged one (a .vert with its .frag, or a lone .frag as a 2D post-process).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/resources.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

// Binary mode hands the shader compiler the file's bytes unchanged. A file that cannot be opened
// gives an empty string rather than an error here.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Shaders : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformConfig config;
    config.backend = Backend::OFFSCREEN;
    config.width = 64;
    config.height = 64;
    platform_ = make_platform(config);
    std::string error;
    // The skip leaves SetUp before r_ is set and also keeps the test body from running, so no test
    // meets the null pointer.
    if (!platform_->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
    r_ = platform_->renderer();
  }
  std::unique_ptr<Platform> platform_;
  Renderer* r_ = nullptr;
};

TEST_F(Shaders, BuiltInsBuild) {
  ASSERT_GE(builtin_shaders().size(), 5u);
  for (const ShaderSource& s : builtin_shaders()) {
    std::string error;
    // Id 0 means failure; the compiler's message then appears beside the shader's name.
    EXPECT_NE(r_->create_shader(s.vertex, s.fragment, &error), 0u) << s.name << ": " << error;
    EXPECT_NE(s.vertex.find("#version 300 es"), std::string::npos) << s.name;
  }
}

TEST_F(Shaders, PackagedShadersBuild) {
  int built = 0;
  for (const std::string& root : resource_roots()) {
    // A root may be absent, and the directory iterator below would throw on it.
    if (!std::filesystem::is_directory(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::filesystem::path p = entry.path();
      // Pairs are found through their .frag, so a .vert without one is not built here.
      if (p.extension() != ".frag") continue;
      std::filesystem::path vert = p;
      vert.replace_extension(".vert");
      std::string error;
      const std::string fragment = slurp(p);
      // With a .vert beside it the pair is linked as given; a lone .frag goes through
      // create_post_shader.
      const ShaderId id = std::filesystem::exists(vert)
                              ? r_->create_shader(slurp(vert), fragment, &error)
                              : r_->create_post_shader(fragment, &error);
      EXPECT_NE(id, 0u) << p << ": " << error;
      ++built;
    }
  }
  // Without a minimum, finding no shader at all would count as a pass.
  EXPECT_GE(built, 3) << "the silk border and the gallery's shaders at least";
}

}  // namespace
}  // namespace engine
