#version 300 es
// The break-up: the mesh is cut into cells of 1 / "cell_scale" units; each cell has its own
// threshold, and a cell is discarded once "progress" passes it, so nothing is gone at 0 and
// everything at 1. Cells about to go glow a little at their edges.
precision highp float;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform float progress;
uniform vec3 cell_scale;
uniform vec4 tint;
uniform float use_vertex_color;
uniform float has_skin;
uniform sampler2D skin;
in vec3 v_world;
in vec3 v_local;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;

float cell_hash(vec3 c) {
  return fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main() {
  vec3 cell = floor(v_local * cell_scale);
  float threshold = cell_hash(cell) * 0.98 + 0.01;  // strictly inside (0, 1)
  if (progress >= threshold) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = tint.rgb;
  if (use_vertex_color > 0.5) albedo *= v_color.rgb;
  if (has_skin > 0.5) albedo *= texture(skin, v_uv).rgb;
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])), 0.0);
  }
  float edge = smoothstep(threshold - 0.05, threshold, progress) * smoothstep(0.0, 0.1, progress);
  o_color = vec4(mix(albedo * light, vec3(1.0, 0.86, 0.62), edge * 0.6), 1.0);
}
