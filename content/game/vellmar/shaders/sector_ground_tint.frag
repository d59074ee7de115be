#version 300 es
// A ground work the village cannot pay for yet: a pale paper wash over its cell with fine
// diagonal hatching, see-through so the ground's own kind still shows.
precision highp float;
in vec2 v_ground;
out vec4 o_color;
void main() {
  float hatch = step(0.5, fract((v_ground.x + v_ground.y) * 9.0));
  vec3 paper = vec3(0.90, 0.88, 0.82);
  o_color = vec4(mix(paper, paper * 0.82, hatch), 0.58);
}
