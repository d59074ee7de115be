// Built-in shader sources. Every world program reads the same instance attributes: three rows
// of the model matrix, a colour and four custom floats; u_node places a whole batch.
#include "engine/render/builtin_shaders.hpp"

namespace engine {

namespace {

// This is a macro and not a constant because adjacent string literals join only as literals, and
// it must come first in each shader since #version has to open the source. mat4() takes columns,
// so the three rows go in as columns and transpose() turns them back; each row's w is therefore
// the translation. Rows (1,0,0,5), (0,1,0,0), (0,0,1,0) shift a vertex by 5 along x, and u_node,
// on the left, then acts on the result. The location numbers are a contract with the code that
// sets up the vertex arrays; changing one here means changing it there too.
#define WORLD_VERTEX_HEAD                                                                  \
  "#version 300 es\n"                                                                      \
  "layout(location = 0) in vec3 a_position;\n"                                             \
  "layout(location = 1) in vec3 a_normal;\n"                                               \
  "layout(location = 2) in vec4 a_color;\n"                                                \
  "layout(location = 3) in vec2 a_uv;\n"                                                   \
  "layout(location = 5) in vec4 a_tangent;\n"                                              \
  "layout(location = 8) in vec4 i_row0;\n"                                                 \
  "layout(location = 9) in vec4 i_row1;\n"                                                 \
  "layout(location = 10) in vec4 i_row2;\n"                                                \
  "layout(location = 11) in vec4 i_color;\n"                                               \
  "layout(location = 12) in vec4 i_custom;\n"                                              \
  "uniform mat4 u_view;\n"                                                                 \
  "uniform mat4 u_projection;\n"                                                           \
  "uniform mat4 u_node;\n"                                                                 \
  "mat4 instance_model() {\n"                                                              \
  "  return u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));\n" \
  "}\n"

// The vertex stage of both "standard" and "particle", so its five outputs have to keep matching
// the inputs those two fragment stages declare, in name and type, or linking fails. The 3x3 part
// of the model matrix carries rotation and scale but no translation to the normal and tangent. It
// can change their length, which is why the fragment stages normalise before use. The tangent's w
// skips the matrix because it is a factor for the bitangent, not a direction. Colours multiply, so
// a white instance colour leaves the mesh's own colour as it is.
constexpr const char* LIT_VERTEX = WORLD_VERTEX_HEAD R"(
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_tangent;
void main() {
  mat4 model = instance_model();
  vec4 world = model * vec4(a_position, 1.0);
  mat3 basis = mat3(model);
  v_world = world.xyz;
  v_normal = basis * a_normal;
  v_tangent = vec4(basis * a_tangent.xyz, a_tangent.w);
  v_color = a_color * i_color;
  v_uv = a_uv;
  gl_Position = u_projection * u_view * world;
}
)";

// Text to paste into a fragment shader after its float precision line, as GLSL ES gives fragment
// floats no default. It also declares u_eye, which the standard material reads for its highlights.
// With begin 10, end 50, curve 1 and density 0.8, a point 30 units from the eye gets f = 20 / 40 =
// 0.5, then 0.4 of the fog colour. The 0.001 floor prevents a division by zero when begin equals
// end. The first clamp must precede pow(), which is undefined for a negative base; the second
// holds the mix in range when density exceeds 1. The curve must be above 0, since pow(0, 0) is
// undefined.
#define FOG_FUNCTION                                                              \
  "uniform vec3 u_eye;\n"                                                         \
  "uniform float u_fog_enabled;\n"                                                \
  "uniform vec4 u_fog;\n" /* begin, end, curve, density */                        \
  "uniform vec3 u_fog_color;\n"                                                   \
  "vec3 apply_fog(vec3 c, vec3 world) {\n"                                        \
  "  if (u_fog_enabled < 0.5) return c;\n"                                        \
  "  float d = distance(world, u_eye);\n"                                         \
  "  float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);\n" \
  "  f = clamp(pow(f, u_fog.z) * u_fog.w, 0.0, 1.0);\n"                           \
  "  return mix(c, u_fog_color, f);\n"                                            \
  "}\n"

// The standard material: albedo from a colour, the vertex colour or a texture; Lambert plus a
// roughness-shaped highlight; two shadowed directional lights (3x3 PCF); up to eight unshadowed
// point lights; ambient; emission; fog.
constexpr const char* STANDARD_FRAGMENT =
    "#version 300 es\nprecision highp float;\n"
    "precision highp sampler2DShadow;\n" FOG_FUNCTION R"(
uniform vec4 u_albedo;
uniform float u_albedo_source;  // 0 colour, 1 vertex colour, 2 texture
uniform sampler2D u_albedo_texture;
uniform float u_roughness;
uniform float u_metallic;
uniform vec3 u_emission;
uniform float u_has_normal_map;
uniform sampler2D u_normal_map;
uniform float u_normal_scale;
uniform float u_unshaded;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform float u_light_shadow[4];  // -1, or which shadow map
uniform mat4 u_shadow_matrix[2];
uniform vec4 u_shadow_params[2];  // opacity, depth bias, normal bias (world), unused
uniform sampler2DShadow u_shadow0;
uniform sampler2DShadow u_shadow1;
uniform int u_point_count;
uniform vec3 u_point_position[8];
uniform vec3 u_point_color[8];  // colour times energy
uniform vec2 u_point_reach[8];  // range, falloff exponent
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_tangent;
out vec4 o_color;

float pcf(sampler2DShadow map, vec3 p) {
  vec2 texel = 1.0 / vec2(textureSize(map, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(map, vec3(p.xy + vec2(x, y) * texel, p.z));
  return lit / 9.0;
}

float shadow_of(int which, vec3 n) {
  vec4 params = u_shadow_params[which];
  vec3 world = v_world + n * params.z;
  vec4 p = u_shadow_matrix[which] * vec4(world, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  q.z -= params.y;
  float lit = which == 0 ? pcf(u_shadow0, q) : pcf(u_shadow1, q);
  return mix(1.0, lit, params.x);
}

void main() {
  vec4 albedo = u_albedo;
  if (u_albedo_source > 1.5) albedo *= texture(u_albedo_texture, v_uv) * vec4(1.0, 1.0, 1.0, v_color.a);
  else if (u_albedo_source > 0.5) albedo *= v_color;
  else albedo.a *= v_color.a;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  if (u_has_normal_map > 0.5) {
    vec3 t = normalize(v_tangent.xyz);
    vec3 b = cross(n, t) * v_tangent.w;
    vec3 m = texture(u_normal_map, v_uv).xyz * 2.0 - 1.0;
    m.xy *= u_normal_scale;
    n = normalize(mat3(t, b, n) * m);
  }
  vec3 color;
  if (u_unshaded > 0.5) {
    color = albedo.rgb;
  } else {
    vec3 diffuse_color = albedo.rgb * (1.0 - u_metallic);
    vec3 specular_color = mix(vec3(0.04), albedo.rgb, u_metallic);
    vec3 view = normalize(u_eye - v_world);
    float shininess = mix(256.0, 2.0, clamp(u_roughness, 0.0, 1.0));
    vec3 light = u_ambient * albedo.rgb;
    for (int i = 0; i < 4; ++i) {
      if (i >= u_light_count) break;
      vec3 l = -normalize(u_light_direction[i]);
      float ndl = max(dot(n, l), 0.0);
      if (ndl <= 0.0) continue;
      float s = 1.0;
      if (u_light_shadow[i] > -0.5) s = shadow_of(u_light_shadow[i] > 0.5 ? 1 : 0, n);
      vec3 h = normalize(l + view);
      float spec = pow(max(dot(n, h), 0.0), shininess) * (1.0 - u_roughness * 0.9);
      light += u_light_color[i] * s * (diffuse_color * ndl + specular_color * spec * ndl);
    }
    for (int i = 0; i < 8; ++i) {
      if (i >= u_point_count) break;
      vec3 to = u_point_position[i] - v_world;
      float d = length(to);
      float reach = pow(max(1.0 - d / max(u_point_reach[i].x, 0.0001), 0.0), u_point_reach[i].y);
      if (reach <= 0.0) continue;
      vec3 l = to / max(d, 0.0001);
      float ndl = max(dot(n, l), 0.0);
      vec3 h = normalize(l + view);
      float spec = pow(max(dot(n, h), 0.0), shininess) * (1.0 - u_roughness * 0.9);
      light += u_point_color[i] * reach * (diffuse_color * ndl + specular_color * spec * ndl);
    }
    color = light;
  }
  color += u_emission;
  o_color = vec4(apply_fog(color, v_world), albedo.a);
}
)";

// Shadow maps: depth only. Casters nearer the light than the map's near plane are flattened
// onto it (the pancake), so they still cast into the view.
constexpr const char* DEPTH_VERTEX = WORLD_VERTEX_HEAD R"(
void main() {
  gl_Position = u_projection * u_view * instance_model() * vec4(a_position, 1.0);
  gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
)";
// A GLSL ES program needs a fragment stage to link, even when only depth is wanted; the depth
// value comes from gl_Position.z without any code here. Nothing samples a texture or discards, so
// a caster shadows with its whole geometry, including places where its albedo texture is
// transparent.
constexpr const char* DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Camera-facing sprites: the quad's corner (0..1) spans the instance's size (custom.xy) from its
// offset (custom.zw) along the camera's right and up axes.
constexpr const char* SPRITE_VERTEX = WORLD_VERTEX_HEAD R"(
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  vec3 centre = (instance_model() * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
  vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
  vec2 local = i_custom.zw + a_position.xy * i_custom.xy;
  vec3 world = centre + right * local.x + up * local.y;
  v_world = world;
  v_uv = a_uv;
  v_color = i_color;
  gl_Position = u_projection * u_view * vec4(world, 1.0);
}
)";
// Discarding keeps nearly invisible texels from writing depth as well as colour, so the empty
// corners of a quad don't hide what is drawn behind them later. In 8-bit terms an alpha of 1/255
// (0.0039) is dropped and 2/255 (0.0078) stays. Fog changes only the colour and leaves alpha
// alone, so a distant sprite fades into the fog colour but keeps its outline. The distance is
// taken per fragment from the turned quad's v_world, not from the sprite's centre.
constexpr const char* SPRITE_FRAGMENT = "#version 300 es\nprecision highp float;\n" FOG_FUNCTION R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a < 0.004) discard;
  o_color = vec4(apply_fog(c.rgb, v_world), c.a);
}
)";

