// Textures in four formats, rewritten in place with size checks; PNG loading; render targets
// (own size, 3D scale, multisampling resolved into the picture); 2D post-process programs.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/renderer_gl.hpp"

namespace engine {

namespace {

struct GlFormat {
  GLint internal;
  GLenum format, type;
  int bytes;
};

GlFormat gl_format(TextureFormat f) {
  switch (f) {
    case TextureFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case TextureFormat::RG8:
      return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2};
    case TextureFormat::RGBA_FLOAT:
      return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16};
    case TextureFormat::RGBA8:
    default:
      return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
  }
}

}  // namespace

std::size_t texture_bytes(TextureFormat format, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // The cast makes the whole product std::size_t, since in int a large float picture would
  // overflow. Rows are counted without padding: 64 x 32 in RG8 gives 64 * 32 * 2 = 4096.
  return static_cast<std::size_t>(width) * height * gl_format(format).bytes;
}

// Returns 0 when refused, which is no texture's id because they count up from 1. Null data is
// allowed: the storage is made with undefined contents, to be filled through
// update_texture_region.
TextureId Renderer::create_texture(const TextureDesc& d, const void* data, std::size_t bytes,
                                   std::string* error) {
  const auto refuse = [&](const std::string& why) -> TextureId {
    if (error) *error = why;
    log_error("RENDER texture refused: " + why);
    return 0;
  };
  if (d.width <= 0 || d.height <= 0) return refuse("size must be positive");
  const std::size_t want = texture_bytes(d.format, d.width, d.height);
  // GL takes a bare pointer and would read past a short buffer, so the count must match exactly: 4
  // x 4 in RGBA8 needs 64 bytes.
  if (data && bytes != want)
    return refuse(std::to_string(bytes) + " bytes given, " + std::to_string(want) + " needed");
  const GlFormat f = gl_format(d.format);
  // Float textures are not filterable without OES_texture_float_linear (WebGL2 lacks it by
  // default), so they are always sampled nearest.
  const bool filtered = d.filter != TextureFilter::NEAREST && d.format != TextureFormat::RGBA_FLOAT;
  // Without data there is nothing to shrink, so a texture made empty stays plainly linear even
  // when MIPMAPPED was asked for, and later updates leave it so.
  const bool mipmapped = filtered && d.filter == TextureFilter::MIPMAPPED && data;
  const GLuint t = make_gl_texture(filtered ? GL_LINEAR : GL_NEAREST, d.repeat);
  // Rows come tightly packed, while GL by default takes each row to start on a multiple of 4. A 3
  // x 2 picture in R8 is 6 bytes, but at alignment 4 its second row would be read from byte 4
  // instead of 3.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, d.width, d.height, 0, f.format, f.type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Set once the smaller copies exist; with a mipmap filter and no copies the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
  const TextureId id = impl_->next_texture++;
  impl_->textures[id] = {t, d.width, d.height, d.format, false, mipmapped};
  return id;
}

