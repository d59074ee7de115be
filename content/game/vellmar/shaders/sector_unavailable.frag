#version 300 es
// A building the village cannot pay for yet: its colours washed out toward the paper of the
// page, lit softly, so it reads as a sketch of what could stand there.
precision highp float;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float facing = u_light_count > 0 ? max(dot(n, -normalize(u_light_direction[0])), 0.0) : 0.6;
  float grey = dot(v_color.rgb, vec3(0.299, 0.587, 0.114));
  vec3 paper = vec3(0.86, 0.84, 0.78);
  vec3 ink = mix(paper * 0.78, paper, 0.35 + 0.65 * facing);
  o_color = vec4(mix(ink, vec3(grey), 0.22), 1.0);
}
