// store_states.h: what the drills know of a run's saves: every state the store passed through (from
// the trace's store events), the state a save file or a dump holds, and the input script of a
// scenario file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/save_format.h"
#include "platform/store/store_value.h"
#include "tests/drills/child_process.h"

namespace hs::drill {

// The lines of a scenario file that are script actions (those with "do"), as the program reads them.
inline std::string ScriptOfScenario(const std::filesystem::path& scenario) {
  std::istringstream in(ReadText(scenario));
  std::string script;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("do")) script += line + "\n";
  }
  return script;
}

// states[0] is `start`; states[i] the store after the i-th store or storeDelete event of the trace.
inline std::vector<StoreMap> StatesFromTrace(const std::string& trace, StoreMap start) {
  std::vector<StoreMap> states{start};
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ev\":\"store") == std::string::npos) continue;
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    const std::string ev = j.value("ev", "");
    const std::string key = j.value("key", "");
    if (ev == "store" && j.contains("int")) start[key] = j["int"].get<int>();
    else if (ev == "store" && j.contains("float")) start[key] = static_cast<float>(j["float"].get<double>());
    else if (ev == "storeDelete") start.erase(key);
    else continue;
    states.push_back(start);
  }
  return states;
}

// The save file's state: nothing when it cannot be read as a save; an empty store when it is absent.
inline std::optional<StoreMap> StateOnDisk(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return StoreMap{};
  DecodedStore decoded = DecodeStore(ReadText(file));
  return decoded.values;
}

// The "store" object of a dump.
inline std::optional<StoreMap> StateOfDump(const std::string& dump) {
  const auto j = nlohmann::json::parse(dump, nullptr, false);
  if (!j.is_object() || !j.contains("store") || !j["store"].is_object()) return std::nullopt;
  StoreMap out;
  for (const auto& [key, value] : j["store"].items()) {
    if (value.is_number_integer()) out[key] = value.get<int>();
    else if (value.is_number()) out[key] = static_cast<float>(value.get<double>());
    else return std::nullopt;
  }
  return out;
}

// The first index at or after `from` whose state equals `state`, if any.
inline std::optional<std::size_t> FindState(const std::vector<StoreMap>& states, const StoreMap& state,
                                            std::size_t from) {
  for (std::size_t i = from; i < states.size(); ++i) {
    if (states[i] == state) return i;
  }
  return std::nullopt;
}

}  // namespace hs::drill
