// content_assets.h: spawn templates and assets made from content data.
#pragma once

#include <vector>

#include "game/content/content.h"
#include "game/core/audio_manager.h"

namespace hs::game {

// The effect entries with their synthesised clips.
[[nodiscard]] std::vector<SoundClips> MakeSoundClips(const GameContent& content);

}  // namespace hs::game
