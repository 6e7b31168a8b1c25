#include "game/content/content_compare.h"

#include "game/content/enemy_content.h"
#include "game/content/field_content.h"
#include "game/content/player_content.h"

namespace hs::game {

namespace {

// Both absent, or both present and equal by `same`.
template <class T, class Same>
bool BothSame(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b, Same same) {
  if (!a || !b) return !a && !b;
  return same(*a, *b);
}

bool SameMachine(const AnimatorControllerRef& a, const AnimatorControllerRef& b) {
  return BothSame(a, b, [](const AnimatorController& x, const AnimatorController& y) { return x == y; });
}

// Each of b's items takes a's machine once the two machines are found equal; the defaulted == then
// compares every other field.
template <class T>
bool SameList(const std::vector<T>& a, std::vector<T> b, AnimatorControllerRef T::*machine) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameMachine(a[i].*machine, b[i].*machine)) return false;
    b[i].*machine = a[i].*machine;
  }
  return a == b;
}

bool SameEnemies(const EnemyContent& a, EnemyContent b) {
  if (!SameList(a.templates, std::move(b.templates), &EnemyTemplateDef::controller)) return false;
  b.templates = a.templates;
  return a == b;
}

bool SamePlayer(const PlayerContent& a, PlayerContent b) {
  if (!SameList(a.characters, std::move(b.characters), &CharacterDef::animator)) return false;
  b.characters = a.characters;
  return a == b;
}

}  // namespace

bool SameContent(const GameContent& a, const GameContent& b) {
  if (!BothSame(a.enemies, b.enemies, SameEnemies) || !BothSame(a.player, b.player, SamePlayer) ||
      !BothSame(a.field, b.field, [](const FieldContent& x, const FieldContent& y) { return x == y; }))
    return false;
  GameContent rest = b;
  rest.enemies = a.enemies;
  rest.player = a.player;
  rest.field = a.field;
  return a == rest;
}

}  // namespace hs::game
