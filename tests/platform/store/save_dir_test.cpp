// Where the save store lives: the command line, then three environment variables, in that order.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/store/save_dir.h"

namespace hs {
namespace {

// Runs ResolveSaveDir over a table of command-line values and environments and compares the path
// it returns with the expected one. Each row brings its own map, which a lambda turns into the
// environment lookup, so a row's result does not depend on variables set in the shell that runs
// the tests.
struct DirCase {
  const char* what;
  std::optional<std::string> cli;
  std::map<std::string, std::string> env;
  std::string expected;
};

TEST(ResolveSaveDir, FirstNamedPlaceWins) {
  // With all three variables set, a row using this map shows which source outranks the others.
  const std::map<std::string, std::string> all = {
      {"HOOPSIEGE_SAVE_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
  const DirCase cases[] = {
      {"the command line beats everything", "/cli", all, "/cli"},
      {"then HOOPSIEGE_SAVE_DIR", std::nullopt, all, "/env"},
      {"then XDG_DATA_HOME", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/hoopsiege"},
      {"then HOME", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/hoopsiege"},
      {"an empty command-line value counts as unset", "", all, "/env"},
      {"an empty variable counts as unset", std::nullopt,
       {{"HOOPSIEGE_SAVE_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/hoopsiege"},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt,
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}}, "/home/p/.local/share/hoopsiege"},
      {"a relative command-line value is kept as given", "saves", all, "saves"},
      {"nothing is expanded", std::nullopt, {{"HOOPSIEGE_SAVE_DIR", "~/$USER/saves"}}, "~/$USER/saves"},
      {"nothing named at all", std::nullopt, {}, ""},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing name gives nullopt and a name mapped to "" gives an empty string, so unset and
    // empty reach ResolveSaveDir as different inputs.
    const EnvLookup env = [&c](const char* name) -> std::optional<std::string> {
      const auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(ResolveSaveDir(c.cli, env), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace hs
