#version 300 es
// Rain and snow streaks: each instance falls through an 8-unit column above its ground point,
// its own colour giving its phase, speed and drift; the quad turns its face to the isometric
// camera. In snow the streak shortens to a flake that drifts.
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
layout(location = 11) in vec4 i_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform float rain_time;
uniform float snow;
out vec2 v_uv;
out float v_fade;
void main() {
  vec3 root = (u_node * vec4(i_row0.w, i_row1.w, i_row2.w, 1.0)).xyz;
  float speed = mix(7.5, 10.5, i_color.g);
  if (snow > 0.5) speed = mix(0.7, 1.2, i_color.g);
  float fall = fract(i_color.r - rain_time * speed / 8.0);
  float height = fall * 8.0 - 0.5;
  vec3 drift = vec3(0.0);
  if (snow > 0.5) {
    drift = vec3(sin(rain_time * 1.3 + i_color.b * 6.28) * 0.25, 0.0,
                 cos(rain_time * 1.1 + i_color.r * 6.28) * 0.25);
  }
  vec3 across = normalize(vec3(1.0, 0.0, -1.0));
  float length_scale = snow > 0.5 ? 0.12 : 1.0;
  float width_scale = snow > 0.5 ? 3.0 : 1.0;
  vec3 world = root + drift + vec3(0.0, height, 0.0) + across * a_position.x * width_scale +
               vec3(-0.06, 1.0, -0.06) * a_position.y * length_scale;
  v_uv = a_uv;
  v_fade = smoothstep(0.0, 0.12, fall) * (1.0 - smoothstep(0.85, 1.0, fall));
  gl_Position = u_projection * u_view * vec4(world, 1.0);
}
