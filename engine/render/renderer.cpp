// Renderer: frame set-up, the interface pass (one draw call per batch), textures, read-back.
#include "engine/render/renderer.hpp"

#include <cstddef>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/renderer_gl.hpp"
#include "engine/render/texture_library.hpp"

namespace engine {

// Turns interface draw lists into GL draw calls and owns the set-up, per-frame state and read-back
// around them. init must succeed first: it builds the programs, the streaming buffers and the two
// helper textures that draw relies on. Each frame then starts with begin_frame, which fixes the
// target size that set_viewport and read_pixels work from, followed by clear and draw. draw
// converts a list into vertices and batches, brings the glyph atlas up to date, then walks the
// batches in order, sending special ones to their own program and the rest through the shared
// interface program.
extern const char* const UI_VERTEX_SOURCE;
// A const at namespace scope is private to its file unless it was first declared extern, so the
// declaration above is what lets other sources link to this text. The shader maps pixels with y
// down to clip space with y up: in an 800 x 600 target, (0, 0) becomes (-1, 1) and (400, 150)
// becomes (0, 0.5).
const char* const UI_VERTEX_SOURCE = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec2 a_shape;
layout(location = 6) in vec4 a_border_color;
layout(location = 7) in float a_mode;
uniform vec2 u_target;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out vec2 v_shape;
out vec4 v_border_color;
out float v_mode;
void main() {
  gl_Position = vec4(a_pos.x / u_target.x * 2.0 - 1.0, 1.0 - a_pos.y / u_target.y * 2.0, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_half = a_half;
  v_shape = a_shape;
  v_border_color = a_border_color;
  v_mode = a_mode;
}
)";

namespace {

const char* const UI_VERTEX = UI_VERTEX_SOURCE;

// Rectangles are shaded from the signed distance to their rounded outline: one pixel of
// antialiasing on the edge and on the inner edge of the border.
constexpr const char* UI_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in vec2 v_shape;
in vec4 v_border_color;
in float v_mode;
out vec4 o_color;
float rounded_box(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  if (v_mode < 0.5) {
    float d = rounded_box(v_local, v_half, v_shape.x);
    float cover = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = v_color;
    if (v_shape.y > 0.0) {
      c = mix(v_border_color, v_color, clamp(0.5 - (d + v_shape.y), 0.0, 1.0));
    }
    o_color = vec4(c.rgb, c.a * cover);
  } else if (v_mode < 1.5) {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r);
  } else {
    o_color = texture(u_texture, v_uv) * v_color;
  }
}
)";

GLuint make_texture(GLint filter) { return make_gl_texture(filter); }

}  // namespace

