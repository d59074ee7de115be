// The title screen driven like a player would: its slots, templates, deletion and bad names.
#include <gtest/gtest.h>

#include "game/vellmar/scene/title/title_names.hpp"

namespace vellmar {
namespace {

TEST(TitleNames, ControlCharactersGoAndLongNamesAreCut) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"%s%n", "%s%n"},
      {"Ann\n\t\x01"
       "a",
       "Anna"},
      {std::string(300, 'x'), std::string(24, 'x') + "…"},
      {"阿\xC2\x85福", "阿福"},
      {"bad\xFF"
       "end",
       "bad?end"},
  };
  for (const Case& c : cases) EXPECT_EQ(plain_name(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vellmar
