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
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
in vec2 v_uv;
in vec3 v_ground_normal;
in float v_height;
in vec3 v_world;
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
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])), 0.0) *
             (0.55 + 0.45 * v_height);
  }
  vec3 color = albedo * light;
  if (u_fog_enabled > 0.5) {
    float d = distance(v_world, u_eye);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    color = mix(color, u_fog_color, clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0));
  }
  o_color = vec4(color, 1.0);
}
