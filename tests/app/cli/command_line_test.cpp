// The command-line habits of `hoopsiege`, `hoopsiege sim` and `hoopsiege autoplay`, run as the
// real program: one table of command lines, each with where its standard input and output are, the
// exit status it must give, what standard error must say (in one line where something is wrong) and
// what standard output must hold. The forms of an option (--name=value, --), "-" for standard input
// and output, a full standard output (/dev/full), a --save-dir that cannot be used, and the exit
// status table the three share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/cli/program_run.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

std::string Substitute(std::string s, const fs::path& dir) {
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir.string());
  return s;
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // "{dir}" is the case's own folder, where the program runs
  int status;
  const char* err;                // a part of standard error; "" when it must be empty
  const char* out = "";           // a part of standard output
  const char* stdoutTo = "";      // where standard output goes ("": captured)
  const char* stdinFrom = "/dev/null";
  const char* absent = "";        // a file the run must not make, under {dir}
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char* const kBot[] = {"autoplay", "--policy", "attentive", "--runs", "1", "--levels", "1", "--quiet", "--jobs", "1"};
std::vector<std::string> Bot(std::initializer_list<std::string> more) {
  std::vector<std::string> args(std::begin(kBot), std::end(kBot));
  args.insert(args.end(), more);
  return args;
}

