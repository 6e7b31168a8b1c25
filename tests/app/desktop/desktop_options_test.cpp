// The desktop program's command line: each option in both of its forms reaches its field, and each
// bad argument gives one message naming it.
#include "app/desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hs::desktop {
namespace {

TEST(DesktopOptions, ReadsEveryOptionInEitherForm) {
  auto r = ParseDesktopOptions({"--save-dir=/tmp/s", "--fullscreen", "--show-fps", "--size", "300x600",
                                "--render-scale=0.5", "--content", "c", "--seconds=2.5", "--script", "-",
                                "--screenshot=a.png", "--layout", "l.json", "--seed=9", "--bench", "--"});
  ASSERT_TRUE(std::holds_alternative<DesktopOptions>(r)) << std::get<DesktopOptionError>(r).message;
  const DesktopOptions& o = std::get<DesktopOptions>(r);
  EXPECT_EQ(o.saveDir, "/tmp/s");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.showFps);
  EXPECT_EQ(o.width, 300);
  EXPECT_EQ(o.height, 600);
  EXPECT_FLOAT_EQ(*o.renderScale, 0.5f);
  EXPECT_EQ(o.content, "c");
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.script, "-");  // standard input
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.layout, "l.json");
  EXPECT_EQ(o.seed, 9u);
  EXPECT_TRUE(o.bench);
  EXPECT_TRUE(std::get<DesktopOptions>(ParseDesktopOptions({"-h"})).help);
}

TEST(DesktopOptions, EachBadArgumentIsNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"demo"}, "unknown command 'demo' (the commands are sim and autoplay; try --help)"},
      {{"demo", "--help"}, "unknown command 'demo' (the commands are sim and autoplay; try --help)"},
      {{"--fullscreen", "sim"}, "the command 'sim' comes first: hoopsiege sim [options] (try --help)"},
      {{"--", "--fullscreen"}, "unknown command '--fullscreen' (the commands are sim and autoplay; try --help)"},
      {{"--speed", "2"}, "unknown option '--speed' (try --help)"},
      {{"--seconds"}, "option --seconds needs a value"},
      {{"--seconds="}, "option --seconds needs a value"},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value (given '--fullscreen=yes')"},
      {{"--size=10x10"}, "--size takes WIDTHxHEIGHT between 64 and 8192, not '10x10'"},
      {{"--seed", "-3"}, "--seed takes a whole number, not '-3'"},
      {{"--record", "-"}, "--record: give a file name (- would mix it with the lines the program prints on standard output)"},
      {{"--script", "s", "--screenshot", "-"},
       "--screenshot: give a file name (- would mix it with the lines the program prints on standard output)"},
      {{"--script", "s", "--layout=-"},
       "--layout: give a file name (- would mix it with the lines the program prints on standard output)"},
      {{"--watch"}, "--watch shows a scripted run; give it --script FILE"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    auto r = ParseDesktopOptions(c.args);
    ASSERT_TRUE(std::holds_alternative<DesktopOptionError>(r));
    EXPECT_EQ(std::get<DesktopOptionError>(r).message, c.message);
  }
}

}  // namespace
}  // namespace hs::desktop
