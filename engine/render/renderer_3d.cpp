// The 3D side of the renderer: programs with global parameters, meshes, camera draws.
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/renderer_gl.hpp"

namespace engine {

namespace {

// Compiles shader programs and draws single meshes through a camera. build_program is the shared
// way from source text to a linked program with a table of its uniforms; the built-in shader,
// create_shader and the interface program go through it. Global parameters are kept on the CPU and
// sent to a program when something is drawn with it, matched by uniform name. create_mesh uploads
// vertices into a vertex array that draw_mesh later binds, together with either the built-in
// program or the material's own.
constexpr const char* BASIC_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_normal;
out vec4 v_color;
void main() {
  gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
  v_normal = mat3(u_model) * a_normal;
  v_color = a_color;
}
)";

// light_direction points towards the scene, so it is negated to compare with the normal. With the
// default light, a surface facing it gets 0.35 + 0.8 = 1.15 times its colour and one facing away
// 0.35. village_night scales the result from 1.0 down to 0.35, so 0.5 gives 0.675.
constexpr const char* BASIC_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 light_direction;
uniform vec3 light_color;
uniform vec3 ambient_color;
uniform float village_night;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
void main() {
  float diffuse = max(dot(normalize(v_normal), -normalize(light_direction)), 0.0);
  vec3 lit = v_color.rgb * (ambient_color + light_color * diffuse);
  o_color = vec4(lit * mix(1.0, 0.35, clamp(village_night, 0.0, 1.0)), v_color.a);
}
)";

// Answers 0 on failure, after deleting the shader object. The length is passed explicitly because
// a string_view need not end in a zero byte.
GLuint compile(GLenum kind, std::string_view source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  if (error) {
    // Zero-filled and read one byte short, so the text is terminated whatever GL writes.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  }
  glDeleteShader(shader);
  return 0;
}

// Leaves the buffer bound on purpose: create_mesh sets the attribute pointer straight afterwards,
// and that call captures the buffer bound at the time.
GLuint buffer(GLenum target, const void* data, std::size_t bytes) {
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(target, b);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return b;
}

}  // namespace

// `out` is written only after a successful link, so a failed build leaves the caller's program as
// it was.
bool build_program(std::string_view vertex, std::string_view fragment, GlProgram& out,
                   std::string* error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Locations take effect at link time, so they must be bound before glLinkProgram. A layout() in
  // the source takes precedence over them, and names the shader does not declare are ignored.
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_normal");
  glBindAttribLocation(program, 2, "a_color");
  // The world's attribute slots (renderer_world.cpp), so asset shaders need no layout().
  const char* world_attributes[] = {"a_uv",   "a_uv2",  "a_tangent", "a_custom", nullptr,
                                    "i_row0", "i_row1", "i_row2",    "i_color",  "i_custom"};
  // Slots follow the array order from 3: a_uv is 3, a_custom 6, i_row0 8 and i_custom 12. The null
  // entry keeps slot 7 free, so inserting or removing a name shifts all those after it.
  for (GLuint i = 0; i < 10; ++i) {
    if (world_attributes[i]) glBindAttribLocation(program, 3 + i, world_attributes[i]);
  }
  glLinkProgram(program);
  // The shaders are still attached, so GL merely marks them and frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) {
      char log[2048] = {};
      glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
      *error = std::string("link: ") + log;
    }
    glDeleteProgram(program);
    return false;
  }
  out.name = program;
  out.uniforms.clear();
  // WebGL resolves uniform locations against the program in use, so the defaults below are read
  // with this one in use (and the previous one back afterwards).
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(program);
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name) - 1, &length, &size, &type,
                       name);
    const GLint location = glGetUniformLocation(program, name);
    // Stored even when it is -1, as for members of a uniform block; GL ignores writes to that
    // location.
    out.uniforms[name] = location;
    const int floats = type == GL_FLOAT        ? 1
                       : type == GL_FLOAT_VEC2 ? 2
                       : type == GL_FLOAT_VEC3 ? 3
                       : type == GL_FLOAT_VEC4 ? 4
                       : type == GL_FLOAT_MAT4 ? 16
                                               : 0;
    // Defaults are kept for single float, vector and mat4 uniforms. Samplers, integers and arrays
    // of more than one element still get a location above but no default.
    if (floats && size == 1 && location >= 0) {
      ShaderParam d;
      d.size = floats;
      glGetUniformfv(program, location, d.v);
      out.defaults[name] = d;
    }
  }
  glUseProgram(static_cast<GLuint>(previous));
  return true;
}

// Picks the GL call by the number of floats and writes to the program in use, so glUseProgram must
// come first. Matrices are sent column by column without transposing; sizes not listed are
// ignored.
void set_uniform(GLint location, const ShaderParam& p) {
  switch (p.size) {
    case 1:
      glUniform1f(location, p.v[0]);
      break;
    case 2:
      glUniform2fv(location, 1, p.v);
      break;
    case 3:
      glUniform3fv(location, 1, p.v);
      break;
    case 4:
      glUniform4fv(location, 1, p.v);
      break;
    case 16:
      glUniformMatrix4fv(location, 1, GL_FALSE, p.v);
      break;
    default:
      break;
  }
}

