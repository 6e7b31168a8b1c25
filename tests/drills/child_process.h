// child_process.h: the drills' way of running `hoopsiege sim`: start it with its output going to
// files, wait for it or kill it, and read what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace hs::drill {

// Starts `argv` with standard input from /dev/null and its outputs in the given files ("" drops
// them). Gives the process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& outPath, const std::string& errPath) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.empty() ? "/dev/null" : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.empty() ? "/dev/null" : errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// The exit status, or 128 + the signal that ended it.
inline int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[8192];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
  }
  return bytes;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs to the end, its outputs kept in `work` under `tag`.
inline Finished RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& work,
                         const std::string& tag) {
  const std::filesystem::path out = work / (tag + ".out");
  const std::filesystem::path err = work / (tag + ".err");
  Finished f;
  const pid_t pid = Spawn(argv, out.string(), err.string());
  if (pid < 0) return f;
  f.status = Wait(pid);
  f.out = ReadText(out);
  f.err = ReadText(err);
  return f;
}

}  // namespace hs::drill
