// The figures' colours tell the sides and the enemy kinds apart for every player: each enemy
// kind's shirt stays well apart from every other kind's, and from every shooter's jersey, to normal
// eyes and under simulated protanopia and deuteranopia. And the colour maths the check stands on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/content/enemy_content.h"
#include "game/content/player_content.h"
#include "tests/game/support/colour_vision.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::Lab;
using testing::Vision;

// ---- the maths ------------------------------------------------------------------------------------

TEST(ColourVisionTest, DeltaE2000MatchesTheReferencePairs) {
  // From the test data published with the formula's implementation notes (Sharma, Wu and Dalal
  // 2005): the hue-mean and hue-difference branches, greys, and large differences.
  struct Case {
    Lab p, q;
    double want;
  };
  const Case cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},  {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},  {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},    {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},    {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},               {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},               {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(testing::DeltaE2000(c.p, c.q), c.want, 1e-4) << c.p.L << " " << c.p.a << " " << c.p.b;
    EXPECT_NEAR(testing::DeltaE2000(c.q, c.p), c.want, 1e-4) << "swapped";
  }
}

TEST(ColourVisionTest, TheDeficienciesLoseRedAgainstGreenButKeepBlueAgainstYellowAndGreys) {
  const Color red{0.85f, 0.15f, 0.15f}, green{0.1f, 0.45f, 0.2f}, blue{0.15f, 0.35f, 0.9f}, yellow{1, 0.85f, 0.1f};
  for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
    SCOPED_TRACE(std::string(testing::VisionName(v)));
    EXPECT_GT(testing::SeenDistance(Vision::Normal, red, green), 50);
    EXPECT_LT(testing::SeenDistance(v, red, green), 16);
    EXPECT_GT(testing::SeenDistance(v, blue, yellow), 40);
    for (float grey : {0.0f, 0.3f, 0.7f, 1.0f}) {  // the missing cone changes nothing without hue
      const Color seen = testing::SeenWith(v, {grey, grey, grey});
      EXPECT_NEAR(seen.r, grey, 2e-3);
      EXPECT_NEAR(seen.g, grey, 2e-3);
      EXPECT_NEAR(seen.b, grey, 2e-3);
    }
  }
  // Lab of the white point and of black.
  EXPECT_NEAR(testing::ToLab({1, 1, 1}).L, 100, 1e-3);
  EXPECT_NEAR(testing::ToLab({1, 1, 1}).a, 0, 1e-3);
  EXPECT_NEAR(testing::ToLab({0, 0, 0}).L, 0, 1e-9);
}

// ---- the figures of the content -------------------------------------------------------------------

// The least CIEDE2000 distance two sides or two kinds may look apart. One unit is about the least
// difference seen between two patches that touch; figures are small (24 CSS pixels tall on a
// phone), apart, and judged at a glance, where a difference has to be many times that to be read.
// 15 is more than white against a grey a fifth darker (11.8) or a 50 % grey against a 40 % one
// (10.1), pairs no one would tell teams apart by, and about what red and orange keep under
// deuteranopia (16.8).
constexpr double kLeastSeenDistance = 15;

struct Wearer {
  std::string name;
  Color colour;
};

// Each enemy kind by its shirt: the part of its look that plays the body.
std::vector<Wearer> EnemyShirts(const EnemyContent& enemies) {
  std::vector<Wearer> out;
  for (const EnemyTemplateDef& t : enemies.templates)
    for (const MeshPartDef& part : t.model)
      if (part.role == AnimRole::Body) out.push_back({t.name, part.color});
  return out;
}

std::vector<Wearer> ShooterJerseys(const PlayerContent& player) {
  std::vector<Wearer> out;
  for (const CharacterDef& c : player.characters) out.push_back({c.name, c.jersey});
  return out;
}

struct Pair {
  const Wearer* a;
  const Wearer* b;
};

TEST(FigureColoursTest, EveryEnemyKindAndEverySideLookApartUnderEachVision) {
  const auto content = testing::RepositoryContent();
  const std::vector<Wearer> foes = EnemyShirts(*content->enemies);
  const std::vector<Wearer> friends = ShooterJerseys(*content->player);
  ASSERT_EQ(foes.size(), content->enemies->templates.size()) << "every enemy look has one body part";
  std::vector<Pair> pairs;
  for (size_t i = 0; i < foes.size(); ++i)
    for (size_t j = i + 1; j < foes.size(); ++j) pairs.push_back({&foes[i], &foes[j]});
  for (const Wearer& f : friends)
    for (const Wearer& e : foes) pairs.push_back({&f, &e});

  // The table first (a pair under the least distance marked *), then the verdicts.
  std::string table = "                                 normal  protan  deutan\n";
  char cell[64];
  for (const Pair& p : pairs) {
    std::snprintf(cell, sizeof cell, "%-16s %-14s", p.a->name.c_str(), p.b->name.c_str());
    table += cell;
    for (Vision v : testing::kVisions) {
      const double d = testing::SeenDistance(v, p.a->colour, p.b->colour);
      std::snprintf(cell, sizeof cell, " %6.1f%c", d, d < kLeastSeenDistance ? '*' : ' ');
      table += cell;
    }
    table += "\n";
  }
  std::printf("%s", table.c_str());
  for (const Pair& p : pairs)
    for (Vision v : testing::kVisions)
      EXPECT_GE(testing::SeenDistance(v, p.a->colour, p.b->colour), kLeastSeenDistance)
          << p.a->name << " against " << p.b->name << ", " << testing::VisionName(v) << " vision";
}

}  // namespace
}  // namespace hs::game
