// Submitting a FramePlan: world meshes and instance buffers uploaded on demand, the built-in
// programs, two shadow maps, the colour pass into the screen's viewport or a render target.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/renderer_gl.hpp"
#include "engine/render/world.hpp"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
constexpr GLuint ATTR_INSTANCE = 8;  // i_row0..2, i_color, i_custom at 8..12
// Unit 3 holds the second shadow map (UNIT_SHADOW + 1), which is why the atlas starts at 4. A
// material's own named textures take 5 and up.
constexpr int UNIT_ALBEDO = 0, UNIT_NORMAL = 1, UNIT_SHADOW = 2, UNIT_ATLAS = 4, UNIT_USER = 5;
// Frames a world mesh or batch buffer may go unused before it is freed.
constexpr std::uint64_t KEEP_FRAMES = 120;

// Leaves the buffer bound, and callers rely on it: glVertexAttribPointer records the bound array
// buffer, and an index buffer bound while a vertex array is bound becomes part of it.
GLuint upload(GLenum target, const void* data, std::size_t bytes) {
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(target, b);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return b;
}

// GL ignores name 0, so slots the mesh never filled need no test. The whole entry goes back to its
// defaults, so vao, has and indexed cannot describe freed buffers.
void free_mesh(GlWorldMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(7, m.buffers);
  glDeleteBuffers(1, &m.indices);
  m = {};
}

template <typename T>
void attribute(GlWorldMesh& g, int slot, const std::vector<T>& values, int components) {
  // A slot without values stays disabled, so the shader reads the constant from default_attributes
  // instead.
  if (values.empty()) return;
  g.buffers[slot] = upload(GL_ARRAY_BUFFER, values.data(), values.size() * sizeof(T));
  glEnableVertexAttribArray(slot);
  glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
  g.has[slot] = true;
}

// Finds or makes the GL copy by the mesh's serial. A copy with the mesh's revision is returned as
// it is; any other revision means a full upload, never a partial one. An upload ends with no
// vertex array bound, so callers bind g.vao after this call.
GlWorldMesh& mesh_of(Renderer::Impl& impl, const Mesh& mesh, std::uint64_t frame) {
  GlWorldMesh& g = impl.world_meshes[mesh.serial()];
  g.last_used = frame;
  if (g.owner.expired()) g.owner = mesh.weak_from_this();
  if (g.vao && g.revision == mesh.revision()) return g;
  if (g.vao) free_mesh(g);
  const MeshData& d = mesh.data();
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  attribute(g, 0, d.positions, 3);
  attribute(g, 1, d.normals, 3);
  attribute(g, 2, d.colors, 4);
  attribute(g, 3, d.uvs, 2);
  attribute(g, 4, d.uv2s, 2);
  attribute(g, 5, d.tangents, 4);
  attribute(g, 6, d.custom, 4);
  if (!d.indices.empty()) {
    g.indices =
        upload(GL_ELEMENT_ARRAY_BUFFER, d.indices.data(), d.indices.size() * sizeof(std::uint32_t));
  }
  g.indexed = !d.indices.empty();
  // Divisor 1 steps these five once per instance rather than per vertex. Their pointers are set by
  // bind_instances before each draw, since the buffer and first record differ by item.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(ATTR_INSTANCE + i);
    glVertexAttribDivisor(ATTR_INSTANCE + i, 1);
  }
  glBindVertexArray(0);
  g.revision = mesh.revision();
  return g;
}

