#version 300 es
// Building lamps with openings around the people behind them: the lamp's own flat glow colour.
precision highp float;
uniform vec4 lamp_color;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;

// The openings around people behind this surface. Each circle is (screen x, y in pixels from the
// top left, the person's depth from the camera, radius in pixels); the list is a float texture
// of one circle a texel, row by row. Only a surface nearer the camera than the person opens.
uniform mat4 u_view;
uniform mat4 u_projection;
uniform highp sampler2D actor_circles;
uniform float actor_count;
uniform vec4 actor_bounds;  // min x, min y, max x, max y of every circle, pixels
uniform vec4 player_circle;
uniform vec4 speaker_circle;
uniform vec2 viewport_size;

vec2 screen_point() {
  vec4 clip = u_projection * u_view * vec4(v_world, 1.0);
  vec2 ndc = clip.xy / clip.w;
  return vec2((ndc.x * 0.5 + 0.5) * viewport_size.x, (0.5 - ndc.y * 0.5) * viewport_size.y);
}

// 1 inside a circle whose person stands behind this surface, falling to 0 over its rim.
float in_circle(vec4 c, vec2 p, float depth) {
  if (c.w <= 0.0 || depth >= c.z) return 0.0;
  return 1.0 - smoothstep(c.w * 0.82, c.w, distance(p, c.xy));
}

float opening() {
  vec2 p = screen_point();
  float depth = -(u_view * vec4(v_world, 1.0)).z;
  float open = max(in_circle(player_circle, p, depth), in_circle(speaker_circle, p, depth));
  if (actor_count < 0.5 || p.x < actor_bounds.x || p.y < actor_bounds.y || p.x > actor_bounds.z ||
      p.y > actor_bounds.w)
    return open;
  int count = int(actor_count + 0.5);
  int width = textureSize(actor_circles, 0).x;
  for (int i = 0; i < 4096; ++i) {
    if (i >= count) break;
    open = max(open, in_circle(texelFetch(actor_circles, ivec2(i % width, i / width), 0), p, depth));
  }
  return open;
}

// A screen-door threshold, so the rim of an opening dissolves instead of ending in a hard edge.
float dither() {
  return fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
}

void main() {
  if (opening() > dither()) discard;
  o_color = vec4(lamp_color.rgb, 1.0);
}
