// One table of bad saves and unwritable places, each played through the real `hoopsiege sim`: one
// message, the bad file kept (moved aside whole, bytes, kind and mode), the old good save untouched
// where there was one, and the game playing on (the level scene reached and play started). Where the
// run's own changes could never be written, the end of the run says so in a second line and the
// exit status is 1: the player must not be told by silence that their progress was kept. A folder
// named with --save-dir that the program may not write into at all (read-only, no write permission)
// is bad input instead: one line naming it, exit status 2, and nothing run or changed.
//
// Some places need powers a test may not have: mounting a tiny or read-only tmpfs, marking a file
// immutable, or (as root) giving up the power to read and write any file. Each such row tries first
// and is skipped, with the reason printed, when its place cannot be made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/drills/child_process.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using drill::ReadText;
using drill::WriteText;
using nlohmann::json;

// A player on the third level with 40 coins.
const std::string kGoodSave = R"({"version":1,"ints":{"level":2,"FirstAttemp":1},"floats":{"Money":40}})";

// The menu, then Start once the boot scene has handed over and the button shows.
const std::string kPlayScript =
    "{\"at\": 6, \"do\": \"click\", \"button\": \"StartButton\"}\n"
    "{\"at\": 6.5, \"do\": \"click\", \"button\": \"StartButton\"}\n";

// As root: gives up the powers to read and write any file whatever its mode, for this process and,
// through the bounding set, for the program it runs next.
bool DropFilePowers() {
  if (::geteuid() != 0) return true;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  }
  return true;
}

// Whether a program without those powers is refused a file of mode 000 (root otherwise reads it).
std::string WhyPowersCannotBeDropped(const fs::path& dir) {
  const fs::path probe = dir / "probe";
  WriteText(probe, "x");
  ::chmod(probe.c_str(), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!DropFilePowers()) ::_exit(2);
    ::execl("/bin/cat", "cat", probe.c_str(), static_cast<char*>(nullptr));
    ::_exit(3);
  }
  const int status = drill::Wait(pid);
  fs::remove(probe);
  if (status == 2) return "this process may not drop CAP_DAC_OVERRIDE from its bounding set";
  if (status == 0) return "files of mode 000 stay readable here even without CAP_DAC_OVERRIDE";
  return "";
}

struct Outcome {
  int status = -1;
  json dump;
  std::vector<std::string> lines;  // standard error
};

// Plays 9 seconds on `dir` (as root without its file powers when `weak`).
Outcome Play(const fs::path& dir, const fs::path& work, bool weak) {
  const fs::path script = work / "play.jsonl", out = work / "run.out", err = work / "run.err";
  WriteText(script, kPlayScript);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (weak && !DropFilePowers()) ::_exit(120);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(o, STDOUT_FILENO);
    ::dup2(e, STDERR_FILENO);
    ::execl(HS_PROGRAM, HS_PROGRAM, "sim", "--save-dir", dir.c_str(), "--script", script.c_str(), "--seconds", "9",
            "--dump", "-", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome r;
  r.status = drill::Wait(pid);
  r.dump = json::parse(ReadText(out), nullptr, false);
  std::string text = ReadText(err);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    r.lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return r;
}

// What a directory entry is, without following a symlink: kind, mode, bytes or target, contents.
std::string Snapshot(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "absent";
  std::string s = "mode " + std::to_string(info.st_mode) + ";";
  if (S_ISLNK(info.st_mode)) return s + "link to " + fs::read_symlink(path).string();
  if (S_ISDIR(info.st_mode)) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) s += n + "=" + Snapshot(path / n) + ";";
    return s;
  }
  if (S_ISREG(info.st_mode)) return s + std::to_string(info.st_size) + " bytes:" + ReadText(path);
  return s;
}

// The places the table makes, and what undoes them.
class Places {
 public:
  explicit Places(fs::path dir) : dir_(std::move(dir)) {}
  Places(const Places&) = delete;
  Places& operator=(const Places&) = delete;
  ~Places() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  }
  [[nodiscard]] const fs::path& dir() const { return dir_; }
  [[nodiscard]] fs::path save() const { return dir_ / "save.json"; }

  // A tmpfs of `kib` KiB over the save directory; gives why not, or "".
  std::string MountTmpfs(int kib) {
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      return std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
    }
    undo_.push_back([d = dir_] { ::umount2(d.c_str(), MNT_DETACH); });
    return "";
  }
  std::string RemountReadOnly() {
    if (::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return std::string("cannot remount it read-only (") + std::strerror(errno) + ")";
    }
    return "";
  }
  // Fills the file system holding the save directory.
  void Fill() {
    const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  std::string MakeImmutable(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
      if (fd >= 0) ::close(fd);
      return std::string("this file system has no file flags (") + std::strerror(errno) + ")";
    }
    const int set = flags | FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &set) != 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      return "cannot mark a file immutable here (" + why + ")";
    }
    ::close(fd);
    undo_.push_back([file, flags] {
      const int again = ::open(file.c_str(), O_RDONLY);
      ::ioctl(again, FS_IOC_SETFLAGS, &flags);
      ::close(again);
    });
    return "";
  }
  void OnUndo(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

 private:
  fs::path dir_;
  std::vector<std::function<void()>> undo_;
};

