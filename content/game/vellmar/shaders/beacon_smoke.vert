#version 300 es
// The beacon's smoke: every instance is one lobe of a parcel that rises up the column, spreads
// and drifts downwind, its own four numbers giving its phase in the cycle, its drift angle, its
// size and its place in the parcel. Lit ("signal_time" from 0) the parcels leave the bowl one
// after another and keep coming; "continuous" streams them from the start (incense).
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
layout(location = 12) in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform float signal_time;
uniform float continuous;
out float v_fade;
out float v_rise;
out vec3 v_normal;
const float LIFE = 2.6;  // seconds from the bowl to the column's top
void main() {
  float age;
  if (continuous > 0.5) {
    age = fract(signal_time / LIFE + i_custom.x) * LIFE;
  } else {
    // Parcels leave one after another over one lifetime, then keep the column whole.
    age = signal_time - i_custom.x * LIFE;
    if (age >= 0.0) age = mod(age, LIFE);
  }
  float u = clamp(age / LIFE, 0.0, 1.0);
  float born = step(0.0, age);
  float turn = i_custom.y * 6.2831853 + u * 1.3 + i_custom.w * 6.2831853;
  float spread = 0.12 + 0.48 * u;
  vec3 centre = vec3(cos(turn) * spread + u * u * 0.9, u * 3.9 + (i_custom.w - 0.5) * 0.16,
                     sin(turn) * spread * 0.8);
  float size = mix(0.14, 0.28, i_custom.z) * (0.55 + 1.45 * u) * born;
  size *= smoothstep(0.0, 0.08, u);
  mat4 instance = mat4(vec4(i_row0.x, i_row1.x, i_row2.x, 0.0), vec4(i_row0.y, i_row1.y, i_row2.y, 0.0),
                       vec4(i_row0.z, i_row1.z, i_row2.z, 0.0), vec4(i_row0.w, i_row1.w, i_row2.w, 1.0));
  vec4 world = u_node * instance * vec4(centre + a_position * size, 1.0);
  v_fade = born * smoothstep(0.0, 0.1, u) * (1.0 - smoothstep(0.55, 1.0, u));
  v_rise = u;
  v_normal = mat3(u_node) * a_normal;
  gl_Position = u_projection * u_view * world;
}
