// Command-line parsing: accepted forms, rejected values with their messages, pass-through.
#include "engine/platform/launch_options.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// parse_launch_options turns an argument list into a LaunchOptions, or returns false with a
// message and leaves the struct untouched. Values may follow an option as the next argument or
// after "=". Arguments that start with "--" but are not engine options are collected for the
// program, which can query such a list through the start argument functions. That list outlives a
// single call, so the test that sets it also empties it.
TEST(LaunchOptions, AcceptsEveryOptionInBothForms) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(parse_launch_options(
      {"--offscreen", "--frames", "3", "--screenshot=out/a.png", "--user-data", "/tmp/u",
       "--input-script", "s.txt", "--lang=en", "--window", "640x360", "--welcome-entered", "--x=1"},
      o, error))
      << error;
  EXPECT_EQ(o.backend, Backend::OFFSCREEN);
  EXPECT_EQ(o.frames, 3);
  EXPECT_EQ(o.screenshot, "out/a.png");
  EXPECT_EQ(o.user_data, "/tmp/u");
  EXPECT_EQ(o.input_script, "s.txt");
  EXPECT_EQ(o.lang, "en");
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_TRUE(o.window_given);
  // Passed-through arguments keep their order and their full text, so "--x=1" is not split at the
  // "=".
  EXPECT_EQ(o.start_arguments, (std::vector<std::string>{"--welcome-entered", "--x=1"}));

  LaunchOptions defaults;
  ASSERT_TRUE(parse_launch_options({}, defaults, error));
  EXPECT_EQ(defaults.backend, Backend::SDL);
  EXPECT_EQ(defaults.frames, 0);
  EXPECT_EQ(defaults.width, 1280);
  EXPECT_EQ(defaults.height, 720);
  ASSERT_TRUE(parse_launch_options({"--headless", "--lang", "zh_CN"}, defaults, error));
  EXPECT_EQ(defaults.backend, Backend::HEADLESS);
}

TEST(LaunchOptions, RejectsBadValuesNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // Numbers must be whole and in range: "3x" has trailing text, and 99999999999 does not fit a
  // 32-bit int. Some rows are legal options that fail only in combination, such as a screenshot
  // with --headless.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-2"}, "--frames"},
      {{"--frames", "3x"}, "--frames"},
      {{"--frames", "99999999999"}, "--frames"},
      {{"--lang", "fr"}, "--lang wants zh_CN or en"},
      {{"--lang="}, "--lang"},
      {{"--window", "800"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--window", "800x-1"}, "--window"},
      {{"--window", "x600"}, "--window"},
      {{"--user-data", ""}, "--user-data needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--offscreen", "--headless"}, "exclude each other"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a renderer"},
      {{"--offscreen=1"}, "--offscreen takes no value"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"-f"}, "unexpected argument"},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    // 77 is neither the default nor a value in the table, so finding it afterwards shows the
    // failed parse did not write to this field.
    o.frames = 77;
    std::string error;
    EXPECT_FALSE(parse_launch_options(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    EXPECT_EQ(o.frames, 77) << "a failed parse leaves the options alone";
  }
}

TEST(LaunchOptions, StartArgumentsAreReadable) {
  set_start_arguments({"--welcome-entered"});
  EXPECT_TRUE(has_start_argument("--welcome-entered"));
  EXPECT_FALSE(has_start_argument("--other"));
  // Setting a list replaces the previous one entirely, so an empty list clears it.
  set_start_arguments({});
  EXPECT_TRUE(start_arguments().empty());
}

}  // namespace
}  // namespace engine
