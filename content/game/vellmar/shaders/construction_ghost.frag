#version 300 es
// What is still to build on a construction site: the model above the work done as a pale,
// see-through blueprint, its faces turned away from the light a little deeper.
precision highp float;
uniform vec3 u_light_direction[4];
uniform int u_light_count;
uniform vec2 extent;       // start and length of the model along the fill axis
uniform float horizontal;  // 1: fill along x (ground works), 0: upward (buildings)
uniform float progress;    // 0..1 of the work done
in vec3 v_local;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
void main() {
  float at = horizontal > 0.5 ? v_local.x : v_local.y;
  float t = (at - extent.x) / max(extent.y, 0.0001);
  if (t <= progress) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float facing = u_light_count > 0 ? max(dot(n, -normalize(u_light_direction[0])), 0.0) : 0.6;
  vec3 ink = mix(vec3(0.47, 0.62, 0.72), vec3(0.85, 0.93, 0.97), facing);
  o_color = vec4(ink, 0.34 + 0.12 * (1.0 - facing));
}
