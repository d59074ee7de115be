// glTF assembly with tinygltf's writer (JSON through nlohmann, so keys come out sorted).
#include "tools/character_content/glb.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

namespace character_content {

namespace {

// Assembles skeletons, skins, parts, clips and pictures into one binary glTF file, kept as a
// tinygltf model in memory until write. All data goes into a single buffer: view appends bytes,
// accessor describes them as typed elements, and floats does both for float lists. The add methods
// link their objects by index, so add_skeleton must run before add_skin and add_clip, which read
// the bone nodes it records. Root bones and part nodes collect in one list that write makes the
// scene's contents. JSON extras are converted to glTF values on the way in.
tinygltf::Value to_value(const nlohmann::json& j) {
  if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
  // Integers are tested first because is_number is true for them too: 3 stays an int, while 3.5
  // goes on to become a double.
  if (j.is_number_integer()) return tinygltf::Value(j.get<int>());
  if (j.is_number()) return tinygltf::Value(j.get<double>());
  if (j.is_string()) return tinygltf::Value(j.get<std::string>());
  if (j.is_array()) {
    tinygltf::Value::Array a;
    for (const auto& e : j) a.push_back(to_value(e));
    return tinygltf::Value(std::move(a));
  }
  if (j.is_object()) {
    tinygltf::Value::Object o;
    for (const auto& [k, v] : j.items()) o[k] = to_value(v);
    return tinygltf::Value(std::move(o));
  }
  return tinygltf::Value();
}

// Appends rather than assigns, so output arriving in several calls is joined in order.
void write_bytes(std::vector<std::uint8_t>* out, const void* data, int size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

// stb takes a plain function pointer, so the lambda captures nothing and the output vector travels
// through ctx. Rows are width * 4 bytes apart with no padding, so rgba must hold width * height *
// 4 bytes. The result is empty if stb produces nothing.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { write_bytes(static_cast<std::vector<std::uint8_t>*>(ctx), data, size); },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

struct GlbWriter::Impl {
  tinygltf::Model model;
  // Node index of each bone, in the skeleton's bone order. Parent links, skins and clips all go
  // through it.
  std::vector<int> bone_nodes;
  // Nodes without a parent: root bones and the parts' own nodes.
  std::vector<int> roots;

  // Copies the bytes into the shared buffer and returns the new view's index. The buffer is first
  // padded to a multiple of four, as glTF wants floats aligned: after 6 bytes of indices the next
  // view starts at 8. A target of 0 means none is written, as for images and animation data.
  int view(const void* data, std::size_t bytes, int target = 0) {
    auto& buf = model.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    // Read after the padding and before the append, so it is exactly where this view's bytes
    // begin.
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    if (target) v.target = target;
    const auto* p = static_cast<const std::uint8_t*>(data);
    buf.insert(buf.end(), p, p + bytes);
    model.bufferViews.push_back(v);
    return static_cast<int>(model.bufferViews.size()) - 1;
  }

  // size is the bytes in one element, while width is its number of floats and is used only for
  // bounds. Asking for bounds requires float data, because the bytes are read as floats.
  int accessor(const void* data, std::size_t count, int type, int component, std::size_t size, int target,
               bool bounds = false, int width = 0, bool normalized = false) {
    tinygltf::Accessor a;
    a.bufferView = view(data, count * size, target);
    a.byteOffset = 0;
    a.componentType = component;
    a.count = count;
    a.type = type;
    a.normalized = normalized;
    // glTF requires min and max for positions and for animation times. The limits start far
    // outside the expected range, so the first element replaces them: 2, -1 and 0.5 give min -1
    // and max 2. Empty data gets no bounds.
    if (bounds && count > 0) {
      const auto* f = static_cast<const float*>(data);
      a.minValues.assign(static_cast<std::size_t>(width), 1e30);
      a.maxValues.assign(static_cast<std::size_t>(width), -1e30);
      for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < width; ++k) {
          const double x = f[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(k)];
          a.minValues[static_cast<std::size_t>(k)] = std::min(a.minValues[static_cast<std::size_t>(k)], x);
          a.maxValues[static_cast<std::size_t>(k)] = std::max(a.maxValues[static_cast<std::size_t>(k)], x);
        }
    }
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
  }

  // The element count is the list's length divided by width, so 12 floats of width 3 are 4
  // elements. The length should be a multiple of width.
  int floats(const std::vector<float>& f, int width, int type, int target, bool bounds) {
    return accessor(f.data(), f.size() / static_cast<std::size_t>(width), type, TINYGLTF_COMPONENT_TYPE_FLOAT,
                    sizeof(float) * static_cast<std::size_t>(width), target, bounds, width);
  }
};

GlbWriter::GlbWriter() : impl_(std::make_unique<Impl>()) {
  impl_->model.asset.version = "2.0";
  impl_->model.asset.generator = "village character_content";
  // view and write use buffer 0 and scene 0 directly, so both must exist from the start.
  impl_->model.buffers.emplace_back();
  impl_->model.scenes.emplace_back();
  impl_->model.defaultScene = 0;
}

GlbWriter::~GlbWriter() = default;

// Adds one node for each bone, placed by its rest transform relative to its parent.
void GlbWriter::add_skeleton(const engine::Skeleton& s) {
  auto& m = impl_->model;
  impl_->bone_nodes.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& b = s.bone(static_cast<int>(i));
    tinygltf::Node n;
    n.name = b.name;
    const auto& t = b.rest.translation;
    const auto& q = b.rest.rotation;
    n.translation = {t.x, t.y, t.z};
    // A missing rotation means identity in glTF, so near-identity ones are left out. The absolute
    // value is taken because q and -q are the same rotation.
    if (std::fabs(q.w) < 0.9999999f) n.rotation = {q.x, q.y, q.z, q.w};
    m.nodes.push_back(n);
    const int index = static_cast<int>(m.nodes.size()) - 1;
    impl_->bone_nodes.push_back(index);
    if (b.parent < 0) {
      impl_->roots.push_back(index);
    } else {
      // The parent's node is looked up among those already added, so a skeleton must list each
      // parent before its children.
      m.nodes[static_cast<std::size_t>(impl_->bone_nodes[static_cast<std::size_t>(b.parent)])].children.push_back(index);
    }
  }
}

// The inverse of a bone's global rest matrix takes a vertex from model space into that bone's
// space. Joints keep the bone order, so a vertex's bone number serves directly as its joint index.
int GlbWriter::add_skin(const engine::Skeleton& s) {
  std::vector<float> binds;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const engine::Mat4 inv = engine::inverse(engine::to_matrix(s.rest_global(static_cast<int>(i))));
    // Values within rounding of zero become exactly 0, which also removes negative zeros.
    for (float x : inv.m) binds.push_back(std::fabs(x) < 1e-7f ? 0.0f : x);
    // The last element of an affine matrix is 1. Setting it exactly removes what rounding the
    // inverse left there.
    binds.back() = 1.0f;
  }
  tinygltf::Skin skin;
  skin.joints = impl_->bone_nodes;
  skin.skeleton = impl_->bone_nodes.empty() ? -1 : impl_->bone_nodes[0];
  skin.inverseBindMatrices = impl_->floats(binds, 16, TINYGLTF_TYPE_MAT4, 0, false);
  impl_->model.skins.push_back(skin);
  return static_cast<int>(impl_->model.skins.size()) - 1;
}

