#version 300 es
// Bamboo and evergreens that open around the people behind them; otherwise as evergreen_foliage.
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
uniform vec4 village_leaf_tint;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

// The openings around people behind this surface. Each circle is (screen x, y in pixels from the
// top left, the person's depth from the camera, radius in pixels); the list is a float texture
// of one circle a texel, row by row. Only a surface nearer the camera than the person opens.
uniform mat4 u_view;
uniform mat4 u_projection;
uniform highp sampler2D actor_circles;
uniform float actor_count;
uniform vec4 actor_bounds;  // min x, min y, max x, max y of every circle, pixels
uniform vec4 player_circle;
uniform vec4 speaker_circle;
uniform vec2 viewport_size;

vec2 screen_point() {
  vec4 clip = u_projection * u_view * vec4(v_world, 1.0);
  vec2 ndc = clip.xy / clip.w;
  return vec2((ndc.x * 0.5 + 0.5) * viewport_size.x, (0.5 - ndc.y * 0.5) * viewport_size.y);
}

// 1 inside a circle whose person stands behind this surface, falling to 0 over its rim.
float in_circle(vec4 c, vec2 p, float depth) {
  if (c.w <= 0.0 || depth >= c.z) return 0.0;
  return 1.0 - smoothstep(c.w * 0.82, c.w, distance(p, c.xy));
}

float opening() {
  vec2 p = screen_point();
  float depth = -(u_view * vec4(v_world, 1.0)).z;
  float open = max(in_circle(player_circle, p, depth), in_circle(speaker_circle, p, depth));
  if (actor_count < 0.5 || p.x < actor_bounds.x || p.y < actor_bounds.y || p.x > actor_bounds.z ||
      p.y > actor_bounds.w)
    return open;
  int count = int(actor_count + 0.5);
  int width = textureSize(actor_circles, 0).x;
  for (int i = 0; i < 4096; ++i) {
    if (i >= count) break;
    open = max(open, in_circle(texelFetch(actor_circles, ivec2(i % width, i / width), 0), p, depth));
  }
  return open;
}

// A screen-door threshold, so the rim of an opening dissolves instead of ending in a hard edge.
float dither() {
  return fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
}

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

void main() {
  if (opening() > dither()) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = clamp(v_color.rgb * mix(vec3(1.0), village_leaf_tint.rgb, 0.35), 0.0, 1.0);
  float glow = clamp(1.0 - v_color.a, 0.0, 1.0);
  vec3 color = mix(albedo * light_at(n, 0.25), albedo, glow);
  o_color = vec4(fogged(color, glow), 1.0);
}
