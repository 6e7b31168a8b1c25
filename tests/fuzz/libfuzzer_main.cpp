// libfuzzer_main.cpp: the libFuzzer entry of one target, chosen when it is built (HS_FUZZ_TARGET).
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return hs::fuzz::HS_FUZZ_TARGET(data, size);
}
