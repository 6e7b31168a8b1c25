// Sprites: every sprite name the game's HUD and content use draws as what it shows (a coin as a
// coin, a skill icon as its ball kind with its badge, a bar as a bar), never as a stray shape.
#include "platform/render/sprites.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace hs::render {
namespace {

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(book_.Paint(atlas_)); }
  Atlas atlas_{1024, 1024};
  SpriteBook book_;
};

TEST_F(SpriteTest, HudSurfaces) {
  EXPECT_EQ(book_.StyleFor("dim").kind, SpriteKind::Plain);
  EXPECT_EQ(book_.StyleFor("backdrop").kind, SpriteKind::Plain);
  EXPECT_EQ(book_.StyleFor("panel").kind, SpriteKind::Rounded);
  EXPECT_EQ(book_.StyleFor("button").kind, SpriteKind::Rounded);
  EXPECT_EQ(book_.StyleFor("bar_fill").kind, SpriteKind::Rounded);
  EXPECT_FLOAT_EQ(book_.StyleFor("bar_fill").radius, 0.5f);
  EXPECT_EQ(book_.StyleFor("skill_fill").kind, SpriteKind::Circle);
  EXPECT_TRUE(book_.StyleFor("ring").ring);
  EXPECT_EQ(book_.StyleFor("").kind, SpriteKind::Plain);
}

TEST_F(SpriteTest, IconsArePaintedSquare) {
  for (const char* name : {"coin", "dial", "hand"}) {
    const SpriteStyle s = book_.StyleFor(name);
    EXPECT_EQ(s.kind, SpriteKind::Painted) << name;
    EXPECT_TRUE(s.keepAspect) << name;
    EXPECT_GT(s.region.w, 0) << name;
  }
}

TEST_F(SpriteTest, SkillIconsShowTheirBallKindAndABadge) {
  const SpriteStyle fireRate = book_.StyleFor("icon_firerate_gold");
  EXPECT_EQ(fireRate.kind, SpriteKind::Painted);
  EXPECT_EQ(fireRate.region.x, book_.Icon("fire")->x);
  EXPECT_EQ(fireRate.badge, book_.Icon("bolt"));
  EXPECT_STREQ(book_.StyleFor("icon_bombdouble_classic").badgeText, "x2");
  EXPECT_EQ(book_.StyleFor("icon_bombdouble_classic").region.x, book_.Icon("bomb")->x);
  // A skill bar's icon is its ball, not a bar.
  EXPECT_EQ(book_.StyleFor("bar_normal_street").kind, SpriteKind::Painted);
  EXPECT_EQ(book_.StyleFor("bar_normal_street").region.x, book_.Icon("ball")->x);
  // The set shows in the badge's colour.
  EXPECT_NE(book_.StyleFor("icon_power_gold").badgeDisc[2], book_.StyleFor("icon_power_street").badgeDisc[2]);
}

TEST_F(SpriteTest, PaintedIconsHaveCoverageAndClearCorners) {
  const AtlasRegion* coin = book_.Icon("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(atlas_.Pixel(coin->x, coin->y)[3], 0);  // outside the disc
  EXPECT_EQ(atlas_.Pixel(coin->x + coin->w / 2, coin->y + coin->h / 2)[3], 255);
}

// Every icon name in the content files draws as a painted icon.
TEST_F(SpriteTest, EveryIconNamedInTheContentIsPainted) {
  std::set<std::string> names;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& key) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), it.key());
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v, key);
    } else if (j.is_string() && (key == "icon" || key == "icons")) {
      names.insert(j.get<std::string>());
    }
  };
  for (const auto& entry : std::filesystem::directory_iterator(HS_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_discarded()) walk(doc, "");
  }
  if (names.empty()) GTEST_SKIP() << "the content names no icons";
  for (const std::string& n : names) EXPECT_EQ(book_.StyleFor(n).kind, SpriteKind::Painted) << n;
}

}  // namespace
}  // namespace hs::render
