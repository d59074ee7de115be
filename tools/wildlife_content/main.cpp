// wildlife_content <build content folder>: writes the wild animals' model files.
#include <cstdio>
#include <string>

#include "tools/wildlife_content/wildlife.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wildlife_content <build content>\n");
    return 2;
  }
  std::string error;
  if (!wildlife_content::write_animals(argv[1], &error)) {
    std::fprintf(stderr, "wildlife_content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
