#include "app/sim/starting_save.h"

#include "platform/store/kv_store.h"

namespace hs::sim {

std::string WriteStartingSave(const std::string& dir, const StoreMap& save) {
  KeyValueStore store;
  std::string problem;
  store.onMessage = [&problem](std::string_view line) { problem = std::string(line); };
  if (!store.Open(dir)) return "cannot write the starting save into '" + dir + "': " + problem;
  if (!store.Keys().empty())
    return "the save directory '" + dir + "' already holds a save; a replay brings its own (give an empty "
           "--save-dir, or none)";
  for (const auto& [key, value] : save) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    else store.SetFloat(key, std::get<float>(value));
  }
  if (!problem.empty()) return "cannot write the starting save into '" + dir + "': " + problem;
  return {};
}

}  // namespace hs::sim
