// field_templates.h: the templates of the field pickups, shared by the subsystems that spawn them.
//
// Enemies drop coins (and the hoop enemy an XP pickup) and the wave spawner rolls barrels; the field
// subsystem owns what these objects are and do. Each function gives the template made from content
// (the same template every call within one content).
#pragma once

#include "game/content/content.h"
#include "platform/core/engine.h"

namespace hs::game {

[[nodiscard]] TemplateRef MakeCoinTemplate(const GameContent& content);
[[nodiscard]] TemplateRef MakeXpTemplate(const GameContent& content);
[[nodiscard]] TemplateRef MakeBarrelTemplate(const GameContent& content);

}  // namespace hs::game
