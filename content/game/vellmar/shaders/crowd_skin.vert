#version 300 es
// The crowd's people: each vertex is moved by two bones of the pose table's row (three texels a
// bone: the first three rows of its skinning matrix), blended over the last row while a clip
// changes. The instance's custom numbers hold the pose: (row mod 16, dye row + 0.25 with the
// mouth open, grey amount or -1 - the previous row, floor(row / 16) * 2 + skin tone or the blend
// weight); its colour's alpha is the head's glance code.
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in vec4 a_custom;  // bone, bone, weight of the first, surface code
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_color;
in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform highp sampler2D pose_table;
uniform float max_turn;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out float v_code;
flat out float v_dye_row;
flat out float v_mouth;
out float v_grey;
out float v_skin;

const int HEAD = 4;

mat4 bone_matrix(int row, int bone) {
  vec4 r0 = texelFetch(pose_table, ivec2(bone * 3, row), 0);
  vec4 r1 = texelFetch(pose_table, ivec2(bone * 3 + 1, row), 0);
  vec4 r2 = texelFetch(pose_table, ivec2(bone * 3 + 2, row), 0);
  return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}

mat4 skin_at(int row, int a, int b, float w) {
  return bone_matrix(row, a) * w + bone_matrix(row, b) * (1.0 - w);
}

void main() {
  float high = floor(i_custom.w / 2.0 + 1e-4);
  float place = i_custom.w - high * 2.0;
  int row = int(high) * 16 + int(i_custom.x + 0.5);
  int a = int(a_custom.x + 0.5), b = int(a_custom.y + 0.5);
  mat4 skin = skin_at(row, a, b, a_custom.z);
  v_grey = max(i_custom.z, 0.0);
  v_skin = place;
  if (i_custom.z < -0.5) {
    int previous = int(-1.0 - i_custom.z + 0.5);
    skin = skin_at(previous, a, b, a_custom.z) * (1.0 - place) + skin * place;
    v_grey = 0.0;
    v_skin = 1.0;
  }
  vec4 local = skin * vec4(a_position, 1.0);
  vec3 normal = mat3(skin) * a_normal;
  // The head (and what sits on it) turns toward what the person glances at, about the neck.
  float glance = (i_color.a - 0.5) * 2.0 * max_turn;
  if (a == HEAD || b == HEAD) {
    vec3 neck = (bone_matrix(row, HEAD) * vec4(0.0, 1.025, 0.043, 1.0)).xyz;
    float w = (a == HEAD ? a_custom.z : 0.0) + (b == HEAD ? 1.0 - a_custom.z : 0.0);
    float t = glance * w, c = cos(t), s = sin(t);
    vec3 p = local.xyz - neck;
    local.xyz = neck + vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    normal = vec3(c * normal.x + s * normal.z, normal.y, -s * normal.x + c * normal.z);
  }
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * local;
  v_world = world.xyz;
  v_normal = mat3(model) * normal;
  v_color = vec4(a_color.rgb * i_color.rgb, 1.0);
  v_uv = a_uv;
  v_code = a_custom.w;
  v_dye_row = floor(i_custom.y + 1e-4);
  v_mouth = i_custom.y - v_dye_row > 0.1 ? 1.0 : 0.0;
  gl_Position = u_projection * u_view * world;
}
