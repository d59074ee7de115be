// Packaged content addressed by the game's resource paths ("game/vellmar/generated/data/x.json").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"

namespace engine {

// Content roots are searched in order: the build's generated content, then the source content/
// folder (both fixed when the program is built), then any root added at run time.
void add_resource_root(std::string root);
void set_resource_roots(std::vector<std::string> roots);
const std::vector<std::string>& resource_roots();

// The file behind a resource path, or an empty string when no root has it. Paths that climb out
// of a root ("..", absolute paths, back slashes) are refused and answer an empty string.
std::string resource_file(std::string_view path);
bool resource_exists(std::string_view path);
Error read_resource(std::string_view path, std::string& out);
// Reads and parses a JSON resource; `why` gets a message naming the path on failure.
Error read_resource_json(std::string_view path, Value& out, std::string* why = nullptr);
// Resource paths of the files in a resource folder, sorted, merged across roots.
std::vector<std::string> list_resources(std::string_view folder, std::string_view suffix = {});

}  // namespace engine
