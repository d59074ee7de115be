#version 300 es
// Rain streaks fade along their length; snow flakes are soft white dots. "intensity" is the
// precipitation strength.
precision highp float;
uniform float intensity;
uniform float snow;
uniform float village_night;
in vec2 v_uv;
in float v_fade;
out vec4 o_color;
void main() {
  float across = 1.0 - abs(v_uv.x * 2.0 - 1.0);
  vec3 color = mix(vec3(0.78, 0.84, 0.9), vec3(0.42, 0.5, 0.62), village_night);
  float alpha = across * v_uv.y * 0.55;
  if (snow > 0.5) {
    vec2 d = v_uv * 2.0 - 1.0;
    alpha = (1.0 - smoothstep(0.4, 1.0, length(d))) * 0.9;
    color = mix(vec3(0.97, 0.98, 1.0), vec3(0.6, 0.66, 0.78), village_night);
  }
  o_color = vec4(color, alpha * v_fade * clamp(intensity * 1.4, 0.0, 1.0));
}
