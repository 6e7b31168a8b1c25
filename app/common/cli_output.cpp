#include "app/common/cli_output.h"

#include <cerrno>
#include <cstring>

#include "app/common/exit_status.h"

namespace hs::frontend {

namespace {

int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

std::string OutputName(const std::string& name) { return name == "-" ? "standard output" : "'" + name + "'"; }

bool OutputFile::Open(const std::optional<std::string>& name, std::string& error) {
  if (!name) return true;
  name_ = *name;
  if (*name == "-") {
    file_ = stdout;
    return true;
  }
  file_ = std::fopen(name->c_str(), "wb");
  if (!file_) error = "cannot write " + std::string(what_) + " to '" + *name + "' (" + std::strerror(errno) + ")";
  return file_ != nullptr;
}

void OutputFile::Write(std::string_view text) {
  if (error_ != 0 || !file_) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) error_ = LastError();
}

void OutputFile::WriteLine(std::string_view line) {
  Write(line);
  Write("\n");
}

std::string OutputFile::Close() {
  if (!file_) return problem_;
  errno = 0;
  if (std::fflush(file_) != 0 && error_ == 0) error_ = LastError();
  if (file_ == stdout) {
    if (std::ferror(stdout) && error_ == 0) error_ = EIO;
    // Told here; the end of the program must not tell it again.
    if (error_ != 0) std::clearerr(stdout);
  } else if (std::fclose(file_) != 0 && error_ == 0) {
    error_ = LastError();
  }
  file_ = nullptr;
  if (error_ != 0)
    problem_ = "cannot write " + std::string(what_) + " to " + OutputName(name_) + " (" + std::strerror(error_) + ")";
  return problem_;
}

std::string WriteOutput(const char* what, const std::string& name, std::string_view text) {
  OutputFile out(what);
  std::string error;
  if (!out.Open(name, error)) return error;
  out.Write(text);
  return out.Close();
}

int FinishStandardOutput(int status, const char* program) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return status;
  std::clearerr(stdout);
  std::fprintf(stderr, "%s: cannot write to standard output (%s)\n", program,
               error != 0 ? std::strerror(error) : "a write failed");
  return status == kExitBadInput ? status : kExitFailed;
}

}  // namespace hs::frontend
