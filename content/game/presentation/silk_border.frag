#version 300 es
// Silk backdrop: dark indigo silk with a fine twill weave and a soft sheen in the margins
// outside the safe rectangle, a thin brass thread along its edge, nothing inside it.
precision mediump float;
uniform vec4 safe_uv;  // left, top, right, bottom as fractions of the view
in vec2 v_uv;
out vec4 frag_color;

void main() {
  vec2 px = gl_FragCoord.xy;
  bool inside = v_uv.x >= safe_uv.x && v_uv.x <= safe_uv.z && v_uv.y >= safe_uv.y &&
                v_uv.y <= safe_uv.w;
  if (inside) discard;
  // Distance (in uv) to the safe rectangle, for the sheen that deepens toward the screen edge.
  vec2 outside = max(vec2(safe_uv.x - v_uv.x, safe_uv.y - v_uv.y),
                     vec2(v_uv.x - safe_uv.z, v_uv.y - safe_uv.w));
  float depth = clamp(max(outside.x, outside.y) * 18.0, 0.0, 1.0);
  float warp = 0.5 + 0.5 * sin((px.x + px.y) * 1.9);
  float weft = 0.5 + 0.5 * sin((px.x - px.y) * 0.7 + sin(px.y * 0.05) * 2.0);
  float sheen = 0.5 + 0.5 * sin(v_uv.y * 9.0 + v_uv.x * 3.0);
  vec3 silk = mix(vec3(0.11, 0.15, 0.22), vec3(0.19, 0.24, 0.33), sheen * (1.0 - 0.5 * depth));
  silk *= 0.9 + 0.06 * warp + 0.04 * weft;
  float thread = 1.0 - smoothstep(0.0, 0.004, max(outside.x, outside.y));
  silk = mix(silk, vec3(0.9, 0.77, 0.52), thread * 0.85);
  frag_color = vec4(silk, 1.0);
}