constexpr const char* kTable = "Exit status (the same for hoopsiege, sim and autoplay)";

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesItsStatusAndSaysWhatIsWrongInOneLine) {
  const Case& c = GetParam();
  test::TempDir tmp;
  const fs::path dir = tmp.path();
  drill::WriteText(dir / "file", "not a folder");
  drill::WriteText(dir / "tap.jsonl", "{\"at\": 1, \"do\": \"key\", \"key\": \"E\"}\n");
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(Substitute(a, dir));
  const test::ProgramEnd run = test::RunProgram({dir, args, Substitute(c.stdinFrom, dir), c.stdoutTo});

  EXPECT_EQ(run.status, c.status) << run.err;
  if (std::string(c.err).empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(Substitute(c.err, dir)), std::string::npos) << run.err;
    if (c.status != 0) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    }
  }
  EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out.substr(0, 2000);
  if (*c.absent) {
    EXPECT_FALSE(fs::exists(dir / c.absent)) << c.absent << " was made";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        // An option's value after an equals sign, and -- at the end of the options.
        Case{"simEqualsForm", {"sim", "--seconds=1", "--save-dir={dir}/save", "--dump=-"}, 0, "", "\"scene\":\"Level\""},
        Case{"simEndOfOptions", {"sim", "--seconds", "1", "--"}, 0, ""},
        Case{"simOperandAfterEnd", {"sim", "--", "--seconds"}, 2,
             "hoopsiege sim: unexpected argument '--seconds' (hoopsiege sim takes options only; try --help)"},
        Case{"autoplayEqualsForm", Bot({"--csv=-", "--"}), 0, "Level 1 Tutorial", "policy,level,name"},
        Case{"flagWithAValue", {"sim", "--help=yes"}, 2, "hoopsiege sim: option --help takes no value (given '--help=yes')"},
        // "-" is standard input or output wherever a file is named, and makes no file called "-".
        Case{"simScriptFromStdin", {"sim", "--script", "-", "--trace", "-", "--seconds", "2"}, 0, "", "\"do\":\"key\"",
             "", "{dir}/tap.jsonl"},
        // The table moves to standard error then, so that standard output holds only what was asked.
        Case{"autoplayCsvToStdout", Bot({"--csv", "-"}), 0, "1 runs in", "attentive,1,Level 1 Tutorial", "", "/dev/null",
             "-"},
        Case{"autoplayRunsToStdout", Bot({"--runs-json", "-"}), 0, "1 runs in", "\"policy\":\"attentive\"", "",
             "/dev/null", "-"},
        Case{"autoplayTraceToStdout", Bot({"--trace", "-"}), 0, "1 runs in", "\"ev\":\"scene\"", "", "/dev/null", "-"},
        Case{"autoplayTwoOnStdout", Bot({"--csv", "-", "--svg", "-"}), 2,
             "hoopsiege autoplay: --csv and --svg both write to standard output (-); give one of them a file"},
        // Every write is checked: a full standard output is a failed run.
        Case{"helpIntoFullStdout", {"--help"}, 1, "hoopsiege: cannot write to standard output (No space left on device)",
             "", "/dev/full"},
        Case{"versionIntoFullStdout", {"--version"}, 1, "hoopsiege: cannot write to standard output", "", "/dev/full"},
        Case{"simHelpIntoFullStdout", {"sim", "--help"}, 1, "hoopsiege sim: cannot write to standard output", "",
             "/dev/full"},
        Case{"simTraceIntoFullStdout", {"sim", "--seconds", "1", "--trace", "-"}, 1,
             "hoopsiege sim: cannot write the trace to standard output (No space left on device)", "", "/dev/full"},
        Case{"autoplayHelpIntoFullStdout", {"autoplay", "-h"}, 1, "hoopsiege autoplay: cannot write to standard output",
             "", "/dev/full"},
        Case{"autoplayTableIntoFullStdout", Bot({}), 1, "hoopsiege autoplay: cannot write to standard output", "",
             "/dev/full"},
        Case{"autoplayCsvIntoFullFile", Bot({"--csv", "/dev/full"}), 1,
             "hoopsiege autoplay: cannot write the CSV table to '/dev/full' (No space left on device)"},
        // A --save-dir that cannot be used is bad input, refused before anything runs.
        Case{"simSaveDirInProc", {"sim", "--seconds", "1", "--save-dir", "/proc/x"}, 2,
             "hoopsiege sim: --save-dir: cannot use '/proc/x' as the save folder (No such file or directory)"},
        Case{"simSaveDirIsAFile", {"sim", "--seconds", "1", "--save-dir", "{dir}/file", "--trace", "t.jsonl"}, 2,
             "hoopsiege sim: --save-dir: cannot use '{dir}/file' as the save folder (it is not a folder)", "", "",
             "/dev/null", "t.jsonl"},
        Case{"simSaveDirBelowAFile", {"sim", "--save-dir={dir}/file/save"}, 2,
             "as the save folder (Not a directory)"},
        Case{"autoplaySaveDirIsAFile", Bot({"--save-dir", "{dir}/file"}), 2,
             "hoopsiege autoplay: --save-dir: cannot use '{dir}/file' as the save folder (it is not a folder)"},
        Case{"autoplaySaveDirMissing", Bot({"--save-dir", "{dir}/none"}), 2,
             "as the save folder (No such file or directory)", "", "", "/dev/null", "none"},
        // No hidden commands: `demo` is gone, and --help never runs anything.
        Case{"demoIsNoCommand", {"demo", "--help"}, 2,
             "hoopsiege: unknown command 'demo' (the commands are sim and autoplay; try --help)"},
        // One exit status table, in each --help.
        Case{"helpHasTheTable", {"--help"}, 0, "", kTable},
        Case{"simHelpHasTheTable", {"sim", "-h"}, 0, "", kTable},
        Case{"autoplayHelpHasTheTable", {"autoplay", "--help"}, 0, "", kTable}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

#ifdef HS_HAVE_WINDOW
// The window's own options, refused before any window is opened (no display is needed).
INSTANTIATE_TEST_SUITE_P(
    Window, CommandLine,
    ::testing::Values(
        Case{"windowRecordToStdout", {"--record", "-"}, 2, "hoopsiege: --record: give a file name"},
        Case{"windowSaveDirInProc", {"--save-dir", "/proc/x", "--seconds", "1"}, 2,
             "hoopsiege: --save-dir: cannot use '/proc/x' as the save folder"},
        Case{"commandAfterOptions", {"--fullscreen", "sim"}, 2, "hoopsiege: the command 'sim' comes first"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
#endif

}  // namespace
}  // namespace hs
