// Column readers behind the generated configuration classes: kind checks and load errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellmar {

// A configuration file that cannot be used. The message names the file, and for errors inside
// a row also the row index (counted from 0) and the column. Start-up shows it and stops.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text -> integer map read from an array of [key, value] pairs. Entries keep the order in which
// their key first appeared; a later pair with the same key replaces the value in place.
class CountMap {
 public:
  using Entry = std::pair<std::string, std::int64_t>;

  void set(std::string key, std::int64_t value);
  // The entry of `key`, or nullptr.
  const Entry* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  std::int64_t get(std::string_view key, std::int64_t fallback = 0) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const CountMap& other) const = default;

 private:
  std::vector<Entry> entries_;
};

namespace schema {

// Where a value comes from, for messages.
struct Site {
  std::string_view file;
  std::size_t row = 0;
  std::string_view column;
};

// Throws unless `rows` is an array ("<file>: ... expected an array of rows").
void check_rows(const nlohmann::json& rows, std::string_view file);
// Throws unless `row` is an object.
void check_row(const nlohmann::json& row, std::string_view file, std::size_t index);
// Throws with the site in front of `what`.
[[noreturn]] void fail(const Site& at, std::string_view what);

std::string read_text(const nlohmann::json& row, const Site& at);
// Any number; a fraction is cut toward zero. Numbers outside the 64-bit range are refused.
std::int64_t read_integer(const nlohmann::json& row, const Site& at);
double read_real(const nlohmann::json& row, const Site& at);
bool read_flag(const nlohmann::json& row, const Site& at);
// Lists shorter than `min_length` are refused: rules index them by position.
std::vector<std::int64_t> read_integer_list(const nlohmann::json& row, const Site& at,
                                            std::size_t min_length = 0);
std::vector<double> read_real_list(const nlohmann::json& row, const Site& at,
                                   std::size_t min_length = 0);
std::vector<std::string> read_text_list(const nlohmann::json& row, const Site& at,
                                        std::size_t min_length = 0);
CountMap read_count_map(const nlohmann::json& row, const Site& at);
// Throws when `value` < `min`.
void check_min(double value, double min, const Site& at);
// Throws when `value` > `max`.
void check_max(double value, double max, const Site& at);

// Texts of values for display keys and messages: decimal integers, shortest round-trip reals.
std::string integer_text(std::int64_t value);
std::string real_text(double value);

}  // namespace schema
}  // namespace vellmar
