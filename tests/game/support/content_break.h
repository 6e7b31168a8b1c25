// content_break.h: the fixture of the content checks' tables: break one content file in one place
// and see the one message that names the file, the field and the rule.
//
// A table row names a file of a loader's set (a member of FieldFiles, PlayerFiles, ...), a text to
// find in it, what to put in its place and the message expected. BreakText applies a row to the
// repository's text, failing the test when the text to break is not there (the repository moved
// on and the row no longer tests anything).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "game/content/content.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game::testing {

// A file of the repository's content folder, as text.
inline std::string ReadRepositoryFile(const char* name) {
  std::ifstream in(std::string(HS_CONTENT_DIR) + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The repository's whole content, a copy a test may change.
inline GameContent RepositoryContentCopy() { return *RepositoryContent(); }

// Replaces the first occurrence of `from` in `text` by `to`; false, with a test failure, when
// `from` is not there.
[[nodiscard]] inline bool BreakText(std::string& text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the content no longer holds the text to break: " << from;
    return false;
  }
  text.replace(at, from.size(), to);
  return true;
}

// One row: in `Files::*file`, `from` becomes `to`, and the loader says `message`.
template <class Files>
struct ContentBreak {
  std::string Files::*file;
  const char* from;
  const char* to;
  const char* message;

  // The loader's files with this row applied (the test has failed when it could not be).
  [[nodiscard]] Files Apply(Files files) const {
    (void)BreakText(files.*file, from, to);
    return files;
  }
  friend void PrintTo(const ContentBreak& b, std::ostream* os) { *os << b.from << " -> " << b.to; }
};

}  // namespace hs::game::testing