// Text labels: glyph quads from the atlas; billboarded (custom.x 1) about the node's origin, or
// fixed in the node's plane.
constexpr const char* TEXT_VERTEX = WORLD_VERTEX_HEAD R"(
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = instance_model();
  vec3 world;
  if (i_custom.x > 0.5) {
    vec3 centre = (model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float scale = length(model[0].xyz);
    vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
    world = centre + (right * a_position.x + up * a_position.y) * scale;
  } else {
    world = (model * vec4(a_position, 1.0)).xyz;
  }
  v_uv = a_uv;
  v_color = a_color * i_color;
  gl_Position = u_projection * u_view * vec4(world, 1.0);
}
)";
// The atlas is read through its red channel alone, as glyph coverage; the colour comes entirely
// from the vertex and instance colours. Coverage 0.5 under a colour alpha of 0.5 gives an output
// alpha of 0.25, and the rgb goes out without being multiplied by it. Labels take no fog: that
// would need FOG_FUNCTION here and a v_world output in TEXT_VERTEX, which has none.
constexpr const char* TEXT_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float a = texture(u_atlas, v_uv).r * v_color.a;
  if (a < 0.004) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

// Particles: unshaded vertex colour times the instance colour (which fades out), with fog.
constexpr const char* PARTICLE_FRAGMENT =
    "#version 300 es\nprecision highp float;\n" FOG_FUNCTION R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_tangent;
