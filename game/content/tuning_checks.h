// tuning_checks.h: whether the content check runs the checks of what the balance relies on.
//
// Those checks (the start pool's effects, cards of one effect in a chain, the cards' pictures, the
// experience thresholds against the waves) guard the content while it is edited: every native
// build runs them, and the content tests run them on the repository's content. The browser build
// ships that same content and leaves them out to stay within its download budget
// (scripts/check_wasm_size.sh): game/CMakeLists.txt sets HS_TUNING_CHECKS to 0 there.
#pragma once

#ifndef HS_TUNING_CHECKS
#define HS_TUNING_CHECKS 1
#endif

namespace hs::game {

inline constexpr bool kTuningChecks = HS_TUNING_CHECKS != 0;

}  // namespace hs::game
