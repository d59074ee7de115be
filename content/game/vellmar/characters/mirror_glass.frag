#version 300 es
// The creator's bronze hand mirror seen close: the frame picture, and in its opening the figure's
// reflection over a warm, mirrored riverbank, with a sheen that slides as the glass tilts. The
// glass is drawn in a square around the mirror, turned by "rotation" and squeezed by "squash".
precision mediump float;
uniform sampler2D u_texture;  // the frame picture
uniform sampler2D village;
uniform sampler2D portrait;
uniform vec2 opening_center;  // of the frame picture, 0..1
uniform vec2 opening_radius;
uniform float portrait_aspect;
uniform float tilt;
uniform float rotation;
uniform vec2 squash;
uniform vec4 portrait_uv;  // the 3D view's region of its texture: x, y, w, h
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  // Undo the turn and the squeeze about the square's centre.
  vec2 p = (v_uv - 0.5) / squash;
  float c = cos(rotation), s = sin(rotation);
  p = vec2(c * p.x + s * p.y, -s * p.x + c * p.y) + 0.5;
  if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) discard;
  vec4 frame = texture(u_texture, p);
  vec2 g = (p - opening_center) / opening_radius;
  float r = length(g);
  float inside = 1.0 - smoothstep(0.985, 1.0, r);
  // The riverbank, mirrored and warmed by the bronze.
  vec2 bank_uv = vec2(0.5 - g.x * 0.32, 0.42 + g.y * 0.3);
  vec3 bank = texture(village, bank_uv).rgb;
  bank = mix(bank, vec3(0.78, 0.62, 0.4), 0.38) * 0.92;
  // The figure: the middle of the 3D view, kept in proportion.
  vec2 q = vec2(0.5 + g.x * 0.5 / portrait_aspect, 0.5 + g.y * 0.5);
  vec4 fig = texture(portrait, portrait_uv.xy + q * portrait_uv.zw);
  vec3 glass = mix(bank, fig.rgb / max(fig.a, 0.001), fig.a);
  // The sheen: a soft diagonal band that moves with the tilt, and a darker rim.
  float band = exp(-pow((g.x + g.y * 0.6 - 0.35 * tilt + 0.2) * 2.4, 2.0));
  glass += vec3(1.0, 0.95, 0.85) * band * 0.16;
  glass *= 1.0 - 0.28 * smoothstep(0.7, 1.0, r);
  vec4 inner = vec4(glass, 1.0);
  vec4 outer = frame;
  o_color = mix(outer, vec4(mix(inner.rgb, frame.rgb, frame.a), 1.0), inside) * v_color;
}
