// enemy_templates.h: the spawn templates of the enemies, made from the enemies' content.
//
// An enemy's object tree:
//   <name>            tag "Enemy", on the enemies' layer: its capsule shape, its Animator (whose events
//                     reach the kind's component), the kind's component
//     Model           the visible parts (one MeshRenderer per child, with its shape and role)
//     DeadModel       the hoop kind only: shown instead of Model at its death
//     HitPoint        where balls are brought
//       HitEffect     the hit effect
//     Hand            where a thrown ball is made
//     Trail           speed lines, shown for the fast walk type
//     Fire            the flames, with their FireParticleControl
//     HealthCanvas    the hoop kind only: its health number (HealthText)
// The hit effect and the flames are hidden until they play and hide again when done (PlayEffect),
// so that the idle effects of hundreds of enemies cost nothing per frame.
//
// The templates built for one content share its enemy definitions: the content must outlive them
// (the level templates keep it alive).
#pragma once

#include "game/content/enemy_content.h"
#include "platform/core/engine.h"

namespace hs::game {

[[nodiscard]] TemplateRef MakeEnemyTemplate(const GameContent& content, const EnemyTemplateDef& def);
// What a ranger throws.
[[nodiscard]] TemplateRef MakeThrownBallTemplate(const GameContent& content);
// The explosion a bomb ball makes.
[[nodiscard]] TemplateRef MakeBombTemplate(const GameContent& content);
// The trigger shape tagged "Wall" that stops the enemies, on the wall's body.
void AddWallTrigger(GameObject& wallBody, const EnemyContent& content);

}  // namespace hs::game
