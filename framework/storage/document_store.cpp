// Reading, writing, listing, removing, quarantining and restoring versioned documents.
#include "framework/storage/document_store.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"

namespace framework {

using engine::Error;
using engine::Value;

namespace {

constexpr std::string_view FOLDER = "framework";
// Far beyond any real count of damaged copies in one second; stops a runaway probe.
constexpr int MAX_QUARANTINE_SUFFIX = 100000;

bool valid_value(const Value& v, int depth) {
  if (depth > MAX_DATA_DEPTH) return false;
  switch (v.type()) {
    case Value::value_t::null:
    case Value::value_t::boolean:
    case Value::value_t::string:
      return true;
    case Value::value_t::number_integer: {
      auto n = v.get<std::int64_t>();
      return n >= -MAX_JSON_INTEGER && n <= MAX_JSON_INTEGER;
    }
    case Value::value_t::number_unsigned:
      return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(MAX_JSON_INTEGER);
    case Value::value_t::number_float:
      return std::isfinite(v.get<double>());
    case Value::value_t::array:
    case Value::value_t::object:
      for (const auto& item : v)
        if (!valid_value(item, depth + 1)) return false;
      return true;
    default:
      return false;
  }
}

// Any entry at all under that name, even a dangling link or a folder, counts as taken.
bool name_taken(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Something that is not a file (a folder, a device) under a document's name: it can never be read
// as a document, nor be copied aside like one.
bool occupied_by_other(const std::string& path) {
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  return !ec && type != std::filesystem::file_type::not_found &&
         type != std::filesystem::file_type::regular;
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id of a staging file the store or its file layer makes for one of its documents:
// "<key>.json[.bak|.invalid-<unix>[-<n>]].<pid>-<usec>.tmp". -1 for any other name.
std::int64_t staging_writer(std::string_view name) {
  constexpr std::string_view TMP = ".tmp";
  if (!name.ends_with(TMP)) return -1;
  name.remove_suffix(TMP.size());
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return -1;
  const std::string_view stamp = name.substr(dot + 1), target = name.substr(0, dot);
  const auto dash = stamp.find('-');
  if (dash == std::string_view::npos || !all_digits(stamp.substr(0, dash)) ||
      !all_digits(stamp.substr(dash + 1)) || dash > 18) {
    return -1;
  }
  const auto key_end = target.find('.');
  if (key_end == std::string_view::npos || !DocumentStore::valid_key(target.substr(0, key_end)))
    return -1;
  std::string_view rest = target.substr(key_end);
  if (!rest.starts_with(".json")) return -1;
  rest.remove_prefix(5);
  if (!rest.empty() && rest != ".bak") {
    // A damaged copy being made aside: ".invalid-<unix>" with an optional "-<n>".
    if (!rest.starts_with(".invalid-")) return -1;
    rest.remove_prefix(9);
    const auto more = rest.find('-');
    if (!all_digits(rest.substr(0, more)) ||
        (more != std::string_view::npos && !all_digits(rest.substr(more + 1)))) {
      return -1;
    }
  }
  return std::stoll(std::string(stamp.substr(0, dash)));
}

}  // namespace

DocumentStore::DocumentStore() : DocumentStore(engine::user_path(FOLDER)) {}

DocumentStore::DocumentStore(std::string folder, WebDurability* durability)
    : durability_(durability) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(folder, ec);
  folder_ = ec ? folder : absolute.lexically_normal().string();
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  _remove_stale_staging();
}

// A process killed in the middle of a write leaves its staging file behind, and nothing else
// would ever remove it. Files of a process that still runs (this one too) may be in use.
void DocumentStore::_remove_stale_staging() {
  int removed = 0;
  for (const std::string& name : engine::list_dir(folder_)) {
    const std::int64_t pid = staging_writer(name);
    if (pid < 0 || engine::process_alive(pid)) continue;
    if (engine::remove_file(folder_ + "/" + name) == Error::OK) ++removed;
  }
  if (removed > 0)
    engine::log_info(engine::format("STORE_CLEAN %s: %d staging files of ended writes removed",
                                    {folder_, removed}));
}

DocumentStore::~DocumentStore() = default;

WebDurability& DocumentStore::_durability() const {
  return durability_ ? *durability_ : WebDurability::desktop();
}

std::string DocumentStore::path_of(std::string_view key) const {
  return folder_ + "/" + std::string(key) + ".json";
}

std::string DocumentStore::backup_path_of(std::string_view key) const {
  return path_of(key) + ".bak";
}

bool DocumentStore::valid_key(std::string_view key) {
  if (key.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(key[0])) return false;
  for (char c : key)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

bool DocumentStore::valid_version(std::int64_t value) {
  return value >= 1 && value <= MAX_JSON_INTEGER;
}

bool DocumentStore::valid_version(const Value& value) {
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() >= 1 &&
           value.get<std::uint64_t>() <= static_cast<std::uint64_t>(MAX_JSON_INTEGER);
  if (value.is_number_integer()) return valid_version(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    return std::isfinite(d) && std::trunc(d) == d && d >= 1.0 &&
           d <= static_cast<double>(MAX_JSON_INTEGER);
  }
  return false;
}

bool DocumentStore::valid_data(const Value& data) {
  return data.is_object() && valid_value(data, 0);
}

std::vector<std::string> DocumentStore::keys(bool include_previous) const {
  std::vector<std::string> out;
  if (!engine::dir_exists(folder_)) return out;
  for (std::string name : engine::list_dir(folder_)) {
    if (include_previous && name.ends_with(".json.bak")) name.resize(name.size() - 4);
    auto dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot, std::string::npos, ".json") != 0) continue;
    std::string key = name.substr(0, dot);
    if (!valid_key(key) || std::find(out.begin(), out.end(), key) != out.end()) continue;
    out.push_back(std::move(key));
  }
  return out;
}

DocumentReadRecord DocumentStore::read(std::string_view key, bool previous) const {
  DocumentReadRecord record;
  if (!valid_key(key)) {
    record.error = Error::ERR_INVALID_PARAMETER;
    return record;
  }
  std::string text;
  const std::string path = previous ? backup_path_of(key) : path_of(key);
  Error e = occupied_by_other(path) ? Error::ERR_FILE_CORRUPT : engine::read_file(path, text);
  if (e != Error::OK) {
    if (e != Error::ERR_FILE_NOT_FOUND)
      engine::log_warning(
          engine::format("STORE_READ %s previous=%s: %s",
                         {key, previous ? "true" : "false", engine::error_name(e)}));
    record.error = e;
    return record;
  }
  Value doc;
  if (engine::parse_json(text, doc) != Error::OK || !doc.is_object()) {
    record.error = Error::ERR_FILE_CORRUPT;
    return record;
  }
  const Value* version = engine::find(doc, "version");
  Value* data = engine::find(doc, "data");
  if (!version || !valid_version(*version) || !data || !data->is_object()) {
    record.error = Error::ERR_FILE_CORRUPT;
    return record;
  }
  record.error = Error::OK;
  record.version = engine::to_int(*version);
  *record.data = std::move(*data);
  return record;
}

Error DocumentStore::write(std::string_view key, std::int64_t version, const Value& data,
                           bool keep_previous) {
  if (!valid_key(key) || !valid_version(version) || !valid_data(data))
    return Error::ERR_INVALID_PARAMETER;
  // The canonical text of {"data": data, "version": version}, written around the data's own text
  // so the data is not copied into a wrapper first ("data" sorts before "version").
  std::string body;
  if (engine::write_canonical(data, body, MAX_DATA_DEPTH) != Error::OK)
    return Error::ERR_INVALID_PARAMETER;
  std::string text;
  text.reserve(body.size() + 40);
  text.append("{\"data\":").append(body).append(",\"version\":");
  text.append(std::to_string(version)).push_back('}');
  if (Error e = engine::make_dirs(folder_); e != Error::OK) return e;

  const std::string path = path_of(key);
  const std::string staging = engine::staging_name(path);
  Error e = engine::write_new_file(staging, text);
  if (e == Error::ERR_FILE_CANT_OPEN) {
    engine::log_warning(engine::format("STORE_WRITE %s: %s", {key, engine::error_name(e)}));
    return e;
  }
  if (e != Error::OK) return e;  // the staging file is gone already
  // The backup is replaced only once the new text is safely staged, so a failed write leaves
  // both files as they were; the document itself is replaced last, by one rename.
  if (keep_previous && engine::file_exists(path)) e = engine::keep_copy(path, backup_path_of(key));
  if (e == Error::OK) e = engine::rename_file(staging, path);
  if (e != Error::OK) engine::remove_file(staging);
  return e;
}

Error DocumentStore::remove(std::string_view key) {
  if (!valid_key(key)) return Error::ERR_INVALID_PARAMETER;
  const std::string backup = backup_path_of(key);
  if (engine::file_exists(backup)) {
    if (Error e = engine::remove_file(backup); e != Error::OK) return e;
    if (!engine::file_exists(path_of(key))) return Error::OK;
  }
  const std::string path = path_of(key);
  if (!engine::file_exists(path)) return Error::ERR_FILE_NOT_FOUND;
  return engine::remove_file(path);
}

Error DocumentStore::_quarantine_name(std::string_view key, std::string& out) const {
  const std::string base = path_of(key) + ".invalid-" + std::to_string(engine::unix_time());
  out = base;
  for (int n = 1; name_taken(out); ++n) {
    if (n > MAX_QUARANTINE_SUFFIX) return Error::ERR_ALREADY_EXISTS;
    out = base + "-" + std::to_string(n);
  }
  return Error::OK;
}

Error DocumentStore::quarantine(std::string_view key, bool previous) {
  if (!valid_key(key)) return Error::ERR_INVALID_PARAMETER;
  const std::string path = previous ? backup_path_of(key) : path_of(key);
  if (!engine::file_exists(path)) return Error::ERR_FILE_NOT_FOUND;
  std::string aside;
  if (Error e = _quarantine_name(key, aside); e != Error::OK) return e;
  return engine::rename_file(path, aside);
}

Error DocumentStore::restore_previous(std::string_view key) {
  if (!valid_key(key)) return Error::ERR_INVALID_PARAMETER;
  const std::string path = path_of(key);
  if (engine::file_exists(path)) {
    std::string aside;
    if (Error e = _quarantine_name(key, aside); e != Error::OK) return e;
    if (Error e = engine::copy_file(path, aside); e != Error::OK) return e;
  } else if (occupied_by_other(path) && engine::file_exists(backup_path_of(key))) {
    // A folder cannot be copied aside; it is moved aside whole, with whatever it holds, and
    // only when there is a backup to take its place.
    std::string aside;
    if (Error e = _quarantine_name(key, aside); e != Error::OK) return e;
    if (Error e = engine::rename_file(path, aside); e != Error::OK) return e;
  }
  // copy_file stages "<key>.json.<pid>-<usec>.tmp" and renames it into place, removing the
  // staging file itself when that fails.
  return engine::copy_file(backup_path_of(key), path);
}

}  // namespace framework
