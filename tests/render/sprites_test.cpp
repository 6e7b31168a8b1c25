// Sprites: every sprite name the game's HUD and content use draws as what it shows (a coin as a
// coin, a skill icon as its ball kind with its badge, a bar as a bar), never as a stray shape.
#include "platform/render/sprites.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace hs::render {

// A failed comparison of kinds names them.
void PrintTo(SpriteKind k, std::ostream* os) {
  static constexpr const char* kNames[] = {"Plain", "Rounded", "Circle", "Painted"};
  *os << kNames[static_cast<int>(k)];
}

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

// Every icon and badge a row of the sprite table names is one the book paints: a row naming an
// icon with no painter would draw an empty square.
TEST_F(SpriteTest, EveryIconAndBadgeOfTheTableIsPainted) {
  for (const std::string& name : SpriteLookNames()) {
    const std::optional<SpriteLook> look = FindSpriteLook(name);
    ASSERT_TRUE(look) << name;
    if (look->shape != SpriteShape::Icon) continue;
    const SpriteStyle s = book_.StyleFor(name);
    const AtlasRegion* icon = book_.Icon(look->icon);
    ASSERT_NE(icon, nullptr) << name << ": " << look->icon;
    EXPECT_EQ(s.region.x, icon->x) << name;
    EXPECT_EQ(s.region.y, icon->y) << name;
    if (!look->badge.empty()) {
      EXPECT_NE(s.badge, nullptr) << name << ": " << look->badge;
      EXPECT_EQ(s.badge, book_.Icon(look->badge)) << name;
    }
  }
}

// A name the table lacks (only code can give one: the content check refuses it) draws as a plain
// panel, whatever words it holds.
TEST_F(SpriteTest, ANameWithNoLookDrawsAsAPanel) {
  const SpriteStyle panel = book_.StyleFor("panel");
  for (const char* name : {"background", "gray_panel", "tray", "coin_stack"}) {
    const SpriteStyle s = book_.StyleFor(name);
    EXPECT_EQ(s.kind, SpriteKind::Rounded) << name;
    EXPECT_FLOAT_EQ(s.radius, panel.radius) << name;
  }
}

TEST_F(SpriteTest, PaintedIconsHaveCoverageAndClearCorners) {
  const AtlasRegion* coin = book_.Icon("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(atlas_.Pixel(coin->x, coin->y)[3], 0);  // outside the disc
  EXPECT_EQ(atlas_.Pixel(coin->x + coin->w / 2, coin->y + coin->h / 2)[3], 255);
}

TEST(SpriteBook, IconsArePaintedWhenFirstUsedAndEndTheSameAsPaintedAtOnce) {
  // A reserved book paints nothing but its white block; a style paints the icons it shows (its
  // own and its badge's) and marks their rows for upload; PaintNext paints the rest one by one;
  // and the atlas ends byte for byte as the one painted at once.
  Atlas eager(1024, 1024), lazy(1024, 1024);
  SpriteBook all, some;
  ASSERT_TRUE(all.Paint(eager));
  ASSERT_TRUE(some.Reserve(lazy));
  (void)lazy.TakeDirtyRows();
  const AtlasRegion* coin = some.Icon("coin");
  const AtlasRegion* bolt = some.Icon("bolt");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(bolt, nullptr);
  auto centreAlpha = [&](const AtlasRegion* r) { return lazy.Pixel(r->x + r->w / 2, r->y + r->h / 2)[3]; };
  EXPECT_EQ(centreAlpha(coin), 0);

  const SpriteStyle rate = some.StyleFor("icon_firerate_gold");  // a fire with a bolt badge
  EXPECT_EQ(centreAlpha(bolt), 255);
  EXPECT_GT(lazy.Pixel(rate.region.x + rate.region.w / 2, rate.region.y + rate.region.h / 2)[3], 0);
  EXPECT_EQ(centreAlpha(coin), 0) << "an icon no style used was painted";
  const Atlas::Rows rows = lazy.TakeDirtyRows();
  EXPECT_LE(rows.first, std::min(bolt->y, rate.region.y));
  EXPECT_GE(rows.last, std::max(bolt->y + bolt->h, rate.region.y + rate.region.h));
  EXPECT_EQ(lazy.TakeDirtyRows().last, 0) << "rows are handed over once";

  int painted = 0;
  while (some.PaintNext()) ++painted;
  EXPECT_GT(painted, 0);
  EXPECT_EQ(centreAlpha(coin), 255);
  EXPECT_TRUE(std::ranges::equal(eager.pixels(), lazy.pixels()));
}

// The icon names of the content files in `dir` ("icon" and "icons" at any depth). The project ships
// its content, so an unreadable file or a content with no icons is a failure, never a reason to skip.
void CollectIconNames(const std::filesystem::path& dir, std::set<std::string>& names) {
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& key) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), it.key());
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v, key);
    } else if (j.is_string() && (key == "icon" || key == "icons")) {
      names.insert(j.get<std::string>());
    }
  };
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << " is missing";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path() << " is not JSON";
    walk(doc, "");
  }
  ASSERT_FALSE(names.empty()) << dir << " names no icons";
}

// Every icon name in the content files draws as a painted icon.
TEST_F(SpriteTest, EveryIconNamedInTheContentIsPainted) {
  std::set<std::string> names;
  ASSERT_NO_FATAL_FAILURE(CollectIconNames(HS_CONTENT_DIR, names));
  for (const std::string& n : names) EXPECT_EQ(book_.StyleFor(n).kind, SpriteKind::Painted) << n;
}

// Content with no icons, or a file that does not read, fails the check where it used to skip it.
void CollectFrom(const char* fixture) {
  std::set<std::string> names;
  CollectIconNames(std::filesystem::path(HS_TEST_FIXTURES) / fixture, names);
}

TEST(IconNames, ContentWithoutIconsOrWithABrokenFileFails) {
  EXPECT_FATAL_FAILURE(CollectFrom("no_content"), "names no icons");
  EXPECT_FATAL_FAILURE(CollectFrom("broken_content"), "is not JSON");
}

}  // namespace
}  // namespace hs::render