bool Renderer::update_texture_region(TextureId id, int x, int y, int w, int h, const void* data,
                                     std::size_t bytes) {
  auto it = impl_->textures.find(id);
  // A target's picture is refused, since drawing is what writes it. This case and an unknown id
  // give false without a log line, unlike the two checks below.
  if (it == impl_->textures.end() || it->second.owned_by_target || !data) return false;
  const GlTexture& t = it->second;
  // The region must lie wholly inside: in a texture 64 wide, x = 60 with w = 4 fits and w = 5 is
  // refused.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t.width || y + h > t.height) {
    log_error("RENDER texture update refused: region outside the texture");
    return false;
  }
  if (bytes != texture_bytes(t.format, w, h)) {
    log_error("RENDER texture update refused: " + std::to_string(bytes) + " bytes for " +
              std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  const GlFormat f = gl_format(t.format);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f.format, f.type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // glTexSubImage2D rewrites the full-size level alone, so the smaller copies would go on showing
  // the old picture from afar.
  if (t.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

TextureId Renderer::load_texture(const std::string& path, TextureFilter filter) {
  // A resource path ("game/...") is looked up in the content roots; else it is a file path.
  // Pictures drawn as SVG are rasterised at build time beside it as PNG.
  std::string name = path;
  // "game/map.svg" becomes "game/map.png". The length test keeps the comparison within the name
  // and leaves a bare ".svg" as it is.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0)
    name.replace(name.size() - 4, 4, ".png");
  const std::string file = resource_file(name);
  Image image;
  const Error e = load_png(file.empty() ? name : file, image);
  if (e != Error::OK) {
    log_error("RENDER texture " + path + ": " + std::string(error_name(e)));
    return 0;
  }
  return create_texture(image.width, image.height, image.rgba.data(), filter);
}

void Renderer::destroy_texture(TextureId id) {
  auto it = impl_->textures.find(id);
  // A target's picture goes with destroy_render_target; deleting it here would leave the target's
  // framebuffer without its colour.
  if (it == impl_->textures.end() || it->second.owned_by_target) return;
  glDeleteTextures(1, &it->second.name);
  impl_->textures.erase(it);
}

ShaderId Renderer::create_post_shader(std::string_view fragment, std::string* error) {
  return create_shader(post_vertex_shader(), fragment, error);
}

namespace {

// Leaves the colour texture, so a resized target keeps the same GL name and TextureId for whoever
// shows it. GL ignores deletes of name 0, so half-built targets can be passed too, and zeroing the
// names makes a second call harmless.
void free_buffers(GlTarget& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteFramebuffers(1, &t.msaa_fbo);
  glDeleteRenderbuffers(1, &t.depth);
  glDeleteRenderbuffers(1, &t.msaa_color);
  glDeleteRenderbuffers(1, &t.msaa_depth);
  t.fbo = t.msaa_fbo = t.depth = t.msaa_color = t.msaa_depth = 0;
}

// Expects t.color to exist and the other GL names to be 0, as free_buffers leaves them. False
// means the plain framebuffer is incomplete; multisampling that cannot be had is not a failure.
bool make_buffers(GlTarget& t) {
  const RenderTargetSettings& s = t.settings;
  const float scale = std::clamp(s.scale_3d, 0.05f, 4.0f);
  // Rounded to the nearest pixel and never below 1: width 101 at scale 0.5 gives 51, and width 4
  // at 0.05 gives 0, raised to 1.
  t.width = std::max(1, static_cast<int>(s.width * scale + 0.5f));
  t.height = std::max(1, static_cast<int>(s.height * scale + 0.5f));
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  t.samples = 0;
  if (ok && s.msaa > 0) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    t.samples = std::min(s.msaa, static_cast<int>(most));
    if (t.samples > 0) {
      glGenFramebuffers(1, &t.msaa_fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.msaa_fbo);
      glGenRenderbuffers(1, &t.msaa_color);
      glBindRenderbuffer(GL_RENDERBUFFER, t.msaa_color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, t.width, t.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                t.msaa_color);
      glGenRenderbuffers(1, &t.msaa_depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.msaa_depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, t.width,
                                       t.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaa_depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn without multisampling rather than not at all.
        log_warning("RENDER target: multisampling unavailable, drawing without it");
        glDeleteFramebuffers(1, &t.msaa_fbo);
        glDeleteRenderbuffers(1, &t.msaa_color);
        glDeleteRenderbuffers(1, &t.msaa_depth);
        t.msaa_fbo = t.msaa_color = t.msaa_depth = 0;
        t.samples = 0;
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // New storage holds no picture yet, so a ONCE target draws again and copy_render_target refuses
  // until it has.
  t.drawn = false;
  return ok;
}

}  // namespace

RenderTargetId Renderer::create_render_target(const RenderTargetSettings& s) {
  if (s.width <= 0 || s.height <= 0) return 0;
  GlTarget t;
  t.settings = s;
  t.color = make_gl_texture(GL_LINEAR);
  if (!make_buffers(t)) {
    log_error("RENDER target: framebuffer incomplete");
    free_buffers(t);
    glDeleteTextures(1, &t.color);
    return 0;
  }
  t.texture = impl_->next_texture++;
  // Registered like any texture so that materials can sample it by id, with the scaled size and
  // the owned flag that keeps destroy_texture and update_texture_region off it.
  impl_->textures[t.texture] = {t.color, t.width, t.height, TextureFormat::RGBA8, true};
  const RenderTargetId id = impl_->next_target++;
  impl_->targets[id] = t;
  return id;
}

bool Renderer::set_render_target(RenderTargetId id, const RenderTargetSettings& s) {
  auto it = impl_->targets.find(id);
  if (it == impl_->targets.end() || s.width <= 0 || s.height <= 0) return false;
  GlTarget& t = it->second;
  const RenderTargetSettings old = t.settings;
  t.settings = s;
  if (old.width != s.width || old.height != s.height || old.scale_3d != s.scale_3d ||
      old.msaa != s.msaa) {
    free_buffers(t);
    if (!make_buffers(t)) return false;
    GlTexture& tex = impl_->textures[t.texture];
    tex.width = t.width, tex.height = t.height;
  }
  if (s.update != old.update) t.drawn = false;  // ONCE again draws once more
  return true;
}

// The pointer aims into the map entry: it holds until the target is destroyed, and later
// set_render_target calls show through it.
const RenderTargetSettings* Renderer::render_target(RenderTargetId id) const {
  auto it = impl_->targets.find(id);
  return it == impl_->targets.end() ? nullptr : &it->second.settings;
}

// Id 0 makes a new target. Otherwise the target is touched when size, scale or msaa differ, so a
// caller with steady settings rebuilds no buffers.
RenderTargetId Renderer::fit_render_target(RenderTargetId id, const RenderTargetSettings& s) {
  if (!id) return create_render_target(s);
  const RenderTargetSettings* now = render_target(id);
  if (!now || now->width != s.width || now->height != s.height || now->scale_3d != s.scale_3d ||
      now->msaa != s.msaa)
    set_render_target(id, s);
  return id;
}

TextureId Renderer::render_target_texture(RenderTargetId id) const {
  auto it = impl_->targets.find(id);
  return it == impl_->targets.end() ? 0 : it->second.texture;
}

// Gives a snapshot that later draws into the target do not change; the caller frees it with
// destroy_texture. Returns 0 while the target has no picture.
TextureId Renderer::copy_render_target(RenderTargetId id) {
  auto it = impl_->targets.find(id);
  if (it == impl_->targets.end() || !it->second.drawn) return 0;
  const GlTarget& t = it->second;
  GLint reading = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);  // the resolved picture, never the samples
  const GLuint copy = make_gl_texture(GL_LINEAR);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, t.width, t.height, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
  const TextureId made = impl_->next_texture++;
  impl_->textures[made] = {copy, t.width, t.height, TextureFormat::RGBA8, false};
  return made;
}

void Renderer::destroy_render_target(RenderTargetId id) {
  auto it = impl_->targets.find(id);
  if (it == impl_->targets.end()) return;
  free_buffers(it->second);
  glDeleteTextures(1, &it->second.color);
  // A material still holding this id then falls back to the white texture in the world pass.
  impl_->textures.erase(it->second.texture);
  impl_->targets.erase(it);
}

void release_targets(Renderer::Impl& impl) {
  for (auto& [id, t] : impl.targets) {
    free_buffers(t);
    glDeleteTextures(1, &t.color);
    // The pictures' entries go as well, so no freed GL name stays in textures.
    impl.textures.erase(t.texture);
  }
  impl.targets.clear();
}

}  // namespace engine