enum class Expect {
  KeptAside,    // the save is bad: moved aside whole, and play starts from defaults
  Untouched,    // the save is good but is not written: it stays as it was, and play uses it
  LostAtClose,  // as Untouched, but the writes were tried and failed, so the run's changes are lost
  Saved,        // the save is good and saved as always: the fault is beside it in the folder
  Refused,      // a --save-dir the program may not write into is bad input: nothing runs, nothing changes
};

struct Row {
  const char* name;
  Expect expect;
  // Makes the place, the save directory already made and empty; gives a reason to skip, or "".
  std::function<std::string(Places&)> make;
  std::vector<const char*> message;  // parts of the one line
  bool weak = false;                 // played without root's file powers
  const char* from = "save store: ";  // who says the line
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A row whose save.json is `bytes`.
std::function<std::string(Places&)> SaveOf(std::string bytes) {
  return [bytes = std::move(bytes)](Places& p) {
    WriteText(p.save(), bytes);
    return std::string();
  };
}

class BadSaveTable : public ::testing::TestWithParam<Row> {};

TEST_P(BadSaveTable, OneMessageNothingLostAndPlayGoesOn) {
  const Row& row = GetParam();
  test::TempDir tmp;
  const fs::path dir = tmp.path() / "saves";
  fs::create_directories(dir);
  Places places(dir);
  if (row.weak) {
    if (std::string why = WhyPowersCannotBeDropped(tmp.path()); !why.empty()) GTEST_SKIP() << why;
  }
  if (std::string why = row.make(places); !why.empty()) GTEST_SKIP() << why;
  const std::string before = Snapshot(places.save());

  const Outcome run = Play(dir, tmp.path(), row.weak);

  if (row.expect == Expect::Refused) {
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.lines[0].rfind(std::string(row.from) + "--save-dir: cannot use '" + dir.string() + "'", 0), 0u)
        << run.lines[0];
    for (const char* part : row.message) EXPECT_NE(run.lines[0].find(part), std::string::npos) << run.lines[0];
    EXPECT_FALSE(run.dump.is_object()) << "nothing was run";
    EXPECT_EQ(Snapshot(places.save()), before) << "the good save is untouched";
    return;
  }
  const bool lost = row.expect == Expect::LostAtClose;
  EXPECT_EQ(run.status, lost ? 1 : 0);
  // One line in all (and the one at the end for a loss). Where the folder itself cannot be written
  // (full, unwritable) the analytics log beside the save meets the same fault, and the store's line
  // is the one told.
  ASSERT_EQ(run.lines.size(), lost ? 2u : 1u) << ::testing::PrintToString(run.lines);
  if (lost) {
    EXPECT_EQ(run.lines[1].rfind("save store: could not save " + places.save().string() + " before closing it", 0), 0u)
        << run.lines[1];
    EXPECT_NE(run.lines[1].find("the changes since the last good save are lost"), std::string::npos) << run.lines[1];
  }
  const std::string& line = run.lines[0];
  EXPECT_EQ(line.rfind(row.from, 0), 0u) << line;
  EXPECT_LT(line.size(), 400u) << line;
  for (const char* part : row.message) EXPECT_NE(line.find(part), std::string::npos) << line;
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump.value("scene", ""), "Level");
  EXPECT_EQ(run.dump.value("gameState", ""), "PLAY") << "play starts from the menu as always";
  if (row.expect == Expect::KeptAside) {
    const fs::path kept = dir / "save.json.corrupt-1";
    EXPECT_NE(line.find("kept it as " + kept.string()), std::string::npos) << line;
    EXPECT_EQ(Snapshot(kept), before) << "the bad file is kept whole";
    EXPECT_EQ(run.dump.value("level", -1), 0) << "started from defaults";
    EXPECT_NE(ReadText(places.save()).find("\"version\": 1"), std::string::npos) << "and saved anew";
  } else if (row.expect == Expect::Saved) {
    EXPECT_EQ(run.dump.value("level", -1), 2) << "the save was loaded";
    EXPECT_NE(ReadText(places.save()).find("\"version\": 1"), std::string::npos) << "and saved as always";
  } else {
    EXPECT_EQ(Snapshot(places.save()), before) << "the good save is untouched";
    EXPECT_EQ(run.dump.value("level", -1), 2) << "and was loaded";
    EXPECT_EQ(run.dump.value("coins", -1.0), 40.0);
  }
}

const std::string kDeep = "{\"version\":" + std::string(100000, '[') + std::string(100000, ']') + "}";

