// Writing and reading baked kit meshes: equal vertices shared through indices, every read
// bounded by the bytes left, the body checked against its checksum before anything is built.
#include "game/vellmar/models/view/baked_mesh.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellmar::view {

namespace {

constexpr std::string_view MAGIC = "VMSH";
constexpr std::size_t HEADER = 24;
constexpr std::size_t VERTEX_FLOATS = 10;

// The same bits seen as another type of their size (the browser build's library is older than
// the standard's own cast).
template <typename To, typename From>
To same_bits(From v) {
  static_assert(sizeof(To) == sizeof(From));
  To out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

class Writer {
 public:
  std::string bytes;
  void u8(std::uint8_t v) { bytes.push_back(char(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFFu));
  }
  void f32(float v) { u32(same_bits<std::uint32_t>(v)); }
  void text(std::string_view t) {
    u32(std::uint32_t(t.size()));
    bytes.append(t);
  }
};

// Little-endian words read in place (one load each where the machine is little-endian).
std::uint32_t load_u32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}
float load_f32(const char* p) { return same_bits<float>(load_u32(p)); }

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  bool done() const { return at_ == bytes_.size(); }
  void fail(std::string why) {
    if (why_.empty()) why_ = std::move(why);
  }
  // True when `count` items of `size` bytes are still there (refusing counts no file can hold).
  bool room(std::uint64_t count, std::size_t size) {
    if (count * size <= bytes_.size() - at_) return ok();
    fail("truncated");
    return false;
  }
  std::uint8_t u8() {
    if (!room(1, 1)) return 0;
    return std::uint8_t(bytes_[at_++]);
  }
  std::uint32_t u32() {
    if (!room(1, 4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes_[at_++])) << (8 * i);
    return v;
  }
  float f32() {
    const float v = same_bits<float>(u32());
    if (!std::isfinite(v)) fail("a number that is not finite");
    return v;
  }
  // The next `n` bytes, in place (null when they are not all there).
  const char* take(std::uint64_t n) {
    if (!room(n, 1)) return nullptr;
    const char* p = bytes_.data() + at_;
    at_ += std::size_t(n);
    return p;
  }
  std::string text() {
    const std::uint32_t n = u32();
    if (!room(n, 1)) return {};
    std::string t(bytes_.substr(at_, n));
    at_ += n;
    return t;
  }
  bool flag() {
    const std::uint8_t v = u8();
    if (v > 1) fail("a flag that is neither 0 nor 1");
    return v == 1;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string why_;
};

void write_material(Writer& w, const MaterialDescription& m) {
  w.text(m.shader);
  w.u32(std::uint32_t(m.values.size()));
  for (const auto& [name, values] : m.values) {
    w.text(name);
    w.u32(std::uint32_t(values.size()));
    for (float v : values) w.f32(v);
  }
  w.u32(std::uint32_t(m.textures.size()));
  for (const auto& [sampler, path] : m.textures) {
    w.text(sampler);
    w.text(path);
  }
  w.u8(m.both_faces ? 1 : 0);
  w.u8(m.shared ? 1 : 0);
}

MaterialDescription read_material(Reader& r) {
  MaterialDescription m;
  m.shader = r.text();
  const std::uint32_t values = r.u32();
  for (std::uint32_t i = 0; i < values && r.room(1, 8); ++i) {
    std::string name = r.text();
    const std::uint32_t n = r.u32();
    if (!r.room(n, 4)) break;
    std::vector<float> v(n);
    for (float& f : v) f = r.f32();
    m.values[std::move(name)] = std::move(v);
  }
  const std::uint32_t textures = r.u32();
  for (std::uint32_t i = 0; i < textures && r.room(1, 8); ++i) {
    std::string sampler = r.text();
    m.textures[std::move(sampler)] = r.text();
  }
  m.both_faces = r.flag();
  m.shared = r.flag();
  return m;
}

// One vertex's floats in file order: position, normal, colour, then the UVs the surface has.
std::vector<float> vertex_floats(const MeshSurface& s, std::size_t i) {
  const MeshVertex& v = s.vertices[i];
  std::vector<float> f = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                          v.normal.z,   v.color.r,    v.color.g,    v.color.b,  v.color.a};
  if (!s.uv.empty()) f.insert(f.end(), {s.uv[i].x, s.uv[i].y});
  if (!s.uv2.empty()) f.insert(f.end(), {s.uv2[i].x, s.uv2[i].y});
  return f;
}

void write_surface(Writer& w, const MeshSurface& s) {
  write_material(w, s.material);
  // The kit fills missing UVs, so a surface has UVs for all of its vertices or none.
  const bool has_uv = !s.uv.empty() && s.uv.size() == s.vertices.size();
  const bool has_uv2 = !s.uv2.empty() && s.uv2.size() == s.vertices.size();
  w.u8(has_uv ? 1 : 0);
  w.u8(has_uv2 ? 1 : 0);
  MeshSurface plain = s;
  if (!has_uv) plain.uv.clear();
  if (!has_uv2) plain.uv2.clear();
  // Equal vertices by their exact bits, numbered in order of first use.
  std::unordered_map<std::string, std::uint32_t> seen;
  std::vector<std::vector<float>> distinct;
  std::vector<std::uint32_t> indices;
  indices.reserve(s.vertices.size());
  for (std::size_t i = 0; i < s.vertices.size(); ++i) {
    std::vector<float> f = vertex_floats(plain, i);
    std::string key(reinterpret_cast<const char*>(f.data()), f.size() * sizeof(float));
    const auto [it, added] = seen.try_emplace(std::move(key), std::uint32_t(distinct.size()));
    if (added) distinct.push_back(std::move(f));
    indices.push_back(it->second);
  }
  w.u32(std::uint32_t(distinct.size()));
  for (const std::vector<float>& f : distinct)
    for (float v : f) w.f32(v);
  w.u32(std::uint32_t(indices.size()));
  for (std::uint32_t i : indices) w.u32(i);
}

