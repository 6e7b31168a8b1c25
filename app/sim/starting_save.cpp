#include "app/sim/starting_save.h"

#include "platform/store/kv_store.h"

namespace hs::sim {

std::string WriteStartingSave(const std::string& dir, const StoreMap& save) {
  std::string problem;  // declared first: the store may still speak as it is destroyed
  KeyValueStore store;
  store.onMessage = [&problem](std::string_view line) { problem = std::string(line); };
  if (!store.Open(dir)) return "cannot write the starting save into '" + dir + "': " + problem;
  if (!store.Keys().empty())
    return "the save directory '" + dir + "' already holds a save; a replay brings its own (give an empty "
           "--save-dir, or none)";
  for (const auto& [key, value] : save) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    else store.SetFloat(key, std::get<float>(value));
  }
  // A write that failed is tried once more by Close; only a save that is not on disk after it fails.
  if (!store.Close()) return "cannot write the starting save into '" + dir + "': " + problem;
  return {};
}

}  // namespace hs::sim
