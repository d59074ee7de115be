#version 300 es
// The crowd's surfaces. Cloth takes its channel's dye from the dye table's row (ratios against
// palette 0, linear light); skin is darkened or sunned by the skin tone; hair greys toward silver;
// the face shows the mouth frame of the mouth atlas, open while the person talks; irises take the
// iris picture. Lit by the village's lights and fog.
precision highp float;
precision highp sampler2DShadow;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform float u_light_shadow[4];
uniform mat4 u_shadow_matrix[2];
uniform vec4 u_shadow_params[2];
uniform sampler2DShadow u_shadow0;
uniform sampler2DShadow u_shadow1;
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;
uniform vec3 u_fog_color;
uniform highp sampler2D dyes;
uniform sampler2D iris;
uniform sampler2D mouth_atlas;
uniform float has_mouth_atlas;
uniform float has_iris;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in float v_code;
flat in float v_dye_row;
flat in float v_mouth;
in float v_grey;
in float v_skin;
out vec4 o_color;

vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 to_srgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float shadow_of(int which, vec3 n) {
  vec4 params = u_shadow_params[which];
  vec4 p = u_shadow_matrix[which] * vec4(v_world + n * params.z, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  q.z -= params.y;
  float lit = which == 0 ? texture(u_shadow0, q) : texture(u_shadow1, q);
  return mix(1.0, lit, params.x);
}

// A dye row holds the four channels' linear ratios, three floats each, packed into three texels.
vec3 dye_of(int channel, int row) {
  vec4 t0 = texelFetch(dyes, ivec2(0, row), 0);
  vec4 t1 = texelFetch(dyes, ivec2(1, row), 0);
  vec4 t2 = texelFetch(dyes, ivec2(2, row), 0);
  if (channel == 0) return t0.rgb;
  if (channel == 1) return vec3(t0.a, t1.rg);
  if (channel == 2) return vec3(t1.ba, t2.r);
  return t2.gba;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = to_linear(v_color.rgb);
  float code = v_code;
  if (code < 0.9) {
    int channel = int(floor(code * 4.0 + 0.5));
    albedo *= dye_of(channel, int(v_dye_row));
  } else if (code < 1.5) {
    // Skin: 1 is the authored tone; below it paler, above it sun-browned.
    if (has_mouth_atlas > 0.5 && v_uv.x > 0.0 && v_uv.y > 0.0 && v_uv.x < 0.25 && v_uv.y < 1.0) {
      vec4 mouth = texture(mouth_atlas, vec2(v_uv.x + 0.25 * (v_mouth > 0.5 ? 2.0 : 0.0), v_uv.y));
      albedo = mix(albedo, to_linear(mouth.rgb), mouth.a);
    }
    vec3 sun = vec3(0.72, 0.6, 0.5);
    albedo *= v_skin >= 1.0 ? mix(vec3(1.0), sun, v_skin - 1.0) : mix(vec3(1.12, 1.1, 1.08), vec3(1.0), v_skin);
  } else if (code < 2.5) {
    albedo = mix(albedo, to_linear(vec3(0.78, 0.77, 0.75)), clamp(v_grey, 0.0, 1.0));
  } else if (code > 7.5 && has_iris > 0.5) {
    vec4 ring = texture(iris, v_uv);
    albedo = mix(albedo, to_linear(ring.rgb), ring.a);
  }
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    float ndl = max(dot(n, -normalize(u_light_direction[i])) * 0.8 + 0.2, 0.0);
    float s = 1.0;
    if (u_light_shadow[i] > -0.5) s = shadow_of(u_light_shadow[i] > 0.5 ? 1 : 0, n);
    light += u_light_color[i] * ndl * s;
  }
  vec3 color = to_srgb(albedo) * light;
  if (u_fog_enabled > 0.5) {
    float d = distance(v_world, u_eye);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    f = clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0);
    color = mix(color, u_fog_color, f);
  }
  o_color = vec4(color, 1.0);
}