// Stream or batch data into `b`, growing it when needed.
void fill(GlInstances& b, const void* data, std::size_t bytes) {
  if (!b.buffer) glGenBuffers(1, &b.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
  // Doubling keeps a slowly growing stream from reallocating each time: with room for 1000 bytes,
  // a request for 1200 makes 2000 and one for 5000 makes 5000. The buffer never shrinks here.
  if (bytes > b.bytes) {
    b.bytes = std::max(bytes, b.bytes * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.bytes), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Records are packed again only when the batch's revision moves, so a still batch costs one
// comparison. `scratch` belongs to the caller and is reused to avoid an allocation per batch.
GlInstances& batch_of(Renderer::Impl& impl, const MultiMesh& mm, std::uint64_t frame,
                      std::vector<InstanceRecord>& scratch) {
  GlInstances& b = impl.multimesh_buffers[mm.serial()];
  b.last_used = frame;
  if (b.owner.expired()) b.owner = mm.weak_from_this();
  if (b.buffer && b.revision == mm.revision()) return b;
  // Every slot up to the capacity is uploaded; the draw item's first_instance and instance_count
  // choose what is drawn from them.
  const int n = mm.capacity();
  scratch.resize(n);
  for (int i = 0; i < n; ++i) {
    write_rows(mm.transforms()[i], scratch[i].rows);
    scratch[i].color = mm.colors()[i];
    scratch[i].custom = mm.custom()[i];
  }
  fill(b, scratch.data(), scratch.size() * sizeof(InstanceRecord));
  b.revision = mm.revision();
  return b;
}

// GLES 3.0 has no base-instance draw call, so the start is moved through the attribute pointers:
// with first = 3, instance 0 reads record 3. The mesh's vertex array must be bound, as the
// pointers are stored there. Offsets step by 16 bytes, one vec4 of floats.
void bind_instances(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(InstanceRecord);
  const std::size_t base = first * sizeof(InstanceRecord);
  for (GLuint i = 0; i < 5; ++i) {
    glVertexAttribPointer(ATTR_INSTANCE + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + i * 16));
  }
}

// Constant values for the attributes a mesh lacks (generic attribute state, outside the VAO).
void default_attributes(const GlWorldMesh& g) {
  // A missing normal points up (+Y), a missing colour is white, and a missing tangent is +X with w
  // = 1.
  if (!g.has[1]) glVertexAttrib4f(1, 0.0f, 1.0f, 0.0f, 0.0f);
  if (!g.has[2]) glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  for (GLuint i : {3u, 4u, 6u}) {
    if (!g.has[i]) glVertexAttrib4f(i, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  if (!g.has[5]) glVertexAttrib4f(5, 1.0f, 0.0f, 0.0f, 1.0f);
}

// The set_ helpers act on the program in use, so glUseProgram must come first. A uniform the
// shader lacks or the compiler dropped has location -1 and is skipped, which lets one caller serve
// programs with different uniforms.
void set_i(const GlProgram& p, const char* name, int v) {
  const GLint l = uniform_location(p, name);
  if (l >= 0) glUniform1i(l, v);
}
void set_f(const GlProgram& p, const char* name, float v) {
  const GLint l = uniform_location(p, name);
  if (l >= 0) glUniform1f(l, v);
}
void set_v3(const GlProgram& p, const char* name, Vec3 v) {
  const GLint l = uniform_location(p, name);
  if (l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void set_v4(const GlProgram& p, const char* name, Color c) {
  const GLint l = uniform_location(p, name);
  if (l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void set_m4(const GlProgram& p, const char* name, const Mat4& m) {
  const GLint l = uniform_location(p, name);
  if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}

bool build_builtin(const char* name, GlProgram& out) {
  const ShaderSource* s = builtin_shader(name);
  std::string why;
  if (s && build_program(s->vertex, s->fragment, out, &why)) return true;
  log_error(std::string("RENDER built-in shader ") + name + ": " + why);
  return false;
}

// Keeps the map while the size holds; otherwise texture and framebuffer are made anew. A rebuild
// leaves its framebuffer bound and unit 0 active, so callers set both afterwards.
void make_shadow_map(GlShadowMap& m, int size) {
  if (m.depth && m.size == size) return;
  glDeleteFramebuffers(1, &m.fbo);
  glDeleteTextures(1, &m.depth);
  glActiveTexture(GL_TEXTURE0);  // never disturb the units the passes bound
  glGenTextures(1, &m.depth);
  glBindTexture(GL_TEXTURE_2D, m.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling then gives the result of comparing a reference depth with the stored one: 1 (lit)
  // when it is less or equal, 0 otherwise. With GL_LINEAR, neighbouring results can be blended,
  // which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.depth, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  m.size = size;
  // Nothing drawn yet: every texel lit.
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Sets each state it governs both ways, on and off, so nothing carries over from the item before.
void apply_state(const Material& m, Winding winding, bool depth_test_allowed) {
  if (m.blend == BlendMode::OPAQUE) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // In the mixed case alpha has its own factors so that coverage adds up in the target: alpha
    // 0.5 over an empty pixel stores 0.5, where the colour factors would store 0.25. That matters
    // for targets with a transparent background.
    if (m.blend == BlendMode::ADD)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  // Either the material or the draw item can switch the test off. With the test off GL writes no
  // depth either, whatever depth_write says.
  if (m.depth_test && depth_test_allowed)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(m.depth_write ? GL_TRUE : GL_FALSE);
  if (m.cull == CullMode::NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(m.cull == CullMode::BACK ? GL_BACK : GL_FRONT);
  }
  glFrontFace(winding == Winding::CLOCKWISE ? GL_CW : GL_CCW);
}

}  // namespace

GLint uniform_location(const GlProgram& p, const std::string& name) {
  auto it = p.uniforms.find(name);
  if (it != p.uniforms.end()) return it->second;
  // GL reports an active array under the name of its first element, so "u_light_color" is found as
  // "u_light_color[0]".
  it = p.uniforms.find(name + "[0]");
  return it == p.uniforms.end() ? -1 : it->second;
}

void release_world(Renderer::Impl& impl) {
  for (auto& [k, m] : impl.world_meshes) free_mesh(m);
  impl.world_meshes.clear();
  for (auto& [k, b] : impl.multimesh_buffers) glDeleteBuffers(1, &b.buffer);
  impl.multimesh_buffers.clear();
  glDeleteBuffers(1, &impl.stream.buffer);
  impl.stream = {};
  for (GlShadowMap& m : impl.shadow_maps) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteTextures(1, &m.depth);
    m = {};
  }
  for (GlProgram* p : {&impl.standard, &impl.depth, &impl.sprite, &impl.text, &impl.particle}) {
    if (p->name) glDeleteProgram(p->name);
    p->name = 0;
  }
  release_sky_backdrop(impl);
}

namespace {

// Frees the uploaded copies whose mesh or batch no longer exists.
void free_orphans(Renderer::Impl& impl) {
  for (auto it = impl.world_meshes.begin(); it != impl.world_meshes.end();) {
    if (!it->second.owner.expired()) {
      ++it;
      continue;
    }
    free_mesh(it->second);
    it = impl.world_meshes.erase(it);
  }
  for (auto it = impl.multimesh_buffers.begin(); it != impl.multimesh_buffers.end();) {
    if (!it->second.owner.expired()) {
      ++it;
      continue;
    }
    glDeleteBuffers(1, &it->second.buffer);
    it = impl.multimesh_buffers.erase(it);
  }
}

}  // namespace

// The per-pass submitter: remembers what is bound so equal state is not set twice.
struct WorldSubmit {
  // These references must outlive the submitter, which render_world builds on its stack for one
  // world and uses for the shadow passes and then the colour pass.
  Renderer::Impl& impl;
  const World& world;
  const FramePlan& plan;
  std::uint64_t frame;
  GLuint atlas;
  std::vector<InstanceRecord> scratch;
  const GlProgram* program = nullptr;
  const Material* material = nullptr;
  std::vector<const GlProgram*> framed;  // programs given this pass's frame uniforms

  const GlProgram* program_for(const DrawItem& item, bool shadow) {
    // Shadow passes need depth alone, so their items share one program whatever the material.
    if (shadow) return &impl.depth;
    switch (item.program) {
      case DrawProgram::SPRITE:
        return &impl.sprite;
      case DrawProgram::TEXT:
        return &impl.text;
      case DrawProgram::PARTICLE:
        return &impl.particle;
      case DrawProgram::MATERIAL:
        break;
    }
    if (item.material->mode == ShadingMode::SHADER) {
      auto it = impl.shaders.find(item.material->shader);
      return it == impl.shaders.end() ? nullptr : &it->second;
    }
    return &impl.standard;
  }

  // Uniforms belong to a program and stay with it, so one call per program and pass is enough. The
  // fixed-size arrays are sent in full; the counts tell the shader how many entries are real.
  void frame_uniforms(const GlProgram& p, const PassPlan& pass) {
    set_m4(p, "u_view", pass.view);
    set_m4(p, "u_projection", pass.projection);
    set_v3(p, "u_eye", pass.eye);
    const Environment& env = world.environment;
    const Color a = env.ambient;
    set_v3(p, "u_ambient",
           {a.r * env.ambient_energy, a.g * env.ambient_energy, a.b * env.ambient_energy});
    set_f(p, "u_fog_enabled", env.fog.enabled ? 1.0f : 0.0f);
    set_v4(p, "u_fog", {env.fog.begin, env.fog.end, env.fog.curve, env.fog.density});
    set_v3(p, "u_fog_color", {env.fog.color.r, env.fog.color.g, env.fog.color.b});
    // A shadow_of of -1 marks a light without a shadow map.
    float dirs[12] = {}, colors[12] = {}, shadow_of[4] = {-1, -1, -1, -1};
    int count = 0;
    // Disabled and dark lights are skipped and the rest packed together, up to four. If light 0 is
    // off and light 1 casts the first shadow, light 1 takes slot 0 and shadow_of[0] becomes 0,
    // because the match uses i, its index in world.lights, and not count.
    for (std::size_t i = 0; i < world.lights.size() && count < 4; ++i) {
      const DirectionalLight& l = world.lights[i];
      if (!l.enabled || l.energy <= 0.0f) continue;
      dirs[count * 3] = l.direction.x, dirs[count * 3 + 1] = l.direction.y,
                   dirs[count * 3 + 2] = l.direction.z;
      colors[count * 3] = l.color.r * l.energy, colors[count * 3 + 1] = l.color.g * l.energy;
      colors[count * 3 + 2] = l.color.b * l.energy;
      for (int s = 0; s < plan.shadow_count; ++s) {
        if (plan.shadows[s].light == static_cast<int>(i)) shadow_of[count] = static_cast<float>(s);
      }
      ++count;
    }
    set_i(p, "u_light_count", count);
    if (GLint l = uniform_location(p, "u_light_direction"); l >= 0) glUniform3fv(l, 4, dirs);
    if (GLint l = uniform_location(p, "u_light_color"); l >= 0) glUniform3fv(l, 4, colors);
    if (GLint l = uniform_location(p, "u_light_shadow"); l >= 0) glUniform1fv(l, 4, shadow_of);
    // Point lights: position, colour times energy, and range with its falloff exponent.
    float points[MAX_POINT_LIGHTS * 3] = {}, point_colors[MAX_POINT_LIGHTS * 3] = {},
          reach[MAX_POINT_LIGHTS * 2] = {};
    int point_count = 0;
    for (const PointLight& l : world.point_lights) {
      if (point_count >= MAX_POINT_LIGHTS) break;
      if (!l.enabled || l.energy <= 0.0f || l.range <= 0.0f) continue;
      float* at = points + point_count * 3;
      at[0] = l.position.x, at[1] = l.position.y, at[2] = l.position.z;
      float* c = point_colors + point_count * 3;
      c[0] = l.color.r * l.energy, c[1] = l.color.g * l.energy, c[2] = l.color.b * l.energy;
      reach[point_count * 2] = l.range;
      reach[point_count * 2 + 1] = std::max(l.attenuation, 0.0f);
      ++point_count;
    }
    set_i(p, "u_point_count", point_count);
    if (GLint l = uniform_location(p, "u_point_position"); l >= 0)
      glUniform3fv(l, MAX_POINT_LIGHTS, points);
    if (GLint l = uniform_location(p, "u_point_color"); l >= 0)
      glUniform3fv(l, MAX_POINT_LIGHTS, point_colors);
    if (GLint l = uniform_location(p, "u_point_reach"); l >= 0)
      glUniform2fv(l, MAX_POINT_LIGHTS, reach);
    // Room for two shadows: two 4 x 4 matrices and two vec4. The plan's shadow_count must not
    // exceed 2.
    float matrices[32] = {}, params[8] = {};
    for (int s = 0; s < plan.shadow_count; ++s) {
      const ShadowPlan& sp = plan.shadows[s];
      const DirectionalLight& l = world.lights[sp.light];
      std::memcpy(matrices + s * 16, sp.light_view_projection.m, sizeof(float) * 16);
      params[s * 4] = std::clamp(l.shadow_opacity, 0.0f, 1.0f);
      // Bias in depth-texture units: the projection maps its depth range onto 0..1.
      params[s * 4 + 1] = l.bias * -sp.light_view_projection.m[10] * 0.5f;
      // The offset is given in texels and turned into world units, so it follows the map's
      // resolution: 2 with texels 0.05 wide gives 0.1.
      params[s * 4 + 2] = l.normal_bias * sp.texel_world;
    }
    if (GLint l = uniform_location(p, "u_shadow_matrix"); l >= 0)
      glUniformMatrix4fv(l, 2, GL_FALSE, matrices);
    if (GLint l = uniform_location(p, "u_shadow_params"); l >= 0) glUniform4fv(l, 2, params);
    // Samplers default to unit 0, and GL refuses a draw in which two sampler types share a unit,
    // so the shadow samplers get their own even when no light casts.
    set_i(p, "u_shadow0", UNIT_SHADOW);
    set_i(p, "u_shadow1", UNIT_SHADOW + 1);
    set_i(p, "u_albedo_texture", UNIT_ALBEDO);
    set_i(p, "u_normal_map", UNIT_NORMAL);
    set_i(p, "u_texture", UNIT_ALBEDO);
    set_i(p, "u_atlas", UNIT_ATLAS);
    // A material's own param of the same name is set later, in material_uniforms, and wins over
    // the global.
    for (const auto& [name, value] : impl.globals) {
      if (GLint l = uniform_location(p, name); l >= 0) set_uniform(l, value);
    }
  }

  GLuint texture(TextureId id) const {
    // An id that is not in the map, such as a destroyed texture's, draws with the white texture
    // instead of failing.
    auto it = impl.textures.find(id);
    return it == impl.textures.end() ? impl.white : it->second.name;
  }

  void material_uniforms(const GlProgram& p, const Material& m, const DrawItem& item) {
    glActiveTexture(GL_TEXTURE0 + UNIT_ALBEDO);
    glBindTexture(GL_TEXTURE_2D,
                  texture(item.program == DrawProgram::SPRITE ? item.texture : m.albedo_texture));
    if (m.mode != ShadingMode::SHADER) {
      set_v4(p, "u_albedo", m.albedo);
      set_f(p, "u_albedo_source",
            m.albedo_source == AlbedoSource::TEXTURE        ? 2.0f
            : m.albedo_source == AlbedoSource::VERTEX_COLOR ? 1.0f
                                                            : 0.0f);
      set_f(p, "u_roughness", m.roughness);
      set_f(p, "u_metallic", m.metallic);
      set_v3(p, "u_emission",
             {m.emission.r * m.emission_energy, m.emission.g * m.emission_energy,
              m.emission.b * m.emission_energy});
      // Without a map the white texture is bound below, which is no normal map, so the shader is
      // told whether there is one.
      set_f(p, "u_has_normal_map", m.normal_map ? 1.0f : 0.0f);
      set_f(p, "u_normal_scale", m.normal_scale);
      set_f(p, "u_unshaded", m.mode == ShadingMode::UNSHADED ? 1.0f : 0.0f);
      glActiveTexture(GL_TEXTURE0 + UNIT_NORMAL);
      glBindTexture(GL_TEXTURE_2D, texture(m.normal_map));
    }
    // GL keeps uniform values in the program, so what the last material set would show in this
    // one. If it set u_glow and u_speed and this one sets just u_speed, u_glow goes back to the
    // global of that name or, failing that, the shader's default.
    std::vector<std::string>& last = impl.touched[p.name];
    for (const std::string& name : last) {
      if (m.params.count(name)) continue;
      const GLint l = uniform_location(p, name);
      auto g = impl.globals.find(name);
      auto d = p.defaults.find(name);
      if (g != impl.globals.end())
        set_uniform(l, g->second);
      else if (d != p.defaults.end())
        set_uniform(l, d->second);
    }
    last.clear();
    // Names the program lacks are neither set nor remembered, so the reset above meets known
    // locations.
    for (const auto& [name, value] : m.params) {
      if (GLint l = uniform_location(p, name); l >= 0) {
        set_uniform(l, value);
        last.push_back(name);
      }
    }
    int unit = UNIT_USER;
    for (const auto& [name, id] : m.textures) {
      const GLint l = uniform_location(p, name);
      if (l < 0) continue;
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, texture(id));
      glUniform1i(l, unit++);
    }
    glActiveTexture(GL_TEXTURE0);
  }

  void submit(const PassPlan& pass, bool shadow, PassStats& stats) {
    const auto start = Clock::now();
    // The one stream buffer is refilled for each pass. GL runs commands in order, so draws already
    // issued still see the earlier records.
    fill(impl.stream, pass.instances.data(), pass.instances.size() * sizeof(InstanceRecord));
    // View and projection change from pass to pass, so programs need their frame uniforms again.
    // Other code, such as the sky picture, may have bound another program since the last pass, so
    // nothing remembered holds.
    framed.clear();
    program = nullptr;
    material = nullptr;
    for (const DrawItem& item : pass.items) {
      const GlProgram* p = program_for(item, shadow);
      if (!p || !p->name) continue;  // a failed shader: its surfaces are skipped, drawing goes on
      if (p != program) {
        glUseProgram(p->name);
        program = p;
        // Material values are stored per program, so the same material must be set again after a
        // switch.
        material = nullptr;
        if (std::find(framed.begin(), framed.end(), p) == framed.end()) {
          frame_uniforms(*p, pass);
          framed.push_back(p);
        }
      }
      if (!shadow && item.material != material) {
        material_uniforms(*p, *item.material, item);
        material = item.material;
      } else if (!shadow && item.program == DrawProgram::SPRITE) {
        // Sprites that share a material can still show different pictures, so the texture is bound
        // by item even when the material stays.
        glActiveTexture(GL_TEXTURE0 + UNIT_ALBEDO);
        glBindTexture(GL_TEXTURE_2D, texture(item.texture));
      }
      const MeshData& d = item.mesh->data();
      apply_state(*item.material, d.winding, item.depth_test);
      if (shadow) glDisable(GL_BLEND);
      set_m4(*p, "u_node", item.node_transform);
      // Called before the vertex array is bound, since an upload binds its own and leaves none
      // bound.
      GlWorldMesh& g = mesh_of(impl, *item.mesh, frame);
      glBindVertexArray(g.vao);
      if (item.multimesh)
        bind_instances(batch_of(impl, *item.multimesh, frame, scratch).buffer,
                       item.first_instance);
      else
        bind_instances(impl.stream.buffer, item.first_instance);
      default_attributes(g);
      const MeshSurface& s = d.surfaces[item.surface];
      const GLsizei n = static_cast<GLsizei>(item.instance_count);
      // An item with its own index_count draws just that range; at 0 the whole surface is drawn.
      const std::uint32_t first = item.index_count > 0 ? item.first_index : s.first;
      const std::uint32_t count = item.index_count > 0 ? item.index_count : s.count;
      if (g.indexed) {
        // GL wants the start as a byte offset and the indices are 32-bit: first = 36 gives 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(std::size_t(first) * 4), n);
      } else {
        glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(first),
                              static_cast<GLsizei>(count), n);
      }
    }
    // Unbound so that later index-buffer binds cannot change the last mesh's vertex array.
    glBindVertexArray(0);
    // This is the CPU time spent issuing commands; the GPU may still be drawing.
    stats.submit_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

bool Renderer::world_programs_ok() const { return !impl_->world_failed; }

namespace {
void add_pass(PassFigures& to, const PassStats& pass, bool with_build) {
  to.draw_calls += pass.draw_calls;
  to.triangles += pass.triangles;
  if (with_build) to.build_ms += pass.build_ms;
  to.submit_ms += pass.submit_ms;
}
}  // namespace

// The last world's passes join the frame's figures.
void Renderer::count_world() {
  ++frame_stats_.worlds;
  // One build makes every pass of a world, so its time is counted once, with the colour pass.
  add_pass(frame_stats_.color, world_stats_.color, true);
  draw_calls_ += world_stats_.color.draw_calls;
  for (int s = 0; s < world_stats_.shadow_count; ++s) {
    add_pass(frame_stats_.shadows, world_stats_.shadows[s], false);
    draw_calls_ += world_stats_.shadows[s].draw_calls;
  }
}

RenderStats Renderer::stats() const {
  RenderStats s = frame_stats_;
  s.draw_calls = draw_calls_;
  return s;
}

HeldObjects Renderer::held() const {
  const Impl& impl = *impl_;
  // The textures figure includes the targets' pictures, so a target counts in both.
  return {int(impl.world_meshes.size()), int(impl.multimesh_buffers.size()),
          int(impl.textures.size()), int(impl.targets.size())};
}

void Renderer::render_world(const World& world, const Camera& camera, RenderTargetId target,
                            const PlanOptions& options) {
  Impl& impl = *impl_;
  if (!impl.world_ready && !impl.world_failed) {
    // Each built-in is optional: a failure is logged and its surfaces skipped.
    bool ok = build_builtin("standard", impl.standard);
    // The build stands first in the `&&`, so one failure does not stop the later programs from
    // being built.
    ok = build_builtin("depth", impl.depth) && ok;
    ok = build_builtin("sprite", impl.sprite) && ok;
    ok = build_builtin("text", impl.text) && ok;
    ok = build_builtin("particle", impl.particle) && ok;
    // Set even after a failure, so the build is tried once and its log lines are not repeated for
    // each world.
    impl.world_ready = true;
    impl.world_failed = !ok;
  }
  ++frame_;
  // Every 60 worlds, those of frames nobody sees included (an offscreen run draws only the frames
  // it keeps), the copies of meshes and batches that are gone are freed: a model dropped and
  // built anew (the map's, at each opening) leaves nothing behind.
  const bool sweep = frame_ % 60 == 0;
  if (sweep) free_orphans(impl);
  GlTarget* t = nullptr;
  // viewport_ counts y from the top, GL from the bottom: in a frame 720 high, a viewport at y =
  // 100 and 500 high starts at 720 - 100 - 500 = 120.
  int x = viewport_[0], y = height_ - viewport_[1] - viewport_[3], w = viewport_[2],
      h = viewport_[3];
  if (target) {
    auto it = impl.targets.find(target);
    if (it == impl.targets.end()) return;
    t = &it->second;
    if (t->settings.update == TargetUpdate::DISABLED) return;
    if (t->settings.update == TargetUpdate::ONCE && t->drawn) return;
    x = 0, y = 0, w = t->width, h = t->height;
  }
  // In an unseen frame the one thing still drawn is a target that has no picture yet.
  if (unseen_ && (!t || t->drawn)) return;
  if (w <= 0 || h <= 0) return;

  FramePlan& plan = impl.plan;
  PlanOptions with_fonts = options;
  if (!with_fonts.fonts) with_fonts.fonts = &fonts_;
  build_frame_plan(world, camera, static_cast<float>(w) / h, plan, with_fonts);
  upload_atlas();  // labels may have placed new glyphs

  WorldSubmit submit{impl, world, plan, frame_, impl.atlas, {}};
  world_stats_ = {};
  world_stats_.color = plan.color.stats;
  world_stats_.shadow_count = plan.shadow_count;
  // glClear obeys the scissor box, and the shadow maps must be cleared whole.
  glDisable(GL_SCISSOR_TEST);
  for (int s = 0; s < plan.shadow_count; ++s) {
    GlShadowMap& m = impl.shadow_maps[s];
    make_shadow_map(m, options.shadow_map_size);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.size, m.size);
    // glClear leaves depth alone while depth writes are off, and the last item drawn may have left
    // them so.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    world_stats_.shadows[s] = plan.shadows[s].pass.stats;
    submit.submit(plan.shadows[s].pass, true, world_stats_.shadows[s]);
  }
  // Both shadow samplers need a complete depth texture even when only one light casts.
  for (int s = 0; s < 2; ++s) {
    GlShadowMap& m = impl.shadow_maps[s];
    if (!m.depth) make_shadow_map(m, 16);
    // Chosen after make_shadow_map, which switches to unit 0 when it builds.
    glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW + s);
    glBindTexture(GL_TEXTURE_2D, m.depth);
  }
  glActiveTexture(GL_TEXTURE0 + UNIT_ATLAS);
  glBindTexture(GL_TEXTURE_2D, impl.atlas);
  glActiveTexture(GL_TEXTURE0);

  const Environment& env = world.environment;
  const bool transparent = t ? t->settings.transparent : env.transparent_background;
  glBindFramebuffer(GL_FRAMEBUFFER, t ? (t->samples ? t->msaa_fbo : t->fbo) : 0);
  glViewport(x, y, w, h);
  // glViewport does not limit glClear; the scissor box does, so the rest of the screen keeps its
  // picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (transparent)
    glClearColor(0, 0, 0, 0);
  else
    glClearColor(env.background.r, env.background.g, env.background.b, env.background.a);
  // The screen's viewport keeps what is under a transparent world (the interface below it).
  glClear(GL_DEPTH_BUFFER_BIT | (t || !transparent ? GL_COLOR_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
  if (!transparent && env.sky) draw_sky_backdrop(impl, env.sky);
  submit.submit(plan.color, false, world_stats_.color);
  count_world();

  // Resolves the samples into the plain framebuffer, whose texture is the one materials sample. GL
  // wants equal rectangles and formats for this; both sides are RGBA8 at the target's size. Depth
  // is not copied.
  if (t && t->samples) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msaa_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // From now on a ONCE target rests and copy_render_target may read it.
  if (t) t->drawn = true;
  // Back to the frame's target and viewport, with the state the interface pass expects.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  set_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);

  // Buffers of meshes and batches still alive but no longer drawn are freed after a while.
  if (sweep) {
    for (auto it = impl.world_meshes.begin(); it != impl.world_meshes.end();) {
      // An entry last used at 300 is kept by the sweep at 420, as 120 is not over the limit, and
      // freed by the one at 480. frame_ moves on with each render_world call, so two worlds a
      // frame halve the time. A mesh drawn again later is uploaded anew by mesh_of.
      if (frame_ - it->second.last_used > KEEP_FRAMES) {
        free_mesh(it->second);
        it = impl.world_meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = impl.multimesh_buffers.begin(); it != impl.multimesh_buffers.end();) {
      if (frame_ - it->second.last_used > KEEP_FRAMES) {
        glDeleteBuffers(1, &it->second.buffer);
        it = impl.multimesh_buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace engine
