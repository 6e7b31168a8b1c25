// outcome.h: the state a game reached, as a recording keeps it and a replay checks it.
//
// An outcome is one JSON object: the frames stepped, the scene, and in the level scene the game
// state, level, coins, wall health, wave and kills (as the state dump has them), plus the analytics
// calls of the whole run in order ("level_started", "level_completed", ...). A recording writes the
// outcome its game ended in on its quit line; the replay computes its own at the end and names each
// field that differs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace hs::sim {

// Collects the analytics calls of a run. Attach chains onto the engine's analytics hook, so the
// trace keeps its own; the log must outlive the engine's last frame.
class AnalyticsLog {
 public:
  void Attach(Engine& engine);
  [[nodiscard]] const std::vector<std::string>& calls() const noexcept { return calls_; }

 private:
  std::vector<std::string> calls_;
};

[[nodiscard]] std::string DescribeOutcome(Engine& engine, const AnalyticsLog& log);

// One line per field of `recorded` that `replayed` lacks or holds another value for, e.g.
// "wave: recorded 3, replayed 2". Empty when they agree (or `recorded` is not a JSON object).
[[nodiscard]] std::vector<std::string> CompareOutcomes(std::string_view recorded, std::string_view replayed);

}  // namespace hs::sim
