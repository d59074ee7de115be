#version 300 es
// Glowing shapes: the vertex colour as it is, whatever the light, on both faces; like every
// glowing surface of the buildings they shine through half of the depth fog.
precision highp float;
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
in vec3 v_world;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec3 color = v_color.rgb;
  if (u_fog_enabled > 0.5) {
    float d = distance(v_world, u_eye);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    f = clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0);
    color = mix(color, u_fog_color, 0.5 * f);
  }
  o_color = vec4(color, 1.0);
}
