#version 300 es
// The animal look: the tint, times the vertex colours and the coat picture when asked, under the
// scene's lights with a soft wrap so fur and scales never go black, and a faint sheen at the rim.
// A defeated animal breaks up in cells as "progress" runs from 0 to 1. Pets recolour their tabby
// marks: the vertex colour's brightness mixes the tint (the dark marks) toward "tabby_light";
// their eyes catch a small bright highlight.
precision highp float;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform vec3 u_eye;
uniform vec4 tint;
uniform float use_vertex_color;
uniform float use_coat_texture;
uniform sampler2D coat_texture;
uniform float progress;
uniform vec3 cell_scale;
uniform float eye_glint;
uniform float recolor_tabby;
uniform vec4 tabby_light;
in vec3 v_world;
in vec3 v_local;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;

float cell_hash(vec3 c) { return fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }

void main() {
  float threshold = cell_hash(floor(v_local * cell_scale)) * 0.98 + 0.01;
  if (progress > 0.0 && progress >= threshold) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = tint.rgb;
  if (recolor_tabby > 0.5) {
    float mark = smoothstep(0.3, 0.62, dot(v_color.rgb, vec3(0.299, 0.587, 0.114)));
    albedo = mix(tint.rgb, tabby_light.rgb, mark);
  } else if (use_vertex_color > 0.5) {
    albedo *= v_color.rgb;
  }
  if (use_coat_texture > 0.5) albedo *= texture(coat_texture, v_uv).rgb;
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])) * 0.75 + 0.25, 0.0);
  }
  vec3 view = normalize(u_eye - v_world);
  float rim = pow(1.0 - max(dot(n, view), 0.0), 3.0) * 0.12;
  float edge = progress > 0.0 ? smoothstep(threshold - 0.05, threshold, progress) : 0.0;
  vec3 color = albedo * light + vec3(rim);
  if (eye_glint > 0.5) {
    vec3 sun = u_light_count > 0 ? -normalize(u_light_direction[0]) : vec3(0.0, 1.0, 0.0);
    float spec = pow(max(dot(reflect(-sun, n), view), 0.0), 24.0);
    color += vec3(0.9) * spec + vec3(0.05);
  }
  o_color = vec4(mix(color, vec3(1.0, 0.86, 0.62), edge * 0.6), 1.0);
}