INSTANTIATE_TEST_SUITE_P(
    Store, BadSaveTable,
    ::testing::Values(
        Row{"truncated", Expect::KeptAside, SaveOf(kGoodSave.substr(0, 30)), {"is unreadable (not valid JSON"}},
        Row{"garbage", Expect::KeptAside, SaveOf(std::string("PK\x03\x04\xff\xfe garbage \x01\x80", 18)),
            {"is unreadable (not valid JSON"}},
        Row{"empty", Expect::KeptAside, SaveOf(""), {"is unreadable (the file is empty)"}},
        Row{"nulBytes", Expect::KeptAside, SaveOf(std::string(4096, '\0')), {"is unreadable (not valid JSON"}},
        Row{"nulInsideASave", Expect::KeptAside, SaveOf(kGoodSave.substr(0, 20) + std::string(3, '\0') + kGoodSave.substr(20)),
            {"is unreadable (not valid JSON"}},
        Row{"huge", Expect::KeptAside, SaveOf(std::string((16u << 20) + 1, ' ')),
            {"is unreadable (it is larger than 16777216 bytes)"}},
        Row{"deepNesting", Expect::KeptAside, SaveOf(kDeep), {"nested deeper than 8 levels"}},
        Row{"wrongTypes", Expect::KeptAside, SaveOf(R"({"version":1,"ints":{"level":"two"}})"),
            {"ints entry \"level\" is not a whole number"}},
        Row{"floatsAsList", Expect::KeptAside, SaveOf(R"({"version":1,"floats":[40]})"), {"\"floats\" is not an object"}},
        Row{"intOutOfRange", Expect::KeptAside, SaveOf(R"({"version":1,"ints":{"level":2147483648}})"),
            {"out of range for an int"}},
        Row{"floatOutOfRange", Expect::KeptAside, SaveOf(R"({"version":1,"floats":{"Money":1e39}})"),
            {"out of range for a float"}},
        Row{"folderInItsPlace", Expect::KeptAside,
            [](Places& p) {
              fs::create_directory(p.save());
              WriteText(p.save() / "inside", "x");
              return std::string();
            },
            {"it is not a regular file"}},
        Row{"fifoInItsPlace", Expect::KeptAside,
            [](Places& p) {
              return ::mkfifo(p.save().c_str(), 0644) == 0 ? std::string() : std::string("cannot make a FIFO here");
            },
            {"it is not a regular file"}},
        Row{"symlinkToDevZero", Expect::KeptAside,
            [](Places& p) {
              fs::create_symlink("/dev/zero", p.save());
              return std::string();
            },
            {"it is not a regular file"}},
        Row{"unreadable", Expect::KeptAside,
            [](Places& p) {
              WriteText(p.save(), kGoodSave);
              ::chmod(p.save().c_str(), 0);
              return std::string();
            },
            {"Permission denied while opening"}, /*weak=*/true},
        Row{"fullDisk", Expect::LostAtClose,
            [](Places& p) {
              if (std::string why = p.MountTmpfs(256); !why.empty()) return why;
              WriteText(p.save(), kGoodSave);
              WriteText(p.dir() / "save.lock", "");
              p.Fill();
              return std::string();
            },
            {"could not save", "No space left on device", "the last good save is untouched"}},
        // A save.lock pointing out of the folder is not followed: the game plays on without saving.
        Row{"lockIsALinkOut", Expect::Untouched,
            [](Places& p) {
              WriteText(p.save(), kGoodSave);
              fs::create_symlink(p.dir().parent_path() / "made-by-the-game", p.dir() / "save.lock");
              p.OnUndo([outside = p.dir().parent_path() / "made-by-the-game"] {
                EXPECT_FALSE(fs::exists(outside)) << "the game made a file outside its save folder";
              });
              return std::string();
            },
            {"save.lock is a symbolic link, not a regular file", "plays on without saving"}},
        // A folder named with --save-dir that cannot be written is refused before the game starts.
        Row{"readOnlyFileSystem", Expect::Refused,
            [](Places& p) {
              if (std::string why = p.MountTmpfs(256); !why.empty()) return why;
              WriteText(p.save(), kGoodSave);
              return p.RemountReadOnly();
            },
            {"as the save folder (Read-only file system)"}, /*weak=*/false, "hoopsiege sim: "},
        Row{"immutableFile", Expect::LostAtClose,
            [](Places& p) {
              WriteText(p.save(), kGoodSave);
              return p.MakeImmutable(p.save());
            },
            {"could not save", "Operation not permitted"}},
        Row{"unwritableFolder", Expect::Refused,
            [](Places& p) {
              WriteText(p.save(), kGoodSave);
              WriteText(p.dir() / "save.lock", "");
              ::chmod(p.dir().c_str(), 0555);
              p.OnUndo([d = p.dir()] { ::chmod(d.c_str(), 0755); });
              return std::string();
            },
            {"as the save folder (Permission denied)"}, /*weak=*/true, "hoopsiege sim: "},
        // The save's folder is fine, but the analytics log's file cannot be opened: its own line.
        Row{"analyticsLogIsAFolder", Expect::Saved,
            [](Places& p) {
              WriteText(p.save(), kGoodSave);
              fs::create_directory(p.dir() / "analytics.jsonl");
              return std::string();
            },
            {"cannot open", "analytics.jsonl (Is a directory)"}, /*weak=*/false, "analytics: "}),
    [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hs
