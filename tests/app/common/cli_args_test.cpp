// The command-line reader the three programs share: one table of words and what they read as (the
// options with their values, the operands, or the one message naming the bad word); then the
// checked outputs and the --save-dir check, on places made for the test.
#include "app/common/cli_args.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/common/cli_output.h"
#include "app/common/save_dir_check.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::frontend {
namespace {

constexpr OptionSpec kTable[] = {{"--help", false}, {"--quiet", false}, {"--seed", true}, {"--trace", true}};

// What a command line read as, in one line: "--seed=7 --quiet= | op1 op2", or the error.
std::string Describe(const std::vector<std::string>& args) {
  auto read = ReadCommandLine(args, kTable);
  if (auto* err = std::get_if<ArgError>(&read)) return "error: " + err->message;
  const ReadArgs& r = std::get<ReadArgs>(read);
  std::string out;
  for (const ReadOption& o : r.options) out += std::string(o.name) + "=" + o.value + " ";
  out += "|";
  for (const std::string& w : r.operands) out += " " + w;
  return out;
}

TEST(ReadCommandLine, ReadsEachFormOfAWord) {
  struct Case {
    std::vector<std::string> args;
    const char* read;
  };
  const Case cases[] = {
      {{}, "|"},
      {{"--seed", "7", "--quiet"}, "--seed=7 --quiet= |"},
      {{"--seed=7"}, "--seed=7 |"},
      {{"--seed="}, "--seed= |"},                          // an empty value, for the option to judge
      {{"--seed=a=b"}, "--seed=a=b |"},                    // the first '=' splits
      {{"--trace", "-"}, "--trace=- |"},                   // "-" is a value like any other
      {{"--trace", "--"}, "--trace=-- |"},                 // so is "--" after an option that needs one
      {{"--trace", "--quiet"}, "--trace=--quiet |"},
      {{"--seed", "1", "--seed", "2"}, "--seed=1 --seed=2 |"},  // a repeat is kept in order
      {{"-h"}, "--help= |"},                               // the short form reads as --help
      {{"--"}, "|"},                                       // ends the options, and is no operand
      {{"--quiet", "--", "--seed", "-h"}, "--quiet= | --seed -h"},
      {{"demo", "--quiet"}, "--quiet= | demo"},
      {{"-"}, "| -"},                                      // "-" alone is an operand
      {{"--quiet", "--", "--"}, "--quiet= | --"},
      {{"--nosuch"}, "error: unknown option '--nosuch' (try --help)"},
      {{"--nosuch=1"}, "error: unknown option '--nosuch' (try --help)"},
      {{"-x"}, "error: unknown option '-x' (try --help)"},
      {{"-h=1"}, "error: unknown option '-h=1' (try --help)"},
      {{"--seed"}, "error: option --seed needs a value"},
      {{"--quiet", "--seed"}, "error: option --seed needs a value"},
      {{"--quiet=1"}, "error: option --quiet takes no value (given '--quiet=1')"},
      {{"--quiet="}, "error: option --quiet takes no value (given '--quiet=')"},
      {{"---seed", "1"}, "error: unknown option '---seed' (try --help)"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += "[" + a + "]";
    SCOPED_TRACE(line);
    EXPECT_EQ(Describe(c.args), c.read);
  }
}

TEST(OutputFile, AWriteThatFailsIsToldOnceAtTheClose) {
  OutputFile out("the trace");
  std::string error;
  ASSERT_TRUE(out.Open(std::string("/dev/full"), error)) << error;
  out.WriteLine("one");
  out.WriteLine("two");
  EXPECT_EQ(out.Close(), "cannot write the trace to '/dev/full' (No space left on device)");

  test::TempDir tmp;
  EXPECT_FALSE(out.Open((tmp.path() / "no" / "such").string(), error));
  EXPECT_NE(error.find("cannot write the trace to '"), std::string::npos) << error;
  EXPECT_EQ(WriteOutput("the table", (tmp.path() / "t.csv").string(), "a,b\n"), "");
  EXPECT_EQ(OutputName("-"), "standard output");
}

TEST(CheckSaveDir, RefusesWhatCannotBeASaveFolderInOneLine) {
  test::TempDir tmp;
  const std::filesystem::path file = tmp.path() / "file";
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  struct Case {
    std::filesystem::path dir;
    SaveDirUse use;
    std::string problem;  // "" when usable
  };
  const Case cases[] = {
      {tmp.path() / "new" / "deeper", SaveDirUse::ReadWrite, ""},  // made
      {tmp.path(), SaveDirUse::ReadOnly, ""},
      {"/proc/x", SaveDirUse::ReadWrite, "(No such file or directory)"},
      {"/proc/x", SaveDirUse::ReadOnly, "(No such file or directory)"},
      {tmp.path() / "missing", SaveDirUse::ReadOnly, "(No such file or directory)"},
      {file, SaveDirUse::ReadWrite, "(it is not a folder)"},
      {file, SaveDirUse::ReadOnly, "(it is not a folder)"},
      {file / "below", SaveDirUse::ReadWrite, "(Not a directory)"},
      {"", SaveDirUse::ReadWrite, "--save-dir: the folder name is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string());
    const std::string got = CheckSaveDir(c.dir, c.use);
    if (c.problem.empty()) {
      EXPECT_EQ(got, "");
      EXPECT_TRUE(std::filesystem::is_directory(c.dir));
    } else {
      EXPECT_NE(got.find(c.problem), std::string::npos) << got;
      EXPECT_EQ(got.rfind("--save-dir: ", 0), 0u) << got;
      EXPECT_EQ(got.find('\n'), std::string::npos) << got;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "missing")) << "only a folder to write into is made";
}

}  // namespace
}  // namespace hs::frontend