// Embeds the PNG bytes and returns the index of the texture, not of the image, because materials
// refer to textures.
int GlbWriter::add_image(const std::string& name, const std::vector<std::uint8_t>& png) {
  auto& m = impl_->model;
  tinygltf::Image img;
  img.name = name;
  img.mimeType = "image/png";
  img.bufferView = impl_->view(png.data(), png.size());
  m.images.push_back(img);
  // All textures share one linear sampler, made with the first image, which is why t.sampler is 0.
  if (m.samplers.empty()) {
    tinygltf::Sampler s;
    s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    m.samplers.push_back(s);
  }
  tinygltf::Texture t;
  t.source = static_cast<int>(m.images.size()) - 1;
  t.sampler = 0;
  m.textures.push_back(t);
  return static_cast<int>(m.textures.size()) - 1;
}

int GlbWriter::add_material(const std::string& name, Color base, int image, float roughness, float metallic) {
  tinygltf::Material mat;
  mat.name = name;
  mat.pbrMetallicRoughness.baseColorFactor = {base.r, base.g, base.b, base.a};
  mat.pbrMetallicRoughness.roughnessFactor = roughness;
  mat.pbrMetallicRoughness.metallicFactor = metallic;
  // image is a texture index from add_image. A negative one leaves the material with its base
  // colour alone.
  if (image >= 0) mat.pbrMetallicRoughness.baseColorTexture.index = image;
  impl_->model.materials.push_back(mat);
  return static_cast<int>(impl_->model.materials.size()) - 1;
}

