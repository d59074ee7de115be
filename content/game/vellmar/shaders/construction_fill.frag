#version 300 es
// The built part of a construction site: the model cut at the work done, washed toward fresh
// timber with a bright seam at the working edge; at completion "shine" flares it and "reveal"
// brings back the finished colours.
precision highp float;
precision highp sampler2DShadow;
// What the renderer gives every world program: ambient light, up to four directional lights
// (two of them with a shadow map each), the eye and the depth fog.
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform float u_light_shadow[4];    // -1, or which shadow map
uniform mat4 u_shadow_matrix[2];
uniform vec4 u_shadow_params[2];  // opacity, depth bias, normal offset (world units), unused
uniform sampler2DShadow u_shadow0;
uniform sampler2DShadow u_shadow1;
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
uniform vec2 extent;       // start and length of the model along the fill axis
uniform float horizontal;  // 1: fill along x (ground works), 0: upward (buildings)
uniform float progress;    // 0..1 of the work done
uniform float shine;
uniform float reveal;
in vec3 v_local;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

float pcf(sampler2DShadow map, vec3 p) {
  vec2 texel = 1.0 / vec2(textureSize(map, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(map, vec3(p.xy + vec2(x, y) * texel, p.z));
  return lit / 9.0;
}

// 1 where lit, toward 1 - opacity in the shadow of map `which`.
float shadow_of(int which, vec3 n) {
  vec4 params = u_shadow_params[which];
  vec4 p = u_shadow_matrix[which] * vec4(v_world + n * params.z, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  q.z -= params.y;
  float lit = which == 0 ? pcf(u_shadow0, q) : pcf(u_shadow1, q);
  return mix(1.0, lit, params.x);
}

// Ambient plus every light; `wrap` lets light round the shadow side (0 for solid surfaces).
vec3 light_at(vec3 n, float wrap) {
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    float ndl = max(dot(n, -normalize(u_light_direction[i])) * (1.0 - wrap) + wrap, 0.0);
    if (ndl <= 0.0) continue;
    float s = 1.0;
    if (u_light_shadow[i] > -0.5) s = shadow_of(u_light_shadow[i] > 0.5 ? 1 : 0, n);
    light += u_light_color[i] * ndl * s;
  }
  return light;
}

// Depth fog; glowing surfaces (lamps, embers) shine through half of it.
vec3 fogged(vec3 color, float glow) {
  if (u_fog_enabled < 0.5) return color;
  float d = distance(v_world, u_eye);
  float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  f = clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0);
  return mix(color, u_fog_color, f * (1.0 - 0.5 * glow));
}

float along() {
  float at = horizontal > 0.5 ? v_local.x : v_local.y;
  return (at - extent.x) / max(extent.y, 0.0001);
}

void main() {
  float t = along();
  if (t > progress + 0.0005) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float glow = clamp(1.0 - v_color.a, 0.0, 1.0) * reveal;
  vec3 fresh = mix(v_color.rgb, vec3(0.86, 0.77, 0.6), 0.38);
  vec3 albedo = mix(fresh, v_color.rgb, reveal);
  vec3 color = mix(albedo * light_at(n, 0.0), albedo, glow);
  float seam = progress < 0.999 ? smoothstep(0.05, 0.0, progress - t) : 0.0;
  color = mix(color, vec3(1.0, 0.9, 0.62), 0.45 * seam * (1.0 - reveal));
  color = mix(color, vec3(1.0, 0.96, 0.82), 0.7 * clamp(shine, 0.0, 1.0));
  o_color = vec4(fogged(color, glow), 1.0);
}
