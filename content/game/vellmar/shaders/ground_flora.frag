#version 300 es
// Grass cards: frame `v_frame` of the six-frame flora atlas (alpha-tested), tinted by the
// season's turf colours and lit by the ground normal under the tuft, so tufts on a bank match
// its shading. Dormant grass turns straw-coloured; rain darkens it.
precision highp float;
uniform sampler2D atlas;
uniform vec3 grass;
uniform vec3 meadow;
uniform bool dormant;
uniform float rainfall;
uniform vec3 ambient_color;
uniform vec3 sun_direction;
uniform vec3 sun_color;
uniform vec3 fog_color;
uniform float fog_begin;
uniform float fog_end;
uniform float fog_curve;
uniform float fog_density;
in vec2 v_uv;
in vec3 v_ground_normal;
in float v_height;
in float v_depth;
in float v_frame;
out vec4 o_color;
void main() {
  vec4 ink = texture(atlas, vec2((v_frame + clamp(v_uv.x, 0.0, 1.0)) / 6.0, v_uv.y));
  if (ink.a < 0.45) discard;
  vec3 turf = mix(grass, meadow, v_height * 0.6);
  vec3 albedo = ink.rgb * turf * 1.7;
  if (dormant) albedo = mix(albedo, vec3(0.62, 0.55, 0.40) * ink.rgb * 1.3, 0.55);
  albedo *= 1.0 - 0.18 * rainfall;
  vec3 n = normalize(v_ground_normal);
  vec3 light = ambient_color + sun_color * max(dot(n, -sun_direction), 0.0) * (0.55 + 0.45 * v_height);
  vec3 color = albedo * light;
  float span = max(fog_end - fog_begin, 0.001);
  float fog = pow(clamp((v_depth - fog_begin) / span, 0.0, 1.0), max(fog_curve, 0.001));
  o_color = vec4(mix(color, fog_color, fog * fog_density), 1.0);
}
