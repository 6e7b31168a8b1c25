// The sprite table: a name is looked up whole, so a name holding another look's word is not that
// look; a skill icon is its skill's ball and badge on its set's colour, and needs both parts.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/ui/sprite_looks.h"

namespace hs {
namespace {

// Names that the renderer used to read by the words inside them, and their looks now.
struct NameCase {
  const char* name;
  const char* drewAs;                // what a word inside the name made of it
  std::optional<SpriteShape> shape;  // its look now; none: no look, which the content check refuses
  float radius = 0;                  // Rounded: the corner the name's row gives
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name << " (drew as " << c.drewAs << ")"; }

class MisreadName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MisreadName, HasTheLookOfItsOwnRowOrNone) {
  const NameCase& c = GetParam();
  const std::optional<SpriteLook> look = FindSpriteLook(c.name);
  ASSERT_EQ(look.has_value(), c.shape.has_value());
  if (!look) return;
  EXPECT_EQ(look->shape, *c.shape);
  if (*c.shape == SpriteShape::Rounded) {
    EXPECT_FLOAT_EQ(look->radius, c.radius);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MisreadName,
    ::testing::Values(NameCase{"background", "a circle, for \"round\"", std::nullopt},
                      NameCase{"gray_panel", "the glow, for \"ray\"", std::nullopt},
                      NameCase{"tray", "the glow, for \"ray\"", std::nullopt},
                      NameCase{"locked_button", "the lock icon, for \"lock\"", std::nullopt},
                      NameCase{"progress_panel", "a bar, for \"progress\"", std::nullopt},
                      NameCase{"icon_power", "a ball with a star, with no set", std::nullopt},
                      NameCase{"upgrade_damage_gold", "a coin, for \"gold\"", std::nullopt},
                      NameCase{"card_gold", "a coin, for \"gold\"", SpriteShape::Rounded, 0.1f},
                      NameCase{"bar_back", "a bar, though it starts as a skill bar's icon does", SpriteShape::Rounded,
                               0.5f}),
    [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

TEST(SpriteLooks, ASkillIconIsItsBallAndBadgeOnItsSetsColour) {
  const std::optional<SpriteLook> rate = FindSpriteLook("icon_firerate_gold");
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->shape, SpriteShape::Icon);
  EXPECT_EQ(rate->icon, "fire");
  EXPECT_EQ(rate->badge, "bolt");
  const std::optional<SpriteLook> street = FindSpriteLook("icon_firerate_street");
  ASSERT_TRUE(street);
  EXPECT_NE(street->badgeDisc, rate->badgeDisc);
  EXPECT_STREQ(FindSpriteLook("icon_bombdouble_classic")->badgeText, "x2");
  EXPECT_TRUE(FindSpriteLook("bar_bomb_street")->badge.empty());
  // Both parts are whole words of their tables.
  for (const char* name : {"icon_firerate_silver", "icon_firerat_gold", "icon_firerate_gold_", "icon_firerategold",
                           "fire_gold", "_gold", "icon_firerate_"})
    EXPECT_FALSE(FindSpriteLook(name)) << name;
}

TEST(SpriteLooks, EveryListedNameHasItsLookAndIsListedOnce) {
  const std::vector<std::string> names = SpriteLookNames();
  ASSERT_GT(names.size(), 50u);
  for (const std::string& n : names) EXPECT_TRUE(FindSpriteLook(n)) << n;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_FALSE(FindSpriteLook(""));  // an image without a sprite is the renderer's plain rectangle
}

}  // namespace
}  // namespace hs