bool init_basic_shader(Renderer::Impl& impl, std::string* error) {
  if (!build_program(BASIC_VERTEX, BASIC_FRAGMENT, impl.basic, error)) return false;
  // emplace leaves an existing entry alone, so a global set before init keeps its value.
  impl.globals.emplace("light_direction", ShaderParam::vec3({-0.4f, -1.0f, -0.6f}));
  impl.globals.emplace("light_color", ShaderParam::vec3({0.8f, 0.8f, 0.8f}));
  impl.globals.emplace("ambient_color", ShaderParam::vec3({0.35f, 0.35f, 0.35f}));
  impl.globals.emplace("village_night", ShaderParam::real(0.0f));
  return true;
}

// Touches no GL state; the value reaches a program the next time something is drawn with it.
void Renderer::set_global(const std::string& name, const ShaderParam& value) {
  impl_->globals[name] = value;
}

// Null for a name never set. Otherwise the pointer is to the stored value itself, so a later
// set_global of that name changes what it shows.
const ShaderParam* Renderer::global(const std::string& name) const {
  auto it = impl_->globals.find(name);
  return it == impl_->globals.end() ? nullptr : &it->second;
}

ShaderId Renderer::create_shader(std::string_view vertex, std::string_view fragment,
                                 std::string* error) {
  GlProgram program;
  std::string why;
  if (!build_program(vertex, fragment, program, &why)) {
    // Reported here as well as to the caller: whoever made the material, drawing goes on
    // without its surfaces.
    log_error("RENDER shader failed: " + why);
    if (error) *error = why;
    return 0;
  }
  const ShaderId id = impl_->next_shader++;
  impl_->shaders[id] = std::move(program);
  return id;
}

// Fills in whatever the mesh leaves out, so that all three attributes have one value per vertex
// and draw_mesh can always draw by index.
MeshId Renderer::create_mesh(const MeshData& data) {
  const std::size_t n = data.positions.size();
  if (n == 0) return 0;
  for (std::uint32_t i : data.indices) {
    if (i >= n) return 0;  // an index past the vertices would read outside the buffers
  }
  std::vector<Vec3> normals = data.normals;
  // resize evens out the length both ways: missing normals become straight up, surplus ones are
  // dropped. Colours below are treated alike, with white as the filler.
  normals.resize(n, Vec3{0.0f, 1.0f, 0.0f});
  std::vector<Color> colors = data.colors;
  colors.resize(n, WHITE);
  std::vector<std::uint32_t> indices = data.indices;
  if (indices.empty()) {
    // Without indices, each three vertices in a row make a triangle and leftovers are dropped: 7
    // vertices give 0-1-2 and 3-4-5. Fewer than three give a count of 0, which draw_mesh skips.
    for (std::uint32_t i = 0; i + 2 < n; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
  }
  GlMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  mesh.buffers[0] = buffer(GL_ARRAY_BUFFER, data.positions.data(), n * sizeof(Vec3));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  mesh.buffers[1] = buffer(GL_ARRAY_BUFFER, normals.data(), n * sizeof(Vec3));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  mesh.buffers[2] = buffer(GL_ARRAY_BUFFER, colors.data(), n * sizeof(Color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  mesh.buffers[3] =
      buffer(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t));
  // The index buffer must still be bound at this point, because the vertex array remembers it;
  // draw_mesh binds nothing else.
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(indices.size());
  const MeshId id = impl_->next_mesh++;
  impl_->meshes[id] = mesh;
  return id;
}

// An unknown id is ignored, so destroying a mesh twice does no harm.
void Renderer::destroy_mesh(MeshId id) {
  auto it = impl_->meshes.find(id);
  if (it == impl_->meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(4, it->second.buffers);
  impl_->meshes.erase(it);
}

void Renderer::draw_mesh(MeshId mesh_id, const Camera& camera, const Mat4& model,
                         const Material& material) {
  if (unseen_) return;
  auto mesh = impl_->meshes.find(mesh_id);
  if (mesh == impl_->meshes.end() || mesh->second.count == 0) return;
  const GlProgram* program = &impl_->basic;
  // Shader 0 means the built-in program. A material naming an unknown shader draws nothing instead
  // of falling back to it.
  if (material.shader != 0) {
    auto it = impl_->shaders.find(material.shader);
    if (it == impl_->shaders.end()) return;
    program = &it->second;
  }
  // Set for each draw because the interface pass turns depth testing off and blending on.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(program->name);
  const auto apply = [&](const std::string& name, const ShaderParam& value) {
    auto u = program->uniforms.find(name);
    if (u != program->uniforms.end()) set_uniform(u->second, value);
  };
  // Order decides who wins: a material parameter overrides a global of the same name, and the
  // matrices below override both.
  for (const auto& [name, value] : impl_->globals) apply(name, value);
  for (const auto& [name, value] : material.params) apply(name, value);
  // A 1280 x 720 viewport gives about 1.78; a height of 0 gives 1 instead of a division by zero.
  const float aspect = viewport_[3] > 0 ? static_cast<float>(viewport_[2]) / viewport_[3] : 1.0f;
  apply("u_model", ShaderParam::mat4(model));
  apply("u_view", ShaderParam::mat4(view_matrix(camera)));
  apply("u_projection", ShaderParam::mat4(projection_matrix(camera, aspect)));
  glBindVertexArray(mesh->second.vao);
  glDrawElements(GL_TRIANGLES, mesh->second.count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++draw_calls_;
}

}  // namespace engine
