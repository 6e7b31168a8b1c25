// program_run.h: the command-line tests' way of running the real `hoopsiege` (HS_PROGRAM) in a
// folder of their own, with its standard input and output where a case wants them.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/drills/child_process.h"

namespace hs::test {

struct ProgramRun {
  std::filesystem::path dir;          // the working folder; run.out and run.err are kept there
  std::vector<std::string> args;      // after the program's name
  std::string in = "/dev/null";       // standard input
  std::string out = "";               // standard output ("": dir/run.out)
  std::vector<std::string> env = {};  // added to the environment, NAME=VALUE
  bool ownGroup = false;              // in a process group of its own, as a terminal's job is
};

// Starts the program; gives its process id, or -1.
inline pid_t StartProgram(const ProgramRun& r) {
  const std::filesystem::path outFile = r.dir / "run.out", errFile = r.dir / "run.err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, r.dir.c_str());
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, r.in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, r.out.empty() ? outFile.c_str() : r.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (r.ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  std::vector<std::string> argv = {HS_PROGRAM};
  argv.insert(argv.end(), r.args.begin(), r.args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> environment = r.env;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> cenv;
  for (std::string& e : environment) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, HS_PROGRAM, &files, &attributes, cargs.data(), cenv.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

struct ProgramEnd {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

inline ProgramEnd WaitForProgram(const ProgramRun& r, pid_t pid) {
  ProgramEnd end;
  if (pid > 0) end.status = drill::Wait(pid);
  if (r.out.empty()) end.out = drill::ReadText(r.dir / "run.out");
  end.err = drill::ReadText(r.dir / "run.err");
  return end;
}

inline ProgramEnd RunProgram(const ProgramRun& r) { return WaitForProgram(r, StartProgram(r)); }

}  // namespace hs::test
