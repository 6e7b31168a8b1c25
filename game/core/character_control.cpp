/*
 * Applies the start of play and the skills' changes to characters by roster position. Show,
 * AddDamage and AddBall all look the character up through Character, so a position without one
 * leaves the call without effect.
 */
#include "game/core/character_control.h"

#include "game/core/game_manager.h"
#include "game/core/player.h"

namespace hs::game {

std::string_view Player::Name(BallType type) noexcept {
  switch (type) {
    case BallType::Normal: return "Normal";
    case BallType::Fire: return "Fire";
    case BallType::Bomb: return "Bomb";
  }
  return "";
}

std::string_view Player::Name(ShootType type) noexcept {
  switch (type) {
    case ShootType::Normal: return "Normal";
    case ShootType::Double: return "Double";
    case ShootType::Triple: return "Triple";
  }
  return "";
}

void CharacterControl::OnCreate() {
  // Play begins with the normal-ball character alone.
  GameManager::Instance(engine())->OnGameStart.Subscribe(*this, [this] { Show(0); });
}

Player* CharacterControl::Character(int characterIndex) const noexcept {
  // The sign test must precede the cast, since -1 as size_t becomes a huge index. With three
  // characters, 0 to 2 pass while -1 and 3 give null.
  if (characterIndex < 0 || characterIndex >= static_cast<int>(characters.size())) return nullptr;
  return characters[static_cast<size_t>(characterIndex)].Get();
}

void CharacterControl::Show(int characterIndex) {
  if (Player* p = Character(characterIndex)) p->gameObject().SetActive(true);
}

void CharacterControl::AddDamage(int characterIndex, float damage) {
  if (Player* p = Character(characterIndex)) p->DamageSkillUpgrade(damage);
}

void CharacterControl::AddBall(int characterIndex, int ball) {
  // Assigns the shot type instead of adding to it, so the last call wins.
  if (Player* p = Character(characterIndex))
    p->shootType = ball == 1 ? Player::ShootType::Double : Player::ShootType::Triple;
}

}  // namespace hs::game
