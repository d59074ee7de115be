// Snapshot stages of older versions: the rules and conversions of sections below the current one.
#include "game/vellmar/snapshot_detail.hpp"
#include "game/vellmar/village_snapshot.hpp"

namespace vellmar::Snapshot::detail {

// Versions 1 to 57 are read with the current rules until their own conversions join here; a
// current section passes every marked stage unchanged.
bool legacy_stage(int stage, engine::Value& data, std::int64_t version) {
  (void)stage;
  (void)data;
  (void)version;
  return true;
}

}  // namespace vellmar::Snapshot::detail
