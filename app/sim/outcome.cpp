/*
 * Reduces a run to one JSON text, picked from the state dump and the logged analytics names, and
 * compares two such texts field by field. A log records only what fires after it is attached, so
 * attach it before the first frame.
 */
#include "app/sim/outcome.h"

#include <nlohmann/json.hpp>

#include "app/sim/state_dump.h"

namespace hs::sim {

namespace {

using nlohmann::ordered_json;

constexpr const char* kStateFields[] = {"scene", "frame", "gameState", "level", "coins", "wallHealth", "wave", "kills"};

}  // namespace

void AnalyticsLog::Attach(Engine& engine) {
  auto previous = std::move(engine.analytics().onEvent);
  // The hook captures `this`, so the log must not move or die while the engine can still fire
  // events. The earlier hook lives on inside the new one and runs second.
  engine.analytics().onEvent = [this, previous = std::move(previous)](std::string_view name, const std::string& fields) {
    calls_.emplace_back(name);
    if (previous) previous(name, fields);
  };
}

std::string DescribeOutcome(Engine& engine, const AnalyticsLog& log) {
  const ordered_json state = ordered_json::parse(DumpState(engine));
  ordered_json out = ordered_json::object();
  for (const char* field : kStateFields)
    if (auto it = state.find(field); it != state.end()) out[field] = *it;
  out["analytics"] = log.calls();
  return out.dump();
}

std::vector<std::string> CompareOutcomes(std::string_view recorded, std::string_view replayed) {
  std::vector<std::string> differences;
  const ordered_json want = ordered_json::parse(recorded, nullptr, false);
  const ordered_json got = ordered_json::parse(replayed, nullptr, false);
  if (!want.is_object() || !got.is_object()) return differences;
  // Only recorded keys are walked, so a field found in the replay alone is not reported.
  for (const auto& [key, value] : want.items()) {
    auto it = got.find(key);
    if (it == got.end()) differences.push_back(key + ": recorded " + value.dump() + ", replayed none");
    else if (*it != value) differences.push_back(key + ": recorded " + value.dump() + ", replayed " + it->dump());
  }
  return differences;
}

}  // namespace hs::sim
