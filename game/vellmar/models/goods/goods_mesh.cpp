// Goods: the package mesh of each item, built once per item with the mesh kit.
#include <map>
#include <string>

#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/models/goods/package_mesh.hpp"

namespace vellmar {

const Mesh& Goods::mesh(std::string_view item, int) {
  static std::map<std::string, Mesh, std::less<>> cache;
  static int built_for = -1;
  if (built_for != revision()) {  // the tables were filled again: tints may differ
    cache.clear();
    built_for = revision();
  }
  auto it = cache.find(item);
  if (it != cache.end()) return it->second;
  auto kind = PACKAGE.find(item);
  auto tint = TINT.find(item);
  const glm::vec4 fallback = color_hex(DEFAULT_PACKAGE_TINT);
  Mesh mesh = package_mesh(kind == PACKAGE.end() ? "crate" : kind->second,
                           tint == TINT.end() ? fallback : color_hex(tint->second, fallback));
  return cache.emplace(std::string(item), std::move(mesh)).first->second;
}

}  // namespace vellmar
