#include "game/skills/skill_effects.h"

#include "game/core/level_manager.h"
#include "game/core/character_control.h"
#include "game/core/player.h"
#include "game/skills/skill_manager.h"

namespace hs::game {

CharacterControl* SceneRoster(Engine& engine) {
  const Level* level = engine.FindObjectOfType<Level>();
  return level ? level->characterControl.Get() : nullptr;
}

namespace {

void AddDamage(Engine& engine, int charIndex) {
  if (CharacterControl* roster = SceneRoster(engine)) roster->AddDamage(charIndex, kSkillDamage);
}

void ShortenBar(Engine& engine, int bar) {
  if (SkillManager* skills = SkillManager::Instance(engine)) skills->ChangeTime(bar, kSkillRateSeconds);
}

void ShowCharacter(Engine& engine, int position) {
  if (CharacterControl* roster = SceneRoster(engine)) roster->Show(position);
}

void AddBall(Engine& engine, int charIndex, int ball) {
  if (CharacterControl* roster = SceneRoster(engine)) roster->AddBall(charIndex, ball);
}

}  // namespace

void NormalBallDamage::SetSkill(int charIndex) { AddDamage(engine(), charIndex); }
void FireBallDamage::SetSkill(int charIndex) { AddDamage(engine(), charIndex); }
void BombBallDamage::SetSkill(int charIndex) { AddDamage(engine(), charIndex); }
void NormalBallRate::SetSkill(int /*charIndex*/) { ShortenBar(engine(), 0); }
void FireBallRate::SetSkill(int /*charIndex*/) { ShortenBar(engine(), 1); }
void BombBallRate::SetSkill(int /*charIndex*/) { ShortenBar(engine(), 2); }
void FireBall::SetSkill(int /*charIndex*/) { ShowCharacter(engine(), 1); }
void BombBall::SetSkill(int /*charIndex*/) { ShowCharacter(engine(), 2); }
void DoubleShot::SetSkill(int charIndex) { AddBall(engine(), charIndex, 1); }
void TripleShot::SetSkill(int charIndex) { AddBall(engine(), charIndex, 2); }

void NormalBallRicochet::SetSkill(int charIndex) {
  if (CharacterControl* roster = SceneRoster(engine()))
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