// Leaves the new texture bound, which init uses to fill the white one straight after. The
// minifying filter has to be set because GL's default expects mipmaps, and a texture without them
// would not sample properly.
GLuint make_gl_texture(GLint filter, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

// The font library is kept by reference, so it must outlive the renderer.
Renderer::Renderer(FontLibrary& fonts) : impl_(std::make_unique<Impl>()), fonts_(fonts) {}
Renderer::Renderer() : Renderer(engine::fonts()) {}

// init builds the interface program before anything else, so a zero name means it got nowhere and
// there is nothing to free. GL skips the name 0 in deletes, so an init that stopped halfway can be
// torn down here too.
Renderer::~Renderer() {
  // The context may already be gone when the platform shut down first; GL ignores deletes of
  // names then, but only call GL while a context is current.
  if (!impl_->ui.name) return;
  release_targets(*impl_);
  release_world(*impl_);
  for (auto& [id, t] : impl_->textures) glDeleteTextures(1, &t.name);
  for (auto& [id, m] : impl_->meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(4, m.buffers);
  }
  for (auto& [id, p] : impl_->shaders) glDeleteProgram(p.name);
  for (auto& [id, p] : impl_->ui_programs) glDeleteProgram(p.name);
  glDeleteProgram(impl_->basic.name);
  release_backdrop_blur(*impl_);
  glDeleteProgram(impl_->ui.name);
  glDeleteTextures(1, &impl_->atlas);
  glDeleteTextures(1, &impl_->white);
  glDeleteBuffers(1, &impl_->ui_vbo);
  glDeleteBuffers(1, &impl_->ui_ibo);
  glDeleteVertexArrays(1, &impl_->ui_vao);
}

// Defined in renderer_3d.cpp; the two signatures must stay the same or the link fails.
bool init_basic_shader(Renderer::Impl& impl, std::string* error);

// On failure the half-built renderer is destroyed on return, and its destructor frees what init
// had already made.
std::unique_ptr<Renderer> Renderer::start(std::string* error) {
  auto renderer = std::make_unique<Renderer>();
  std::string why;
  if (renderer->init(&why)) return renderer;
  if (error) *error = "renderer: " + why;
  return nullptr;
}

bool Renderer::init(std::string* error) {
  if (!build_program(UI_VERTEX, UI_FRAGMENT, impl_->ui, error)) return false;
  if (!init_basic_shader(*impl_, error)) return false;
  init_backdrop_blur(*impl_);  // optional: without it backdrops are a plain dim
  glUseProgram(impl_->ui.name);
  // Sampler units are stored in the program, so setting them once is enough: glyph atlas on unit
  // 0, the batch's picture on unit 1. draw binds its textures to match.
  glUniform1i(impl_->ui.uniforms["u_atlas"], 0);
  glUniform1i(impl_->ui.uniforms["u_texture"], 1);

  glGenVertexArrays(1, &impl_->ui_vao);
  glGenBuffers(1, &impl_->ui_vbo);
  glGenBuffers(1, &impl_->ui_ibo);
  glBindVertexArray(impl_->ui_vao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->ui_vbo);
  // The index buffer binding is recorded in the vertex array bound above, so draw can upload
  // indices after binding just the vertex array. The GL_ARRAY_BUFFER binding is not recorded,
  // which is why draw binds that one again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->ui_ibo);
  const GLsizei stride = sizeof(UiVertex);
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Colours travel as four bytes and are normalised, so 255 arrives in the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local_x)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, half_w)));
  glEnableVertexAttribArray(5);
  // Two floats from radius on: the corner radius and the border width. With a width of 2, a point
  // 1 pixel inside the outline (d = -1) gets the border colour, and one 3 pixels inside gets the
  // fill.
  glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(UiVertex, border_color)));
  glEnableVertexAttribArray(7);
  // Picks the branch of the fragment stage: below 0.5 a rounded rectangle, below 1.5 a glyph whose
  // coverage is the atlas's red channel, above that a picture tinted by the vertex colour.
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
  glBindVertexArray(0);

  impl_->atlas = make_texture(GL_LINEAR);
  // Made after the atlas so that it is the texture still bound when its single pixel is uploaded
  // below. The atlas gets its storage later, from upload_atlas.
  impl_->white = make_texture(GL_NEAREST);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL holds an error until it is read, so one check here covers the calls above.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

void Renderer::begin_frame(int width, int height) {
  // The size must be stored before set_viewport runs, since that flips y using height_.
  width_ = width;
  height_ = height;
  draw_calls_ = 0;
  frame_stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  set_viewport(0, 0, width, height);
}

void Renderer::set_viewport(int x, int y, int width, int height) {
  viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height;
  // GL counts rows from the bottom; our callers count from the top.
  glViewport(x, height_ - y - height, width, height);
}

