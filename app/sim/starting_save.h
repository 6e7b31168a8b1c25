// starting_save.h: puts a replay's starting save into the save directory before the game opens it.
//
// A recording carries the save its game started from; the replay must start from exactly that.
// The values are written through the save store itself, so the file is the store's own format.
// A directory that already holds saved values is refused rather than overwritten: a replay never
// costs anybody their progress.
#pragma once

#include <string>

#include "platform/store/store_value.h"

namespace hs::sim {

// Gives an empty string, or the reason nothing was written.
[[nodiscard]] std::string WriteStartingSave(const std::string& dir, const StoreMap& save);

}  // namespace hs::sim
