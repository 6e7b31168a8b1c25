// fuzz_targets.h: the inputs the game reads from outside, each as one function of a byte string.
//
// libFuzzer drives them (tests/fuzz/libfuzzer_main.cpp, built by the fuzz preset with clang, ASan and
// UBSan); the ordinary test suite replays the committed seed corpus and every input that ever crashed
// through the same functions, no fuzzer needed. Each returns 0, and aborts on a broken invariant, so
// that a fault shows as a crash either way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hs::fuzz {

// The save file's text: decoded; a decoded save encodes and decodes back to the same values.
int FuzzSave(const std::uint8_t* data, std::size_t size);

// A content folder with one file replaced: the first line names the file ("levels.json",
// "controllers/melee.json"; an unknown name picks one by its bytes), the rest is its text. Content
// that loads gets a few seconds of headless play: the boot scene, Start, and play.
int FuzzContent(const std::uint8_t* data, std::size_t size);

// The headless program's input script: parsed; every action it gives has a time >= 0 and finite
// fields.
int FuzzScript(const std::uint8_t* data, std::size_t size);

}  // namespace hs::fuzz
