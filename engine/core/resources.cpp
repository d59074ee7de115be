// Resource paths resolved against the content roots.
#include "engine/core/resources.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/files.hpp"
#include "engine/core/json.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Turns a resource path into a file by trying each content root in turn, and the first root that
// has the file wins. Existence checks, reads and JSON parsing go through resource_file and so
// share its path check; list_resources applies the same check but walks all the roots itself. The
// root list is one static without a lock, so it must not change while another thread looks up a
// path.
std::vector<std::string>& roots() {
  static std::vector<std::string> r = {VILLAGE_BUILD_CONTENT_DIR, VILLAGE_SOURCE_CONTENT_DIR};
  return r;
}

// Resource paths are relative, forward-slashed and never climb out of their root.
bool safe_path(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // Compares whole segments, so "a/../b" is refused while "a..b" passes. The last segment ends at
  // path.size(), which puts start one past the size and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

void add_resource_root(std::string root) { roots().push_back(std::move(root)); }
void set_resource_roots(std::vector<std::string> r) { roots() = std::move(r); }
const std::vector<std::string>& resource_roots() { return roots(); }

std::string resource_file(std::string_view path) {
  if (!safe_path(path)) return {};
  for (const auto& root : roots()) {
    std::string candidate = root + "/" + std::string(path);
    if (file_exists(candidate)) return candidate;
  }
  return {};
}

bool resource_exists(std::string_view path) { return !resource_file(path).empty(); }

Error read_resource(std::string_view path, std::string& out) {
  std::string file = resource_file(path);
  if (file.empty()) return Error::ERR_FILE_NOT_FOUND;
  return read_file(file, out);
}

Error read_resource_json(std::string_view path, Value& out, std::string* why) {
  std::string text;
  if (Error e = read_resource(path, text); e != Error::OK) {
    if (why) *why = std::string(path) + ": " + std::string(error_name(e));
    return e;
  }
  std::string reason;
  if (parse_json(text, out, &reason) != Error::OK) {
    if (why) *why = std::string(path) + ": " + reason;
    return Error::ERR_PARSE_ERROR;
  }
  return Error::OK;
}

std::vector<std::string> list_resources(std::string_view folder, std::string_view suffix) {
  // The set sorts the paths and folds a name present in several roots into one entry, which
  // resource_file later resolves to the earliest root.
  std::set<std::string> found;
  if (!safe_path(folder)) return {};
  for (const auto& root : roots()) {
    std::string dir = root + "/" + std::string(folder);
    for (const auto& name : list_dir(dir)) {
      // The length test must come first: for the name "a" and the suffix ".json", 1 - 5 would wrap
      // to a huge position and compare would throw.
      if (!suffix.empty() &&
          (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0))
        continue;
      found.insert(std::string(folder) + "/" + name);
    }
  }
  return {found.begin(), found.end()};
}

}  // namespace engine