void Renderer::clear(Color c) {
  if (unseen_) return;
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
  // the target or its depth could keep old values.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(c.r, c.g, c.b, c.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Does nothing while the atlas revision matches the last upload, so frames without new glyphs cost
// no transfer.
void Renderer::upload_atlas() {
  GlyphAtlas& atlas = fonts_.atlas();
  if (atlas.revision() == impl_->atlas_revision) return;
  glBindTexture(GL_TEXTURE_2D, impl_->atlas);
  // Atlas rows are one byte a pixel and tightly packed. With GL's default alignment of 4, a width
  // of 510 would be read as rows of 512 bytes and the glyphs would come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A changed size needs new storage, so the whole atlas is sent; this also covers the first
  // upload.
  if (atlas.width() != impl_->atlas_w || atlas.height() != impl_->atlas_h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.pixels());
    impl_->atlas_w = atlas.width();
    impl_->atlas_h = atlas.height();
  } else if (atlas.dirty_bottom() > atlas.dirty_top()) {
    // Only the band of rows that received glyphs since the last upload.
    const int top = atlas.dirty_top(), rows = atlas.dirty_bottom() - atlas.dirty_top();
    // Rows 32 to 48 of an atlas 512 wide are sent as 16 rows starting at byte 16384.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<std::size_t>(top) * atlas.width());
  }
  // Back to GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  atlas.mark_clean();
  impl_->atlas_revision = atlas.revision();
}

void Renderer::draw(const DrawList& list, const DrawTransform& transform) {
  if (unseen_ || list.empty() || !impl_->ui.name || viewport_[2] <= 0 || viewport_[3] <= 0) return;
  // Comes before upload_atlas because it is handed the fonts: glyphs added while the text is laid
  // out must be in the texture before the batches are drawn.
  build_ui_geometry(list, transform, fonts_, geometry_);
  if (geometry_.batches.empty()) return;
  upload_atlas();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that a transparent target ends up with true coverage: a source
  // alpha of 0.5 over 0 gives 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(impl_->ui.name);
  // The viewport's size, not the whole target's, so list coordinates count from the viewport's top
  // left corner.
  glUniform2f(impl_->ui.uniforms["u_target"], static_cast<float>(viewport_[2]),
              static_cast<float>(viewport_[3]));
  glBindVertexArray(impl_->ui_vao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->ui_vbo);
  glBufferData(GL_ARRAY_BUFFER, geometry_.vertices.size() * sizeof(UiVertex),
               geometry_.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, geometry_.indices.size() * sizeof(std::uint32_t),
               geometry_.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, impl_->atlas);
  for (const UiBatch& b : geometry_.batches) {
    // Backdrop, post-process and custom shader are tried in that order, and a false answer falls
    // through to the next and finally to the plain path, so the batch is still drawn. After a
    // success the interface program and atlas are put back, as the following batches expect them.
    if (b.backdrop && draw_backdrop_batch(*impl_, b, viewport_, height_)) {
      ++draw_calls_;
      glUseProgram(impl_->ui.name);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, impl_->atlas);
      continue;
    }
    // draw_post_batch counts its own draw call and restores the interface program, so neither is
    // done here.
    if (b.post && draw_post_batch(b)) continue;
    if (b.shader && draw_shader_batch(*impl_, b, viewport_)) {
      ++draw_calls_;
      glUseProgram(impl_->ui.name);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, impl_->atlas);
      continue;
    }
    glActiveTexture(GL_TEXTURE1);
    // Has to come before the lookup below, so that a picture uploaded on first use is found in the
    // same frame.
    if (b.texture && TextureLibrary::owns(b.texture)) upload_library_texture(*impl_, b.texture);
    auto it = impl_->textures.find(b.texture);
    // Without a known texture the white pixel stands in; multiplied by the vertex colour it leaves
    // that colour unchanged.
    glBindTexture(GL_TEXTURE_2D, it == impl_->textures.end() ? impl_->white : it->second.name);
    // With a buffer bound, the last argument is a byte offset: first_index 6 means byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.first_index * sizeof(std::uint32_t)));
    ++draw_calls_;
  }
  glActiveTexture(GL_TEXTURE0);
  // Unbound so that a later index buffer binding elsewhere cannot change this vertex array.
  glBindVertexArray(0);
}

