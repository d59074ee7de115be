#version 300 es
// The manor room's paper window: the sky behind it shows through the paper, from `horizon` at
// the pane's foot to `sky_top` at its head (the pane's height in the world is `pane_span`:
// bottom, height), softened by the paper's own colour; at night the lamp inside warms it.
precision highp float;
uniform vec4 sky_top;
uniform vec4 horizon;
uniform float lamp_strength;  // 0 by day, 1 when the lamp burns fully
uniform vec2 pane_span;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

void main() {
  float t = clamp((v_world.y - pane_span.x) / max(pane_span.y, 0.0001), 0.0, 1.0);
  vec3 sky = mix(horizon.rgb, sky_top.rgb, smoothstep(0.0, 1.0, t));
  // Paper lets a soft light through and takes on its own cream a little.
  vec3 paper = mix(sky, sky * v_color.rgb, 0.35) * 0.94;
  vec3 warm = vec3(0.32, 0.2, 0.09) * clamp(lamp_strength, 0.0, 1.0);
  o_color = vec4(paper + warm, 1.0);
}
