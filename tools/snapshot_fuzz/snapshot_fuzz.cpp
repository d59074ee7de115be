// snapshot_fuzz: libFuzzer target feeding arbitrary text to the village section decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json.hpp"
#include "tools/snapshot_fuzz/fuzz_decode.hpp"

// Loads the game tables once per process, then parses each input as JSON and passes what parses to
// the shared decode and restore.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::load_tables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Value section;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (engine::parse_json(text, section) != engine::Error::OK) return 0;
  // The result is ignored because a refused section is an ordinary outcome.
  fuzz::decode_and_restore(std::move(section));
  return 0;
}
