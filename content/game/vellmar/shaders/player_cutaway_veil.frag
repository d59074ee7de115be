#version 300 es
// The second pass over a building cut open around the player: a faint wash of the surface
// inside the player's opening, so the wall the player walks behind still reads as there.
precision highp float;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 player_circle;
uniform vec2 viewport_size;
uniform vec4 lamp_color;  // set on a lamp's veil; a building's takes its vertex colour
uniform vec3 u_ambient;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

void main() {
  vec4 clip = u_projection * u_view * vec4(v_world, 1.0);
  vec2 ndc = clip.xy / clip.w;
  vec2 p = vec2((ndc.x * 0.5 + 0.5) * viewport_size.x, (0.5 - ndc.y * 0.5) * viewport_size.y);
  float depth = -(u_view * vec4(v_world, 1.0)).z;
  if (player_circle.w <= 0.0 || depth >= player_circle.z) discard;
  float inside = 1.0 - smoothstep(player_circle.w * 0.82, player_circle.w, distance(p, player_circle.xy));
  if (inside <= 0.0) discard;
  vec3 base = lamp_color.a > 0.5 ? lamp_color.rgb : v_color.rgb * (u_ambient + vec3(0.45));
  // Toward the paper colour, as an ink wash thins.
  vec3 wash = mix(base, vec3(0.93, 0.9, 0.82), 0.35);
  o_color = vec4(wash, 0.26 * inside);
}
