// sprite_looks.cpp: the table of sprite looks.
#include "platform/ui/sprite_looks.h"

namespace hs {

namespace {

struct NamedLook {
  std::string_view name;
  SpriteLook look;
};

constexpr SpriteLook Shaped(SpriteShape shape) {
  SpriteLook look;
  look.shape = shape;
  return look;
}
constexpr SpriteLook Rounded(float radius) {
  SpriteLook look;
  look.radius = radius;
  return look;
}
constexpr SpriteLook Icon(std::string_view icon) {
  SpriteLook look;
  look.shape = SpriteShape::Icon;
  look.icon = icon;
  return look;
}

constexpr float kBar = 0.5f;      // bars and the dial's needle: fully rounded ends
constexpr float kButton = 0.28f;
constexpr float kPanel = 0.12f;
constexpr float kCard = 0.1f;

// Whole names: the sprites the HUD's builders and the shell use, and the content's cards and upgrades.
constexpr NamedLook kLooks[] = {
    // Covers and flat fills.
    {"dim", Shaped(SpriteShape::Plain)},
    {"backdrop", Shaped(SpriteShape::Plain)},
    {"flash", Shaped(SpriteShape::Plain)},
    {"white", Shaped(SpriteShape::Plain)},
    // Surfaces.
    {"panel", Rounded(kPanel)},
    {"button", Rounded(kButton)},
    {"bar_back", Rounded(kBar)},
    {"bar_fill", Rounded(kBar)},
    {"stick", Rounded(kBar)},
    {"card_frame", Rounded(kCard)},
    {"card_picture", Rounded(kCard)},
    {"card_blue", Rounded(kCard)},
    {"card_green", Rounded(kCard)},
    {"card_gold", Rounded(kCard)},
    {"card_red", Rounded(kCard)},
    {"card_black", Rounded(kCard)},
    {"circle", Shaped(SpriteShape::Circle)},
    {"skill_frame", Shaped(SpriteShape::Circle)},
    {"skill_fill", Shaped(SpriteShape::Circle)},
    {"ring", Shaped(SpriteShape::Ring)},
    // Icons.
    {"coin", Icon("coin")},
    {"dial", Icon("dial")},
    {"hand", Icon("hand")},
    // The upgrade buttons show what they raise, large, with no ball behind.
    {"upgrade_damage", Icon("star")},
    {"upgrade_health", Icon("heart")},
    {"upgrade_rate", Icon("bolt")},
};

// A skill's picture: the ball of the shooter it helps and a badge for what it does.
struct SkillIcon {
  std::string_view skill;
  std::string_view ball;
  std::string_view badge;
  const char* badgeText;
};

constexpr SkillIcon Skill(std::string_view skill, std::string_view ball, std::string_view badge = {},
                         const char* badgeText = nullptr) {
  return {skill, ball, badge, badgeText};
}

// Cards' pictures ("icon_") and skill bars' ("bar_"), each followed by "_<set>".
constexpr SkillIcon kSkillIcons[] = {
    Skill("icon_power", "ball", "star"),         Skill("icon_quick", "ball", "bolt"),
    Skill("icon_double", "ball", {}, "x2"),      Skill("icon_triple", "ball", {}, "x3"),
    Skill("icon_ricochet", "ball", "arrow"),     Skill("icon_fireball", "fire"),
    Skill("icon_firepower", "fire", "star"),     Skill("icon_firerate", "fire", "bolt"),
    Skill("icon_firedouble", "fire", {}, "x2"),  Skill("icon_firetriple", "fire", {}, "x3"),
    Skill("icon_bombball", "bomb"),              Skill("icon_bombpower", "bomb", "star"),
    Skill("icon_bombrate", "bomb", "bolt"),      Skill("icon_bombdouble", "bomb", {}, "x2"),
    Skill("icon_bombtriple", "bomb", {}, "x3"),  Skill("bar_normal", "ball"),
    Skill("bar_fire", "fire"),                   Skill("bar_bomb", "bomb"),
};

// The icon sets (the content lists a card's or a bar's icons by set, and a level's ballIconIndex
// picks one), each with the colour of its badges' disc.
struct IconSet {
  std::string_view name;
  std::array<float, 3> disc;
};
constexpr IconSet kSets[] = {
    {"classic", {0.95f, 0.4f, 0.2f}},
    {"street", {0.2f, 0.75f, 0.95f}},
    {"gold", {1.0f, 0.78f, 0.2f}},
};

std::optional<SpriteLook> FindSkillIcon(std::string_view name) noexcept {
  const size_t cut = name.rfind('_');
  if (cut == std::string_view::npos) return std::nullopt;
  const std::string_view skill = name.substr(0, cut), set = name.substr(cut + 1);
  const SkillIcon* icon = nullptr;
  for (const SkillIcon& s : kSkillIcons)
    if (s.skill == skill) icon = &s;
  const IconSet* inSet = nullptr;
  for (const IconSet& k : kSets)
    if (k.name == set) inSet = &k;
  if (!icon || !inSet) return std::nullopt;
  SpriteLook look = Icon(icon->ball);
  look.badge = icon->badge;
  look.badgeText = icon->badgeText;
  look.badgeDisc = inSet->disc;
  return look;
}

}  // namespace

std::optional<SpriteLook> FindSpriteLook(std::string_view name) noexcept {
  for (const NamedLook& l : kLooks)
    if (l.name == name) return l.look;
  return FindSkillIcon(name);
}

std::vector<std::string> SpriteLookNames() {
  std::vector<std::string> names;
  for (const NamedLook& l : kLooks) names.emplace_back(l.name);
  for (const SkillIcon& s : kSkillIcons)
    for (const IconSet& k : kSets) names.push_back(std::string(s.skill) + "_" + std::string(k.name));
  return names;
}

}  // namespace hs
