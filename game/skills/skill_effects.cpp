#include "game/skills/skill_effects.h"

#include "game/core/level_manager.h"
#include "game/core/character_control.h"
#include "game/core/player.h"
#include "game/skills/skill_manager.h"

namespace hs::game {

CharacterControl* SceneRoster() {
  Engine* engine = Engine::Current();
  const Level* level = engine ? engine->FindObjectOfType<Level>() : nullptr;
  return level ? level->characterControl.Get() : nullptr;
}

namespace {

void AddDamage(int charIndex) {
  if (CharacterControl* roster = SceneRoster()) roster->AddDamage(charIndex, kSkillDamage);
}

void ShortenBar(int bar) {
  if (SkillManager* skills = SkillManager::Instance()) skills->ChangeTime(bar, kSkillRateSeconds);
}

void ShowCharacter(int position) {
  if (CharacterControl* roster = SceneRoster()) roster->Show(position);
}

void AddBall(int charIndex, int ball) {
  if (CharacterControl* roster = SceneRoster()) roster->AddBall(charIndex, ball);
}

}  // namespace

void NormalBallDamage::SetSkill(int charIndex) { AddDamage(charIndex); }
void FireBallDamage::SetSkill(int charIndex) { AddDamage(charIndex); }
void BombBallDamage::SetSkill(int charIndex) { AddDamage(charIndex); }
void NormalBallRate::SetSkill(int /*charIndex*/) { ShortenBar(0); }
void FireBallRate::SetSkill(int /*charIndex*/) { ShortenBar(1); }
void BombBallRate::SetSkill(int /*charIndex*/) { ShortenBar(2); }
void FireBall::SetSkill(int /*charIndex*/) { ShowCharacter(1); }
void BombBall::SetSkill(int /*charIndex*/) { ShowCharacter(2); }
void DoubleShot::SetSkill(int charIndex) { AddBall(charIndex, 1); }
void TripleShot::SetSkill(int charIndex) { AddBall(charIndex, 2); }

void NormalBallRicochet::SetSkill(int charIndex) {
  if (CharacterControl* roster = SceneRoster())
    if (Player* p = roster->Character(charIndex)) p->isRicochet = true;
}

SkillBase* AddSkillEffect(GameObject& object, std::string_view kind) {
  if (kind == "NormalBallDamage") return &object.AddComponent<NormalBallDamage>();
  if (kind == "FireBallDamage") return &object.AddComponent<FireBallDamage>();
  if (kind == "BombBallDamage") return &object.AddComponent<BombBallDamage>();
  if (kind == "NormalBallRate") return &object.AddComponent<NormalBallRate>();
  if (kind == "FireBallRate") return &object.AddComponent<FireBallRate>();
  if (kind == "BombBallRate") return &object.AddComponent<BombBallRate>();
  if (kind == "FireBall") return &object.AddComponent<FireBall>();
  if (kind == "BombBall") return &object.AddComponent<BombBall>();
  if (kind == "DoubleShot") return &object.AddComponent<DoubleShot>();
  if (kind == "TripleShot") return &object.AddComponent<TripleShot>();
  if (kind == "NormalBallRicochet") return &object.AddComponent<NormalBallRicochet>();
  return nullptr;
}

}  // namespace hs::game