out vec4 o_color;
void main() {
  // A little shape from the normal, so tumbling pieces read as solid.
  float shade = 0.75 + 0.25 * abs(normalize(v_normal).y);
  o_color = vec4(apply_fog(v_color.rgb * shade, v_world), v_color.a);
}
)";

// The interface's vertex stage (renderer.cpp) repeated for post-process programs.
constexpr const char* POST_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_target;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_pos.x / u_target.x * 2.0 - 1.0, 1.0 - a_pos.y / u_target.y * 2.0, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

}  // namespace

// The table is built on the first call and lives until the program ends, so references to it and
// pointers into it stay valid. Its views point at string literals, so nothing has to be freed.
const std::vector<ShaderSource>& builtin_shaders() {
  // A program missing from this list can't be found by name, nor is it seen by code that walks the
  // list. The unshaded look has no entry of its own: "standard" switches to it through u_unshaded.
  // The sprite and text fragment stages rely on outputs of their own vertex stages, so the pairs
  // can't be mixed freely.
  static const std::vector<ShaderSource> all = {
      {"standard", LIT_VERTEX, STANDARD_FRAGMENT}, {"depth", DEPTH_VERTEX, DEPTH_FRAGMENT},
      {"sprite", SPRITE_VERTEX, SPRITE_FRAGMENT},  {"text", TEXT_VERTEX, TEXT_FRAGMENT},
      {"particle", LIT_VERTEX, PARTICLE_FRAGMENT},
  };
  return all;
}

// Compares names exactly, case included, in list order, so the first of two equal names would win.
// The pointer refers into the static table and the caller must not delete it.
const ShaderSource* builtin_shader(std::string_view name) {
  for (const ShaderSource& s : builtin_shaders()) {
    if (s.name == name) return &s;
  }
  // Reached for "unshaded" or a post-process name too, since neither is in the table; callers have
  // to check for null.
  return nullptr;
}

// Kept out of builtin_shaders() because it has no fragment stage to pair with. It takes positions
// in pixels from the top left and flips y: with u_target (800, 600), the point (400, 0) lands at
// clip (0, 1), the middle of the top edge. A fragment stage linked to it can read v_uv and
// v_color.
std::string_view post_vertex_shader() { return POST_VERTEX; }

}  // namespace engine
