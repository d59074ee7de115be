#version 300 es
// The manor room and its chest: vertex-coloured like the architecture, lit by the room's own
// fill light (`room_fill`, which the time of day sets), a share of the ambient, the key light
// through the window and the oil lamp's light. Glowing vertices (alpha below 1) keep their
// colour. Both faces are drawn, the back lit with its normal turned.
precision highp float;
uniform vec3 room_fill;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform int u_point_count;
uniform vec3 u_point_position[8];
uniform vec3 u_point_color[8];  // colour times energy
uniform vec2 u_point_reach[8];  // range, falloff exponent
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float glow = clamp(1.0 - v_color.a, 0.0, 1.0);
  // The fill comes from everywhere, a little more from above.
  vec3 light = room_fill * (0.78 + 0.22 * max(n.y, 0.0)) + u_ambient * 0.32;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    float ndl = max(dot(n, -normalize(u_light_direction[i])), 0.0);
    light += u_light_color[i] * ndl * 0.55;
  }
  for (int i = 0; i < 8; ++i) {
    if (i >= u_point_count) break;
    vec3 to = u_point_position[i] - v_world;
    float d = length(to);
    float reach = pow(max(1.0 - d / max(u_point_reach[i].x, 0.0001), 0.0), u_point_reach[i].y);
    // The lamp's glow wraps a little round what it lights and pools warmly near it.
    float ndl = max(dot(n, to / max(d, 0.0001)), 0.0) * 0.75 + 0.25;
    light += u_point_color[i] * reach * ndl * 2.4;
  }
  vec3 albedo = v_color.rgb;
  o_color = vec4(mix(albedo * light, albedo, glow), 1.0);
}
