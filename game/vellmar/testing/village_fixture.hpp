// Test helpers for the village rules: the (patched) configuration with every module that copies
// it, and small edits of configuration rows.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// Sets columns of one row (by id) of a data file; a missing row is appended as a copy of the
// file's first row with the id and the columns given.
inline Patch set_row(std::string file, std::string id, nlohmann::json columns) {
  return [file, id, columns](std::string_view base, nlohmann::json& rows) {
    if (base != file) return;
    for (nlohmann::json& row : rows) {
      if (row.value("id", nlohmann::json()) == id) {
        row.update(columns);
        return;
      }
    }
    nlohmann::json row = rows.empty() ? nlohmann::json::object() : rows.front();
    row["id"] = id;
    row.update(columns);
    rows.push_back(std::move(row));
  };
}

// Applies several patches in turn.
inline Patch all_of(std::vector<Patch> patches) {
  return [patches](std::string_view base, nlohmann::json& rows) {
    for (const Patch& p : patches) {
      if (p) p(base, rows);
    }
  };
}

// The configuration of a scope, with the catalogue, the item modules and the village's tables
// filled from it; the shipped configuration is back in force afterwards.
class VillageScope {
 public:
  explicit VillageScope(Patch patch = {}) {
    config_.emplace(std::move(patch));
    Catalog::init();
    Village::init();
  }
  ~VillageScope() {
    config_.reset();
    Catalog::init();
    Village::init();
  }
  VillageScope(const VillageScope&) = delete;
  VillageScope& operator=(const VillageScope&) = delete;

 private:
  std::optional<ConfigScope> config_;
};

// Land without natural resource spots for the scope, for the village's own cases about walking
// and placing on open ground, whether or not the subjects that own the spots are installed.
class NoSpots {
 public:
  NoSpots() : saved_(subject_hooks().spot) { subject_hooks().spot = nullptr; }
  ~NoSpots() { subject_hooks().spot = saved_; }
  NoSpots(const NoSpots&) = delete;
  NoSpots& operator=(const NoSpots&) = delete;

 private:
  decltype(SubjectHooks::spot) saved_;
};

}  // namespace vellmar::testing
