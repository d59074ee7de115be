// Content pictures and interface shaders by resource path.
#include "engine/render/texture_library.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

namespace {
// Looks for a dot in the last part only, so "a.b/map" still gains the extension while "a/map.png"
// stays as it is.
std::string with_extension(std::string_view path, std::string_view ext) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string out(path);
  if (last.find('.') == std::string_view::npos) out += ext;
  return out;
}

void warn_once(std::set<std::string, std::less<>>& said, const std::string& what) {
  if (said.insert(what).second) log_warning(what);
}
// One set serves both libraries and is not emptied by TextureLibrary::clear(), so a message is
// logged once per process.
std::set<std::string, std::less<>>& warned() {
  static std::set<std::string, std::less<>> s;
  return s;
}
}  // namespace

// The key is the path as passed: "a/map" and "a/map.png" get separate entries and ids.
ImageTexture TextureLibrary::get(std::string_view path) {
  if (auto it = by_path_.find(path); it != by_path_.end()) return it->second;
  const std::string file = resource_file(with_extension(path, ".png"));
  Image image;
  if (file.empty() || load_png(file, image) != Error::OK || image.empty()) {
    warn_once(warned(), "RENDER picture \"" + std::string(path) + "\" is not packaged");
    // Remembers the failure, so later asks return id 0 without reading the file again, until
    // clear() or an add() under this name.
    by_path_.emplace(std::string(path), ImageTexture{});
    return {};
  }
  const ImageTexture info{next_++, image.width, image.height};
  entries_[info.id] = Entry{info, std::move(image), 0};
  by_path_.emplace(std::string(path), info);
  return info;
}

ImageTexture TextureLibrary::add(std::string_view name, Image image) {
  if (image.empty()) return {};
  auto it = by_path_.find(name);
  if (it != by_path_.end() && it->second.id != 0) {
    Entry& e = entries_[it->second.id];
    e.info.width = image.width, e.info.height = image.height;
    e.image = std::move(image);
    ++e.revision;
    // get() answers from by_path_, so its copy has to follow the new size.
    it->second = e.info;
    return e.info;
  }
  const ImageTexture info{next_++, image.width, image.height};
  entries_[info.id] = Entry{info, std::move(image), 0};
  // Assignment rather than emplace, which would leave the id 0 of an earlier failed get() in
  // place.
  by_path_[std::string(name)] = info;
  return info;
}

// The pointer aims into a map node: it survives later insertions, but clear() ends it and add()
// under the same name changes the image behind it.
const Image* TextureLibrary::pixels(TextureId id, int* revision) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return nullptr;
  if (revision) *revision = it->second.revision;
  return &it->second.image;
}

// next_ keeps counting, so an old id finds nothing instead of another picture.
void TextureLibrary::clear() {
  by_path_.clear();
  entries_.clear();
}

TextureLibrary& textures() {
  static TextureLibrary library;
  return library;
}

ShaderId UiShaderLibrary::get(std::string_view path) {
  if (auto it = by_path_.find(path); it != by_path_.end()) return it->second;
  std::string source;
  // An empty file counts as missing, so a nonzero id has source text behind it.
  if (read_resource(with_extension(path, ".frag"), source) != Error::OK || source.empty()) {
    warn_once(warned(), "RENDER shader \"" + std::string(path) + "\" is not packaged");
    by_path_.emplace(std::string(path), 0);
    return 0;
  }
  const ShaderId id = next_++;
  entries_[id] = {std::string(path), std::move(source)};
  by_path_.emplace(std::string(path), id);
  return id;
}

const std::string* UiShaderLibrary::source(ShaderId id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second.second;
}

const std::string* UiShaderLibrary::path(ShaderId id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second.first;
}

UiShaderLibrary& ui_shaders() {
  static UiShaderLibrary library;
  return library;
}

}  // namespace engine
