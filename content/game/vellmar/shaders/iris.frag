#version 300 es
// The figure's eyes: the iris picture (the face model's own or one of the pattern pictures) with
// its white; a custom tone recolours the iris keeping the picture's light and dark, the white
// stays white. Lit like the other figure surfaces.
precision highp float;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform sampler2D iris_image;
uniform float custom_tone;
uniform vec3 iris_tone;
uniform float village_lighting;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in float v_code;
out vec4 o_color;

void main() {
  vec3 n = normalize(v_normal);
  vec4 picture = texture(iris_image, v_uv);
  vec3 color = picture.rgb;
  if (custom_tone > 0.5) {
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    float chroma = max(max(color.r, color.g), color.b) - min(min(color.r, color.g), color.b);
    // Tinted where the picture has colour (the iris), white and pupil keep theirs.
    color = mix(color, iris_tone * clamp(luma * 1.8, 0.0, 1.2), smoothstep(0.04, 0.18, chroma));
  }
  vec3 light;
  if (village_lighting > 0.5) {
    light = u_ambient;
    for (int i = 0; i < 4; ++i) {
      if (i >= u_light_count) break;
      light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])) * 0.6 + 0.4, 0.0);
    }
  } else {
    light = vec3(1.05);
  }
  o_color = vec4(color * light, 1.0);
}
