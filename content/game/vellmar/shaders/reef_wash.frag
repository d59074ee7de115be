#version 300 es
// The foam ring the sea washes round a reef: a ragged white band near the square's inscribed
// circle that swells and settles ("water_time" seconds), with a fainter ring spreading outward.
precision highp float;
uniform float water_time;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_color[4];
in vec3 v_world;
in vec2 v_plane;
in float v_beat;
out vec4 o_color;
void main() {
  float r = length(v_plane);
  if (r > 1.0) discard;
  float a = atan(v_plane.y, v_plane.x);
  float t = water_time + v_beat;
  float ragged = 0.05 * sin(a * 7.0 + t * 0.9) + 0.03 * sin(a * 13.0 - t * 1.3);
  float band = 0.66 + 0.05 * sin(t * 1.2) + ragged;
  float ring = 1.0 - smoothstep(0.0, 0.1, abs(r - band));
  float spread = fract(t * 0.25);
  float outer = (1.0 - smoothstep(0.0, 0.06, abs(r - mix(band, 1.0, spread)))) * (1.0 - spread);
  float foam = clamp(ring * 0.85 + outer * 0.45, 0.0, 1.0) * (1.0 - smoothstep(0.9, 1.0, r));
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * 0.8;
  }
  o_color = vec4(vec3(0.93, 0.96, 0.93) * min(light, vec3(1.2)), foam * 0.85);
}