MeshSurface read_surface(Reader& r) {
  MeshSurface s;
  s.material = read_material(r);
  const bool has_uv = r.flag(), has_uv2 = r.flag();
  const std::size_t stride = 4 * (VERTEX_FLOATS + (has_uv ? 2 : 0) + (has_uv2 ? 2 : 0));
  const std::uint32_t count = r.u32();
  const char* table = r.take(std::uint64_t(count) * stride);
  if (!table) return s;
  for (std::size_t at = 0; at < count * stride; at += 4) {
    if (!std::isfinite(load_f32(table + at))) {
      r.fail("a number that is not finite");
      return s;
    }
  }
  const std::uint32_t indices = r.u32();
  if (indices % 3 != 0) r.fail("a triangle list that is not whole");
  const char* order = r.take(std::uint64_t(indices) * 4);
  if (!order || !r.ok()) return s;
  // Reserved, not resized: every vertex is written once, so none is cleared first.
  s.vertices.reserve(indices);
  if (has_uv) s.uv.reserve(indices);
  if (has_uv2) s.uv2.reserve(indices);
  for (std::uint32_t i = 0; i < indices; ++i) {
    const std::uint32_t at = load_u32(order + 4 * std::size_t(i));
    if (at >= count) {
      r.fail("an index past its vertices");
      break;
    }
    const char* v = table + std::size_t(at) * stride;
    const auto f = [v](int k) { return load_f32(v + 4 * k); };
    s.vertices.push_back({{f(0), f(1), f(2)}, {f(3), f(4), f(5)}, {f(6), f(7), f(8), f(9)}});
    int next = int(VERTEX_FLOATS);
    if (has_uv) {
      s.uv.push_back({f(next), f(next + 1)});
      next += 2;
    }
    if (has_uv2) s.uv2.push_back({f(next), f(next + 1)});
  }
  return s;
}

std::uint32_t read_u32_at(std::string_view bytes, std::size_t at) {
  Reader r(bytes.substr(at, 4));
  return r.u32();
}

std::uint64_t read_u64_at(std::string_view bytes, std::size_t at) {
  return read_u32_at(bytes, at) | std::uint64_t(read_u32_at(bytes, at + 4)) << 32;
}

}  // namespace

// A word at a time: a byte at a time would cost more than all the reading. Whole words are
// copied straight out on a little-endian machine (the file's order); the rest built byte by byte.
std::uint64_t baked_mesh_checksum(std::string_view body) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  std::size_t whole = 0;
  if constexpr (std::endian::native == std::endian::little) {
    whole = body.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, body.data() + at, 8);
      h = (h ^ word) * 0x100000001B3ull;
    }
  }
  for (std::size_t at = whole; at < body.size(); at += 8) {
    std::uint64_t word = 0;
    const std::size_t n = std::min<std::size_t>(8, body.size() - at);
    for (std::size_t i = 0; i < n; ++i)
      word |= std::uint64_t(std::uint8_t(body[at + i])) << (8 * i);
    h = (h ^ word) * 0x100000001B3ull;
  }
  return h;
}

std::string encode_baked_mesh(const Mesh& mesh, std::uint32_t source) {
  Writer body;
  body.u32(std::uint32_t(mesh.surfaces.size()));
  for (const MeshSurface& s : mesh.surfaces) write_surface(body, s);
  Writer file;
  file.bytes.append(MAGIC);
  file.u32(BAKED_MESH_VERSION);
  file.u32(source);
  file.u32(std::uint32_t(body.bytes.size()));
  const std::uint64_t sum = baked_mesh_checksum(body.bytes);
  file.u32(std::uint32_t(sum));
  file.u32(std::uint32_t(sum >> 32));
  return file.bytes + body.bytes;
}

bool decode_baked_mesh(std::string_view bytes, std::uint32_t source, Mesh& out, std::string* why) {
  const auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (bytes.size() < HEADER || bytes.substr(0, 4) != MAGIC) return refuse("not a baked mesh");
  if (const std::uint32_t v = read_u32_at(bytes, 4); v != BAKED_MESH_VERSION)
    return refuse("version " + std::to_string(v) + ", this build reads " +
                  std::to_string(BAKED_MESH_VERSION));
  if (read_u32_at(bytes, 8) != source) return refuse("baked from another source");
  const std::string_view body = bytes.substr(HEADER);
  if (read_u32_at(bytes, 12) != body.size())
    return refuse(read_u32_at(bytes, 12) > body.size() ? "truncated" : "trailing bytes");
  if (read_u64_at(bytes, 16) != baked_mesh_checksum(body)) return refuse("checksum mismatch");
  Reader r(body);
  Mesh mesh;
  const std::uint32_t surfaces = r.u32();
  for (std::uint32_t i = 0; i < surfaces && r.ok(); ++i) {
    // Even an empty surface takes more than 16 bytes, which bounds the count.
    if (!r.room(1, 16)) break;
    mesh.surfaces.push_back(read_surface(r));
  }
  if (r.ok() && !r.done()) r.fail("trailing bytes");
  if (!r.ok()) return refuse(r.why());
  out = std::move(mesh);
  return true;
}

}  // namespace vellmar::view
