// script_target.cpp: the headless program's script parser under fuzzing.
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/sim/script.h"
#include "tests/fuzz/fuzz_targets.h"

namespace hs::fuzz {

int FuzzScript(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = sim::ParseScript(text, "fuzz.jsonl");
  if (const auto* error = std::get_if<sim::ScriptError>(&parsed)) {
    if (error->message.empty() || error->message.size() > 1000) std::abort();  // one short message
    return 0;
  }
  double last = 0;
  for (const sim::ScriptAction& a : std::get<std::vector<sim::ScriptAction>>(parsed)) {
    if (!(a.at >= last) || !std::isfinite(a.at)) std::abort();  // in time order, from 0
    if (!std::isfinite(a.point.x) || !std::isfinite(a.point.y)) std::abort();
    last = a.at;
  }
  return 0;
}

}  // namespace hs::fuzz
