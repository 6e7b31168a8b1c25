// temp_dir.h: a fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace hs::test {

// Ties a uniquely named directory to the lifetime of an object, and adds whole-file read and write
// helpers that report no errors. If the directory can't be made, the path stays empty and the
// destructor removes nothing.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that can't be opened reads as an empty string, just like an empty file.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
  }
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace hs::test