// A picture through its post-process program: the same quad, its own fragment stage. False
// (the caller draws it plain) when the program is missing.
bool Renderer::draw_post_batch(const UiBatch& b) {
  auto program = impl_->shaders.find(b.post->shader);
  if (program == impl_->shaders.end()) return false;
  const GlProgram& p = program->second;
  glUseProgram(p.name);
  const auto apply = [&](const std::string& name, const ShaderParam& value) {
    if (GLint l = uniform_location(p, name); l >= 0) set_uniform(l, value);
  };
  // Later values win: globals, then the material's own parameters, then the real target size,
  // which neither can override.
  for (const auto& [name, value] : impl_->globals) apply(name, value);
  for (const auto& [name, value] : b.post->params) apply(name, value);
  apply("u_target",
        ShaderParam::vec2({static_cast<float>(viewport_[2]), static_cast<float>(viewport_[3])}));
  // Pictures of the library reach the device on first use, as on the plain path; the picture
  // and every texture the material names.
  glActiveTexture(GL_TEXTURE1);
  if (b.texture && TextureLibrary::owns(b.texture)) upload_library_texture(*impl_, b.texture);
  for (const auto& [name, id] : b.post->textures)
    if (id && TextureLibrary::owns(id)) upload_library_texture(*impl_, id);
  auto it = impl_->textures.find(b.texture);
  glBindTexture(GL_TEXTURE_2D, it == impl_->textures.end() ? impl_->white : it->second.name);
  if (GLint l = uniform_location(p, "u_texture"); l >= 0) glUniform1i(l, 1);
  // Extra textures take units from 5 up, clear of the atlas on 0 and the picture on 1. A name the
  // program lacks or an unknown id uses up no unit: if the second of three is missing, the others
  // get 5 and 6.
  int unit = 5;
  for (const auto& [name, id] : b.post->textures) {
    const GLint l = uniform_location(p, name);
    auto t = impl_->textures.find(id);
    if (l < 0 || t == impl_->textures.end()) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, t->second.name);
    glUniform1i(l, unit++);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(b.first_index * sizeof(std::uint32_t)));
  ++draw_calls_;
  glUseProgram(impl_->ui.name);
  glActiveTexture(GL_TEXTURE0);
  return true;
}

TextureId Renderer::create_texture(int width, int height, const std::uint8_t* rgba,
                                   TextureFilter filter) {
  if (width <= 0 || height <= 0) return 0;
  TextureDesc d;
  d.width = width, d.height = height, d.filter = filter;
  // Null pixels are passed on with a byte count of 0, which asks for an uninitialised texture.
  return create_texture(d, rgba, rgba ? texture_bytes(d.format, width, height) : 0);
}

bool Renderer::update_texture(TextureId id, int width, int height, const std::uint8_t* rgba) {
  auto it = impl_->textures.find(id);
  // This overload takes tightly packed RGBA8, so a texture of another format is refused along with
  // an unknown id.
  if (it == impl_->textures.end() || it->second.format != TextureFormat::RGBA8) return false;
  if (width != it->second.width || height != it->second.height) return false;
  return update_texture_region(id, 0, 0, width, height, rgba,
                               texture_bytes(TextureFormat::RGBA8, width, height));
}

// Reads whichever framebuffer is bound, at the size given to begin_frame; before the first
// begin_frame the image comes back empty.
Image Renderer::read_pixels() const {
  Image image;
  if (width_ <= 0 || height_ <= 0) return image;
  image.width = width_;
  image.height = height_;
  // Widened before multiplying so that a large target cannot overflow int.
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, and
  // row 2 stays put.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = &image.rgba[y * row];
    std::uint8_t* b = &image.rgba[(height_ - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

// A failure is logged here and also returned, so callers may ignore the result without losing the
// reason.
Error Renderer::save_screenshot(const std::string& path) const {
  const Image image = read_pixels();
  const Error e = save_png(path, image);
  if (e != Error::OK)
    log_error("RENDER screenshot " + path + " failed: " + std::string(error_name(e)));
  return e;
}

}  // namespace engine
