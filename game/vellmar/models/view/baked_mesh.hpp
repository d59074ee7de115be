// Kit meshes baked ahead of time into packaged files, and read back with their checks.
//
// The file ("VMSH", version 1) is little-endian throughout:
//   header   "VMSH", u32 version, u32 source, u32 body size, u64 body checksum
//   body     u32 surface count, then for each surface:
//              material: text shader, u32 value count {text name, u32 n, f32 × n},
//                        u32 texture count {text sampler, text path},
//                        u8 both_faces, u8 shared
//              u8 has_uv, u8 has_uv2
//              u32 distinct vertex count, each: f32 position × 3, normal × 3, colour × 4,
//                  then uv × 2 and uv2 × 2 when the surface has them
//              u32 index count (a multiple of 3), u32 index × count into the distinct vertices
// A text is u32 length then its bytes. `source` is a hash of what the mesh was baked from (the
// reader names the one it expects); the checksum is FNV-1a (64-bit) over the body taken as 8-byte
// little-endian words, the last one padded with zeros.
// The indices only share equal vertices: the mesh read back is the kit's unindexed triangle list,
// vertex for vertex as it was written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::view {

inline constexpr std::uint32_t BAKED_MESH_VERSION = 1;

// The file's bytes for `mesh`, baked from the source whose hash is `source`. The same mesh gives
// the same bytes on every run.
std::string encode_baked_mesh(const Mesh& mesh, std::uint32_t source);
// Reads a file's bytes into `out`. False (and `out` untouched, the reason in `why`) for a file
// that is not one, of another version, baked from another source, truncated, with trailing or
// corrupted bytes, an index past its vertices or a number that is not finite.
bool decode_baked_mesh(std::string_view bytes, std::uint32_t source, Mesh& out,
                       std::string* why = nullptr);
// The header's checksum of a body.
std::uint64_t baked_mesh_checksum(std::string_view body);

}  // namespace vellmar::view
