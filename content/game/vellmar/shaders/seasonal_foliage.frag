#version 300 es
// Deciduous crowns and bushes, lit like the architecture program. The season's
// "village_leaf_tint" multiplies the leaf colour; its fourth component is the share of leaf
// patches that have turned, which take the tint a second time. Leaves let a little light
// through, so the sun wraps softly round the crown. Glow and fog as for architecture.
precision highp float;
uniform vec3 ambient_color;
uniform vec3 sun_direction;   // toward the scene
uniform vec3 sun_color;       // colour times energy
uniform float sun_shadow_opacity;
uniform highp sampler2DShadow sun_shadow_map;
uniform vec3 moon_direction;
uniform vec3 moon_color;
uniform float moon_shadow_opacity;
uniform highp sampler2DShadow moon_shadow_map;
uniform vec3 fog_color;
uniform float fog_begin;
uniform float fog_end;
uniform float fog_curve;
uniform float fog_density;
uniform vec4 village_leaf_tint;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_sun_coord;
in vec3 v_moon_coord;
in float v_depth;
in vec3 v_world;
out vec4 o_color;

// 1 where lit, toward 1 - opacity in shadow; four taps soften the edge.
float shadow(highp sampler2DShadow map, vec3 coord, float opacity) {
  if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) {
    return 1.0;
  }
  vec2 texel = 1.0 / vec2(textureSize(map, 0));
  float lit = 0.0;
  lit += texture(map, vec3(coord.xy + vec2(-0.5, -0.5) * texel, coord.z));
  lit += texture(map, vec3(coord.xy + vec2(0.5, -0.5) * texel, coord.z));
  lit += texture(map, vec3(coord.xy + vec2(-0.5, 0.5) * texel, coord.z));
  lit += texture(map, vec3(coord.xy + vec2(0.5, 0.5) * texel, coord.z));
  return 1.0 - opacity * (1.0 - lit * 0.25);
}

// A stable value in [0, 1) per patch of about a fifth of a cell.
float patch_noise(vec3 p) {
  vec3 cell = floor(p * 5.0);
  return fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = v_color.rgb * village_leaf_tint.rgb;
  if (patch_noise(v_world) < village_leaf_tint.a) albedo *= village_leaf_tint.rgb;
  albedo = clamp(albedo, 0.0, 1.0);
  float glow = 1.0 - v_color.a;
  vec3 light = ambient_color;
  light += sun_color * max(dot(n, -sun_direction) * 0.75 + 0.25, 0.0) *
           shadow(sun_shadow_map, v_sun_coord, sun_shadow_opacity);
  light += moon_color * max(dot(n, -moon_direction) * 0.75 + 0.25, 0.0) *
           shadow(moon_shadow_map, v_moon_coord, moon_shadow_opacity);
  vec3 color = mix(albedo * light, albedo, glow);
  float span = max(fog_end - fog_begin, 0.001);
  float fog = pow(clamp((v_depth - fog_begin) / span, 0.0, 1.0), max(fog_curve, 0.001));
  color = mix(color, fog_color, fog * fog_density * (1.0 - 0.5 * glow));
  o_color = vec4(color, 1.0);
}
