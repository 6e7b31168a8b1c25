// The policies on screens made by hand: when they tap (one reaction after noticing), where (inside
// the target, or beside it and on no other button when they miss), and what they choose: cards,
// upgrades, the start button, and which barrels are worth blowing up.
#include <gtest/gtest.h>

#include <set>

#include "app/autoplay/policy.h"

namespace hs::autoplay {
namespace {

constexpr Rect kStart{260, 1630, 560, 170};
constexpr Rect kCoinRect{500, 600, 60, 60};

Policy PolicyNamed(std::string_view name, double missRate = 0) {
  Policy s = *FindPolicy(name);
  s.missRate = missRate;
  return s;
}

ScreenView Menu(double coins, std::vector<std::pair<std::string, double>> upgrades) {
  ScreenView v;
  v.labels.push_back({"HUD/CoinPanel/CoinText", std::to_string(static_cast<int>(coins)), {}});
  float x = 40;
  for (const auto& [name, cost] : upgrades) {
    const std::string path = "HUD/Upgrades/" + name;
    v.buttons.push_back({path, {x, 1380, 300, 210}, true});
    v.labels.push_back({path + "/Cost", std::to_string(static_cast<int>(cost)), {}});
    x += 340;
  }
  v.buttons.push_back({"HUD/StartButton", kStart, true});
  return v;
}

ScreenView Cards(std::vector<std::string> names) {
  ScreenView v;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = "HUD/SkillPanel/Cards/Card" + std::to_string(i);
    v.buttons.push_back({path, {40.0f + 345.0f * static_cast<float>(i), 680, 320, 560}, true});
    v.labels.push_back({path + "/Name", names[i], {}});
  }
  return v;
}

SeenThing Thing(SeenThing::Kind kind, uint64_t id, Rect rect, float wallDistance, Vec3 world) {
  return {kind, id, rect.center(), rect, wallDistance, world};
}

// Looks at the same screen every 0.1 s from `from` to `to`; gives the taps with their times.
std::vector<std::pair<double, Vec2>> Watch(Player& p, ScreenView v, double from, double to) {
  std::vector<std::pair<double, Vec2>> taps;
  for (double t = from; t < to - 1e-9; t += 0.1) {
    v.realTime = t;
    if (auto tap = p.Decide(v)) taps.emplace_back(t, *tap);
  }
  return taps;
}

const Rect* ButtonAt(const ScreenView& v, Vec2 at) {
  for (const SeenButton& b : v.buttons)
    if (b.rect.Contains(at)) return &b.rect;
  return nullptr;
}

TEST(Policy, TapsACoinOneReactionAfterSeeingIt) {
  for (std::string_view name : {"attentive", "casual"}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Player p(PolicyNamed(name), seed);
      ScreenView v;
      v.things.push_back(Thing(SeenThing::Kind::Coin, 7, kCoinRect, 40, {0, 4, 40}));
      const auto taps = Watch(p, v, 0, 3);
      ASSERT_FALSE(taps.empty()) << name;
      const double reaction = p.policy().reaction;
      EXPECT_GE(taps[0].first, 0.7 * reaction - 1e-9) << name << " seed " << seed;
      EXPECT_LE(taps[0].first, 1.3 * reaction + 0.1 + 1e-9) << name << " seed " << seed;
      EXPECT_TRUE(kCoinRect.Contains(taps[0].second));
    }
  }
}

TEST(Policy, IdleNeverGoesForTheField) {
  Player p(PolicyNamed("idle"), 1);
  ScreenView v;
  v.things.push_back(Thing(SeenThing::Kind::Coin, 1, kCoinRect, 40, {0, 4, 40}));
  v.things.push_back(Thing(SeenThing::Kind::Barrel, 2, {500, 1200, 80, 80}, 5, {0, 1.65f, 5}));
  EXPECT_TRUE(Watch(p, v, 0, 5).empty());
}

TEST(Policy, AMissLandsBesideItsTargetAndOnNoOtherButton) {
  // The upgrade buttons sit right above the start button: a slip must not start the level.
  const ScreenView v = Menu(100, {{"DamageUpgrade", 10}, {"HealthUpgrade", 15}, {"RateUpgrade", 20}});
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Player p(PolicyNamed("casual", 1.0), seed);
    for (const auto& [t, at] : Watch(p, v, 0, 6)) EXPECT_EQ(ButtonAt(v, at), nullptr) << "seed " << seed << " at " << t;
  }
  Player p(PolicyNamed("attentive", 1.0), 3);
  ScreenView field;
  field.things.push_back(Thing(SeenThing::Kind::Coin, 7, kCoinRect, 40, {0, 4, 40}));
  const auto taps = Watch(p, field, 0, 4);
  ASSERT_GE(taps.size(), 2u);  // missed, so tried again
  for (const auto& [t, at] : taps) EXPECT_FALSE(kCoinRect.Contains(at)) << t;
}

struct CardCase {
  const char* policy;
  std::vector<std::string> names;
  int expected;
};
void PrintTo(const CardCase& c, std::ostream* os) {
  *os << c.policy;
  for (const std::string& n : c.names) *os << " | " << n;
}

