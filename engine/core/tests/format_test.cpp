// The formatter never crashes or reads past its arguments, whatever the template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"

using engine::FormatArg;

TEST(Format, Conversions) {
  struct Case {
    const char* tmpl;
    std::vector<FormatArg> args;
    const char* expect;
  };
  const Case cases[] = {
      {"%s 建成", {"民居"}, "民居 建成"},
      {"%d/%d", {3, 5}, "3/5"},
      {"%02d:%02d", {7, 5}, "07:05"},
      {"%.1f", {2.25}, "2.2"},
      {"%.1f", {3}, "3.0"},
      {"%d", {4.9}, "4"},
      {"%s", {5.0}, "5"},
      {"%s", {0.5}, "0.5"},
      {"%d%%", {50}, "50%"},
      {"%5s|%-4s|", {"ab", "c"}, "   ab|c   |"},
      {"%.2s", {"村庄田野"}, "村庄"},
      {"%x", {255}, "ff"},
      {"%c", {20320}, "你"},
      {"%d", {"十"}, "十"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::format(c.tmpl, c.args), c.expect) << c.tmpl;
}

TEST(Format, UntrustedTemplatesAndArguments) {
  struct Case {
    const char* tmpl;
    std::vector<FormatArg> args;
    const char* expect;
  };
  const Case cases[] = {
      {"%s and %s", {"one"}, "one and %s"},       // too few arguments
      {"%d", {}, "%d"},                           // none at all
      {"x", {1, 2, 3}, "x"},                      // too many are ignored
      {"%n%p%q", {1}, "%n%p%q"},                  // unknown conversions kept as written
      {"100%", {1}, "100%"},                      // lone percent at the end
      {"%*d", {3, 4}, "%*d"},                     // star widths are not taken from arguments
      {"%99999999999d", {1}, "                                                               1"},
      {"%.99999f", {1.0}, "1.0000000000000000000000000000000000000000000000000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::format(c.tmpl, c.args), c.expect) << c.tmpl;
  EXPECT_NO_THROW(engine::format("%s%d%f%c%x%e%g", {}));
}

TEST(Format, ArgumentsFromValues) {
  auto args = engine::Value::parse(R"(["木料", 3, 2.5, [1], true])");
  EXPECT_EQ(engine::format_values("%s×%d %.1f %s %s", args), "木料×3 2.5 [1] true");
  EXPECT_EQ(engine::format_values("%s", engine::Value("not a list")), "%s");
}
