// cli_output.h: what the programs write, every write checked.
//
// An output the command line names is a file, or standard output when the name is "-". Every write
// and the close are checked, so that a full disk, a closed pipe or /dev/full makes the run fail
// (exit status 1) with one line saying what could not be written, instead of leaving a short file
// behind a status of 0. What a program prints on standard output by itself (a table, --help) is
// checked once at its end by FinishStandardOutput, which also catches a write the program never
// looked at.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace hs::frontend {

class OutputFile {
 public:
  // `what` names the output in messages: "the trace".
  explicit OutputFile(const char* what) : what_(what) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { (void)Close(); }

  // Opens the named file ("-": standard output; none: nothing is written). False, with the message
  // in `error`, when the file cannot be made.
  bool Open(const std::optional<std::string>& name, std::string& error);
  [[nodiscard]] bool IsOpen() const noexcept { return file_ != nullptr; }
  [[nodiscard]] bool IsStandardOutput() const noexcept { return file_ == stdout; }
  void Write(std::string_view text);
  void WriteLine(std::string_view line);
  // Flushes and closes (standard output is flushed and left open); gives "" or the one line that
  // says what went wrong with any write so far. A problem on standard output is told here only:
  // FinishStandardOutput does not tell it again.
  [[nodiscard]] std::string Close();

 private:
  const char* what_;
  std::string name_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
  std::string problem_;
};

// Writes a whole output in one go: Open, Write, Close. Gives "" or the problem.
[[nodiscard]] std::string WriteOutput(const char* what, const std::string& name, std::string_view text);

// Standard output's name in messages: "standard output" for "-", else the name quoted.
[[nodiscard]] std::string OutputName(const std::string& name);

// At a program's end: flushes standard output and, when any write to it failed, says so in one line
// ("<program>: cannot write to standard output (...)") and gives status 1 (bad input keeps its 2).
// Otherwise gives `status`.
[[nodiscard]] int FinishStandardOutput(int status, const char* program);

}  // namespace hs::frontend
