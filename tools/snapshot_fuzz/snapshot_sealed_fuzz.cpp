// snapshot_sealed_fuzz: libFuzzer target that gives every parsed section the checksum of its
// data before decoding, so that mutated sections get past the seal to the data rules, the older
// versions' conversions and the installer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json.hpp"
#include "tools/snapshot_fuzz/fuzz_decode.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::load_tables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Value section;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (engine::parse_json(text, section) != engine::Error::OK) return 0;
  if (section.is_object() && section.contains("data")) {
    section["checksum"] = vellmar::Snapshot::checksum(section["data"]);
  }
  fuzz::decode_and_restore(std::move(section));
  return 0;
}
