// save_target.cpp: the save parser under fuzzing.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/store/save_format.h"
#include "tests/fuzz/fuzz_targets.h"

namespace hs::fuzz {

int FuzzSave(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const DecodedStore decoded = DecodeStore(text);
  if (!decoded.values) {
    if (decoded.problem.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // What the game would write back after loading it must load as the very same values.
  const DecodedStore again = DecodeStore(EncodeStore(*decoded.values));
  if (!again.values || *again.values != *decoded.values) {
    std::fprintf(stderr, "a decoded save does not survive encoding: %s\n", again.problem.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace hs::fuzz