class CardChoice : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardChoice, FollowsThePolicysRule) {
  const ScreenView v = Cards(GetParam().names);
  Player p(PolicyNamed(GetParam().policy), 1);
  const auto taps = Watch(p, v, 0, 3);
  ASSERT_FALSE(taps.empty());
  EXPECT_EQ(ButtonAt(v, taps[0].second), &v.buttons[static_cast<size_t>(GetParam().expected)].rect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CardChoice,
    ::testing::Values(CardCase{"attentive", {"Power Shot", "Triple Shot", "Ricochet"}, 1},
                      CardCase{"attentive", {"Power Shot", "Fire Power", "Bomb Ball"}, 2},
                      CardCase{"attentive", {"Fire Power", "Power Shot", "Mystery"}, 0},  // ties: the leftmost
                      CardCase{"idle", {"Power Shot", "Triple Shot", "Ricochet"}, 0}));

TEST(Policy, ACasualPlayerTakesEachOfTheThreeCardsSometimes) {
  const ScreenView v = Cards({"Power Shot", "Triple Shot", "Ricochet"});
  std::set<const Rect*> picked;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Player p(PolicyNamed("casual"), seed);
    const auto taps = Watch(p, v, 0, 4);
    ASSERT_FALSE(taps.empty());
    picked.insert(ButtonAt(v, taps[0].second));
  }
  EXPECT_EQ(picked.size(), 3u);
}

TEST(Policy, BuysTheCheapestAffordableUpgradeThenStarts) {
  Player p(PolicyNamed("attentive"), 1);
  ScreenView v = Menu(25, {{"DamageUpgrade", 10}, {"HealthUpgrade", 15}, {"RateUpgrade", 20}});
  auto taps = Watch(p, v, 0, 2);
  ASSERT_FALSE(taps.empty());
  EXPECT_EQ(ButtonAt(v, taps[0].second), &v.buttons[0].rect);  // damage, 10
  // The purchase shows: 15 coins left, damage now 20.
  v = Menu(15, {{"DamageUpgrade", 20}, {"HealthUpgrade", 15}, {"RateUpgrade", 20}});
  taps = Watch(p, v, 2, 4);
  ASSERT_FALSE(taps.empty());
  EXPECT_EQ(ButtonAt(v, taps[0].second), &v.buttons[1].rect);  // health, 15
  v = Menu(0, {{"DamageUpgrade", 20}, {"HealthUpgrade", 30}, {"RateUpgrade", 20}});
  taps = Watch(p, v, 4, 6);
  ASSERT_FALSE(taps.empty());
  EXPECT_TRUE(kStart.Contains(taps[0].second));
}

TEST(Policy, AnUpgradeWhoseTapBuysNothingIsLeftForTheStart) {
  // At its top level a button still shows a price the balance covers, but a tap changes nothing.
  Player p(PolicyNamed("attentive"), 1);
  const ScreenView v = Menu(1000, {{"RateUpgrade", 290}});
  const auto taps = Watch(p, v, 0, 4);
  ASSERT_GE(taps.size(), 2u);
  EXPECT_EQ(ButtonAt(v, taps[0].second), &v.buttons[0].rect);
  EXPECT_TRUE(kStart.Contains(taps[1].second));
}

TEST(Policy, AnIdlePlayerStartsWithoutBuying) {
  Player p(PolicyNamed("idle"), 1);
  const ScreenView v = Menu(500, {{"DamageUpgrade", 10}});
  const auto taps = Watch(p, v, 0, 3);
  ASSERT_FALSE(taps.empty());
  EXPECT_TRUE(kStart.Contains(taps[0].second));
}

struct BarrelCase {
  const char* name;
  const char* policy;
  Rect rect;
  float wallDistance;
  int enemiesNear;
  const char* prompt;  // a label on the screen, or nullptr
  bool tapped;
};
void PrintTo(const BarrelCase& c, std::ostream* os) { *os << c.name; }

class BarrelChoice : public ::testing::TestWithParam<BarrelCase> {};

TEST_P(BarrelChoice, IsTappedWhenWorthIt) {
  const BarrelCase& c = GetParam();
  ScreenView v;
  const Vec3 at{0, 1.65f, c.wallDistance};
  v.things.push_back(Thing(SeenThing::Kind::Barrel, 1, c.rect, c.wallDistance, at));
  for (int i = 0; i < c.enemiesNear; ++i)
    v.things.push_back(Thing(SeenThing::Kind::Enemy, 10u + static_cast<uint64_t>(i), {400, 500, 60, 120}, c.wallDistance,
                             {static_cast<float>(i) * 2, 0, c.wallDistance + 1}));
  v.things.push_back(Thing(SeenThing::Kind::Enemy, 99, {100, 300, 40, 80}, 60, {9, 0, 60}));  // far off
  if (c.prompt) v.labels.push_back({"TutorialCanvas/BarrelTutorialPanel/Text", c.prompt, {}});
  Player p(PolicyNamed(c.policy), 1);
  EXPECT_EQ(!Watch(p, v, 0, 3).empty(), c.tapped);
}

constexpr Rect kMidLane{500, 700, 80, 80};
INSTANTIATE_TEST_SUITE_P(
    Table, BarrelChoice,
    ::testing::Values(BarrelCase{"AloneFarDownTheLane", "attentive", kMidLane, 60, 0, nullptr, false},
                      BarrelCase{"BesideOneEnemy", "attentive", kMidLane, 40, 1, nullptr, false},
                      BarrelCase{"AmongTwoEnemies", "attentive", kMidLane, 40, 2, nullptr, true},
                      BarrelCase{"CloseToTheWall", "attentive", kMidLane, 12, 0, nullptr, true},
                      BarrelCase{"AboutToLeaveTheScreen", "attentive", {1010, 1100, 70, 70}, 30, 0, nullptr, true},
                      BarrelCase{"AskedForByThePrompt", "attentive", kMidLane, 60, 0, "Tap the barrel to blow it up!",
                                 true},
                      BarrelCase{"CasualTapsOnSight", "casual", kMidLane, 60, 0, nullptr, true}));

}  // namespace
}  // namespace hs::autoplay
