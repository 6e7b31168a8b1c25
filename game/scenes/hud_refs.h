// hud_refs.h: the HUD elements the level scene's builder makes, handed to the subsystem builders
// that add their own parts (skill bars and cards, upgrade buttons, result lines, tutorial overlays).
#pragma once

#include "platform/core/engine.h"

namespace hs {
class Label;
class RectTransform;
}  // namespace hs

namespace hs::game {

class WavePanel;
class SkillPanel;

struct Hud {
  Transform* canvas = nullptr;
  WavePanel* wavePanel = nullptr;
  Label* coinText = nullptr;
  Transform* coinIcon = nullptr;
  Transform* chronometer = nullptr;
  RectTransform* newWaveText = nullptr;
  Label* countDownText = nullptr;
  GameObject* upgrades = nullptr;      // the (empty) group the upgrade buttons go into
  GameObject* successPanel = nullptr;  // title and NEXT button; the result lines go in too
  GameObject* failPanel = nullptr;     // title and RETRY button
  SkillPanel* skillPanel = nullptr;    // the (empty) panel the cards go into
};

}  // namespace hs::game