// Turns a part into one mesh with one primitive, and a node to carry it. The vertices are split
// into separate streams that stay in step, one entry each. A crowd part packs its bones, weight
// and code into a single custom attribute and gets no skin.
void GlbWriter::add_part(const Part& part, int skin, int material, bool crowd) {
  auto& m = impl_->model;
  const std::size_t n = part.v.size();
  std::vector<float> pos, nrm, col, uv, code, weights, custom;
  std::vector<std::uint8_t> joints;
  for (const Vertex& v : part.v) {
    pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
    const Vec3 nn = engine::normalize(v.n);
    nrm.insert(nrm.end(), {nn.x, nn.y, nn.z});
    col.insert(col.end(), {v.c.r, v.c.g, v.c.b, 1.0f});
    uv.insert(uv.end(), {v.uv.x, v.uv.y});
    code.push_back(v.code);
    if (crowd) {
      custom.insert(custom.end(), {static_cast<float>(v.wt.a), static_cast<float>(v.wt.b), v.wt.w, v.code});
    } else if (v.wt.a == v.wt.b || v.wt.w >= 1.0f) {
      // One bone is enough when both are the same or the first has the full weight. The unused
      // slots hold joint 0 with weight 0 and have no effect.
      joints.insert(joints.end(), {static_cast<std::uint8_t>(v.wt.a), 0, 0, 0});
      weights.insert(weights.end(), {1.0f, 0, 0, 0});
    } else {
      // w is the first bone's share and the second gets the rest, so 0.7 gives 0.7 and 0.3, and
      // the sum stays 1. Bone numbers are stored as bytes and must be below 256.
      joints.insert(joints.end(), {static_cast<std::uint8_t>(v.wt.a), static_cast<std::uint8_t>(v.wt.b), 0, 0});
      weights.insert(weights.end(), {v.wt.w, 1.0f - v.wt.w, 0, 0});
    }
  }
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  const int array = TINYGLTF_TARGET_ARRAY_BUFFER;
  prim.attributes["POSITION"] = impl_->floats(pos, 3, TINYGLTF_TYPE_VEC3, array, true);
  prim.attributes["NORMAL"] = impl_->floats(nrm, 3, TINYGLTF_TYPE_VEC3, array, false);
  prim.attributes["COLOR_0"] = impl_->floats(col, 4, TINYGLTF_TYPE_VEC4, array, false);
  prim.attributes["TEXCOORD_0"] = impl_->floats(uv, 2, TINYGLTF_TYPE_VEC2, array, false);
  if (crowd) {
    prim.attributes["_CROWD"] = impl_->floats(custom, 4, TINYGLTF_TYPE_VEC4, array, false);
  } else {
    prim.attributes[std::string(vellmar::figure::SURFACE_ATTRIBUTE)] = impl_->floats(code, 1, TINYGLTF_TYPE_SCALAR, array, false);
    if (part.skinned && skin >= 0) {
      prim.attributes["JOINTS_0"] = impl_->accessor(joints.data(), n, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 4, array);
      prim.attributes["WEIGHTS_0"] = impl_->floats(weights, 4, TINYGLTF_TYPE_VEC4, array, false);
    }
  }
  // Sixteen bits hold indices up to 65535, but glTF reserves that value for primitive restart.
  // With 65535 vertices the highest index is 65534, which still fits; one vertex more needs 32
  // bits.
  const bool small = n < 65536;
  if (small) {
    std::vector<std::uint16_t> idx(part.idx.begin(), part.idx.end());
    prim.indices = impl_->accessor(idx.data(), idx.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 2,
                                   TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  } else {
    prim.indices = impl_->accessor(part.idx.data(), part.idx.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 4,
                                   TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }
  if (material >= 0) prim.material = material;
  tinygltf::Mesh mesh;
  mesh.name = part.name;
  tinygltf::Value::Array names;
  // Each shape becomes a morph target holding position offsets only, so s.d needs one entry for
  // each vertex, in the same order.
  for (const Shape& s : part.shapes) {
    std::vector<float> d;
    for (const Vec3& x : s.d) d.insert(d.end(), {x.x, x.y, x.z});
    prim.targets.push_back({{"POSITION", impl_->floats(d, 3, TINYGLTF_TYPE_VEC3, array, true)}});
    // glTF has no field for target names, so they go into the mesh's extras under the customary
    // targetNames key. Their order must match the targets.
    names.push_back(tinygltf::Value(s.name));
    mesh.weights.push_back(0.0);
  }
  if (!names.empty()) {
    tinygltf::Value::Object extras;
    extras["targetNames"] = tinygltf::Value(std::move(names));
    mesh.extras = tinygltf::Value(std::move(extras));
  }
  mesh.primitives.push_back(prim);
  m.meshes.push_back(mesh);
  tinygltf::Node node;
  node.name = part.name;
  node.mesh = static_cast<int>(m.meshes.size()) - 1;
  // The same condition as for writing joints and weights, because a node with a skin needs a mesh
  // that has both.
  if (part.skinned && skin >= 0 && !crowd) node.skin = skin;
  m.nodes.push_back(node);
  impl_->roots.push_back(static_cast<int>(m.nodes.size()) - 1);
}

void GlbWriter::add_clip(const engine::Clip& clip, const nlohmann::json& extras) {
  auto& m = impl_->model;
  tinygltf::Animation anim;
  anim.name = clip.name;
  for (const auto& t : clip.tracks) {
    int node = -1;
    // Only bone nodes are searched, so a mesh that shares a bone's name cannot receive its track.
    for (std::size_t i = 0; i < impl_->bone_nodes.size(); ++i)
      if (m.nodes[static_cast<std::size_t>(impl_->bone_nodes[i])].name == t.bone) node = impl_->bone_nodes[i];
    // A track for an unknown bone or without keys is skipped without an error, and the rest of the
    // clip is still written.
    if (node < 0 || t.times.empty()) continue;
    tinygltf::AnimationSampler s;
    s.interpolation = "LINEAR";
    s.input = impl_->floats(t.times, 1, TINYGLTF_TYPE_SCALAR, 0, true);
    std::vector<float> out;
    if (t.path == engine::TrackPath::ROTATION) {
      for (const auto& q : t.rotations) {
        // glTF expects unit quaternions, stored in the order x, y, z, w.
        const auto u = engine::normalize(q);
        out.insert(out.end(), {u.x, u.y, u.z, u.w});
      }
      s.output = impl_->floats(out, 4, TINYGLTF_TYPE_VEC4, 0, false);
    } else {
      for (const auto& v : t.vectors) out.insert(out.end(), {v.x, v.y, v.z});
      s.output = impl_->floats(out, 3, TINYGLTF_TYPE_VEC3, 0, false);
    }
    anim.samplers.push_back(s);
    tinygltf::AnimationChannel ch;
    // Each kept track adds one sampler and one channel, so the newest sampler belongs to this
    // channel even when earlier tracks were skipped.
    ch.sampler = static_cast<int>(anim.samplers.size()) - 1;
    ch.target_node = node;
    ch.target_path = t.path == engine::TrackPath::ROTATION ? "rotation"
                     : t.path == engine::TrackPath::SCALE  ? "scale"
                                                           : "translation";
    anim.channels.push_back(ch);
  }
  anim.extras = to_value(extras);
  m.animations.push_back(anim);
}

// Returns a buffer view index, not an accessor. No type or count is recorded, so a reader has to
// learn the layout some other way.
int GlbWriter::add_floats(const std::vector<float>& values) {
  return impl_->view(values.data(), values.size() * sizeof(float));
}

// Replaces the model's extras as a whole, so a second call discards the first one's keys.
void GlbWriter::set_extras(const nlohmann::json& extras) { impl_->model.extras = to_value(extras); }

bool GlbWriter::write(const std::string& path, std::string* error) {
  auto& m = impl_->model;
  // Assigned here rather than during the adds, so the scene includes every root added before this
  // call.
  m.scenes[0].nodes = impl_->roots;
  while (m.buffers[0].data.size() % 4) m.buffers[0].data.push_back(0);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  tinygltf::TinyGLTF gltf;
  // The flags embed images and buffers, turn off pretty printing and choose the binary form, so
  // the result is one self-contained file.
  if (!gltf.WriteGltfSceneToFile(&m, path, true, true, false, true)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace character_content
