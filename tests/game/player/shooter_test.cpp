// The shooter characters: targeting and reach, the shot patterns and the release, the kind bonuses,
// and the second kind's own timing and posture.
#include "tests/game/player/shooter_fixture.h"

namespace hs::game {
namespace {

using testing::AddEnemy;
using testing::ShooterFixture;
using testing::TestEnemy;
using BallType = Player::BallType;
using ShootType = Player::ShootType;

// Drives shooter characters frame by frame on the bare engine and watches what reaches the test
// enemies. The usual path is to show a shooter, add enemies, step a frame so that it chooses one,
// call ShootBall to put balls in the hand and then release them; the first kind is released by
// calling ShootAnim, the second kind releases by itself after a delay. Each TestEnemy records the
// balls handed to it, so flight time, damage and flags are read from there. The order matters:
// without a chosen enemy a shot puts no ball in the hand.
class ShooterTest : public ShooterFixture {};

// The flight time from a shooter's hand (1 unit above a shooter at the origin) to an enemy.
float FromHand(Vec3 enemy, float speed) { return Distance({0, 1, 0}, enemy) * 0.02f / speed; }

// ---- reach and choice -----------------------------------------------------------------------------

struct ReachCase {
  const char* what;
  bool secondKind;
  float ahead;  // enemy z minus character z
  bool inReach;
};
// Makes a failing case print its description.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ReachTest : public ShooterFixture, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, OnlyEnemiesStrictlyWithinReachAreChosen) {
  const ReachCase c = GetParam();
  // The cast gives both arms of the conditional a common type. The character stands at z = -3 so
  // that reach measured from the origin would show: an enemy 47 ahead is at z = 44, which would
  // wrongly be inside the second kind's 45.
  BasketShooter& s = c.secondKind ? static_cast<BasketShooter&>(MakeShooter<BasketPlayer2>(BallType::Normal, {0, 0, -3}))
                                  : MakeShooter<BasketPlayer>(BallType::Normal, {0, 0, -3});
  Show(s);
  // The 4 units sideways show that only z counts. At 49.9 ahead the straight line is about 50.06,
  // beyond 50, and the enemy is still in reach.
  TestEnemy& e = AddEnemy(engine, {4, 0, -3 + c.ahead});
  // The choice is made during a frame, so the enemy is seen only after a step.
  Step();
  EXPECT_EQ(s.currentEnemy() == &e, c.inReach) << c.what;
  EXPECT_EQ(bar(0).IsEnemyActive, c.inReach) << c.what;
}

// The value 47 appears for both kinds because it lies between their limits of 45 and 50, so a
// reach mixed up between the kinds fails here.
INSTANTIATE_TEST_SUITE_P(
    Table, ReachTest,
    ::testing::Values(ReachCase{"first kind, just inside", false, 49.9f, true},
                      ReachCase{"first kind, exactly 50 is out", false, 50, false},
                      ReachCase{"first kind, 47 is in", false, 47, true},
                      ReachCase{"second kind, 47 is out", true, 47, false},
                      ReachCase{"second kind, exactly 45 is out", true, 45, false},
                      ReachCase{"second kind, just inside", true, 44.9f, true},
                      ReachCase{"behind the character: no lower bound", false, -5, true}));

TEST_F(ShooterTest, TheNearestEnemyWinsAndOnATieTheEarlierOne) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  Show(s);
  AddEnemy(engine, {-5, 0, 30});
  // It is neither the first spawned nor the closest in a straight line: about 20.9 away, against
  // 20 for the enemy after it. It wins only if z decides first and spawn order settles the tie.
  TestEnemy& first = AddEnemy(engine, {6, 0, 20});
  AddEnemy(engine, {0, 0, 20});  // level with `first`, spawned later
  Step();
  EXPECT_EQ(s.currentEnemy(), &first);
}

TEST_F(ShooterTest, WithNoEnemyInReachItNeitherTurnsNorReports) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  Show(s);
  // Taken after Show, because the grow-in turns the character as well.
  const Quat before = s.transform().rotation();
  // At 60 it is out of reach, and far enough to the side that aiming at it would visibly change
  // the rotation.
  AddEnemy(engine, {20, 0, 60});
  Step(10);
  EXPECT_EQ(s.currentEnemy(), nullptr);
  EXPECT_FALSE(bar(0).IsEnemyActive);
  EXPECT_EQ(s.transform().rotation(), before);
}

TEST_F(ShooterTest, AnEmptyRegistryKeepsTheLastChoiceAndFlag) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  Show(s);
  TestEnemy& e = AddEnemy(engine, {0, 0, 20});
  Step();
  // Only the list is emptied. The enemy object lives on, so the remembered choice still points at
  // something that exists.
  EnemyManager::Instance(engine)->enemies.clear();
  Step(5);
  EXPECT_EQ(s.currentEnemy(), &e);
  EXPECT_TRUE(bar(0).IsEnemyActive);
}

TEST_F(ShooterTest, TurningClosesInWithoutOvershooting) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  Show(s);
  AddEnemy(engine, {20, 0, 20});  // 45 degrees to the right
  const Quat target = Quat::LookRotation({20, 0, 20});
  float last = Angle(s.transform().rotation(), target);
  for (int i = 0; i < 120; ++i) {
    Step();
    const float now = Angle(s.transform().rotation(), target);
    // The angle may never grow from one frame to the next, which is what an overshoot would make
    // it do. The small allowance is for rounding.
    ASSERT_LE(now, last + 1e-3f) << "frame " << i;
    last = now;
  }
  // 120 frames are 2 s, enough at the fixture's rotation speed of 5 to close the 45 degrees to
  // less than one.
  EXPECT_LT(last, 1.0f);
}

// ---- shots and release ----------------------------------------------------------------------------

TEST_F(ShooterTest, ATripleShotThrowsThreeBallsAndTheThirdLandsFirst) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  s.shootType = ShootType::Triple;
  Show(s);
  const Vec3 at{0, 0, 36};  // straight ahead: the shooter does not turn
  TestEnemy& e = AddEnemy(engine, at);
  Step();
  // This only fills the hand; the balls leave it in ShootAnim.
  s.ShootBall();
  EXPECT_EQ(s.ballsInHand(), 3u);
  s.ShootAnim();
  ASSERT_EQ(e.handOvers.size(), 3u);
  // The hand is 1 unit up, so the distance is the root of 36 * 36 + 1, about 36.01. Times 0.02
  // that is 0.720, which over 1.4, 1.7 and 2.0 gives about 0.514, 0.424 and 0.360 s.
  EXPECT_NEAR(e.handOvers[0].time, FromHand(at, 1.4f), 1e-6f);
  EXPECT_NEAR(e.handOvers[1].time, FromHand(at, 1.7f), 1e-6f);
  EXPECT_NEAR(e.handOvers[2].time, FromHand(at, 2.0f), 1e-6f);
  EXPECT_LT(e.handOvers[2].time, e.handOvers[1].time);
  EXPECT_LT(e.handOvers[1].time, e.handOvers[0].time);
  EXPECT_EQ(s.ballsInHand(), 0u);
  EXPECT_EQ(s.currentEnemy(), nullptr);  // chosen again next frame
  // Each ball carries the full damage; it is not shared out among the three.
  for (const auto& h : e.handOvers) EXPECT_FLOAT_EQ(h.damage, 20);
}

TEST_F(ShooterTest, TwoShotsBeforeAReleaseLeaveTogetherBySpeedOfTheirPlaceInTheHand) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  s.shootType = ShootType::Double;
  Show(s);
  const Vec3 at{0, 0, 15};
  TestEnemy& e = AddEnemy(engine, at);
  Step();
  s.ShootBall();
  s.ShootBall();
  EXPECT_EQ(s.ballsInHand(), 4u);
  s.ShootAnim();
  ASSERT_EQ(e.handOvers.size(), 4u);
  // The factor goes by place in the hand, not by place in the shot: the second shot's balls are
  // entries 2 and 3, so they get 2.0 and 1.4, not 1.4 and 1.7 again.
  const float factors[] = {1.4f, 1.7f, 2.0f, 1.4f};  // beyond the third: the first ball's
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(e.handOvers[i].time, FromHand(at, factors[i]), 1e-6f) << i;
}

TEST_F(ShooterTest, WithTheRegistryEmptiedANormalShotIsNothingButADoubleShotIsThrownAway) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  Show(s);
  AddEnemy(engine, {0, 0, 20});
  Step();
  EnemyManager::Instance(engine)->enemies.clear();  // the remembered enemy still exists
  s.ShootBall();
  EXPECT_EQ(s.ballsInHand(), 0u);

  s.shootType = ShootType::Double;
  s.ShootBall();
  // The double shot goes by the remembered enemy alone, so the emptied list does not stop it here.
  // The balls look for a target only on release.
  EXPECT_EQ(s.ballsInHand(), 2u);
  s.ShootAnim();
  // Balls without a target are destroyed; the step lets that take effect before they are counted.
  Step();
  EXPECT_TRUE(LiveBalls().empty());
}

TEST_F(ShooterTest, NoChosenEnemyNoShot) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  s.shootType = ShootType::Triple;
  Show(s);
  s.ShootBall();
  EXPECT_EQ(s.ballsInHand(), 0u);
}

TEST_F(ShooterTest, BallsWaitInTheHandWithTheTemplatesSizeAndALevelPose) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Fire);
  s.shootType = ShootType::Double;
  Show(s);
  AddEnemy(engine, {10, 0, 20});
  Step(30);  // turned towards the enemy
  s.ShootBall();
  for (Ball* b : LiveBalls()) {
    // Waiting balls are children of the hand, so they move with the character until the release.
    EXPECT_EQ(b->transform().parent(), s.spawnPoint.Get());
    EXPECT_EQ(b->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(b->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(b->isFire());
  }
}

class RicochetFlagTest : public ShooterFixture, public ::testing::WithParamInterface<BallType> {};

TEST_P(RicochetFlagTest, OnlyNormalBallsCarryTheCharactersRicochetFlag) {
  const BallType type = GetParam();
  BasketPlayer& s = MakeShooter<BasketPlayer>(type);
  s.isRicochet = true;
  Show(s);
  TestEnemy& a = AddEnemy(engine, {0, 0, 20});
  // Needed for the normal case: a ricochet ball that finds only one enemy drops its flag before
  // the hand-over, and the test would then read false for every kind.
  AddEnemy(engine, {0, 0, 30});
  Step();
  s.ShootBall();
  s.ShootAnim();
  ASSERT_EQ(a.handOvers.size(), 1u);
  // The expectations are derived from the parameter, so one body serves the three kinds.
  EXPECT_EQ(a.handOvers[0].ricochet, type == BallType::Normal);
  EXPECT_EQ(a.handOvers[0].isBomb, type == BallType::Bomb);
  EXPECT_EQ(a.handOvers[0].isFire, type == BallType::Fire);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RicochetFlagTest, ::testing::Values(BallType::Normal, BallType::Fire, BallType::Bomb));

// ---- appearance -----------------------------------------------------------------------------------

struct BonusCase {
  bool secondKind;
  BallType type;
  float bonus;
};
void PrintTo(const BonusCase& c, std::ostream* os) {
  *os << (c.secondKind ? "BasketPlayer2 " : "BasketPlayer ") << Player::Name(c.type);
}

class KindBonusTest : public ShooterFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(KindBonusTest, ShowingAddsTheUpgradeAndTheKindBonusOnce) {
  const BonusCase c = GetParam();
  // Set before Show, since the upgrade is read at that moment. The odd 3 keeps it apart from the
  // bonuses: a bomb shooter of the first kind gets 20 + 3 + 40 = 63, one of the second kind 20 + 3
  // + 5 = 28.
  UpgradeManager::Instance(engine)->damageValue = 3;
  BasketShooter& s = c.secondKind ? static_cast<BasketShooter&>(MakeShooter<BasketPlayer2>(c.type))
                                  : MakeShooter<BasketPlayer>(c.type);
  Show(s);
  EXPECT_FLOAT_EQ(s.ballDamage, 20 + 3 + c.bonus);
  UpgradeManager::Instance(engine)->damageValue = 50;  // bought later: no change for a shown character
  EXPECT_FLOAT_EQ(s.ballDamage, 20 + 3 + c.bonus);
}

// Normal shooters have no bonus in either kind; fire and bomb bonuses are far smaller for the
// second kind.
INSTANTIATE_TEST_SUITE_P(Table, KindBonusTest,
                         ::testing::Values(BonusCase{false, BallType::Normal, 0}, BonusCase{false, BallType::Fire, 10},
                                           BonusCase{false, BallType::Bomb, 40}, BonusCase{true, BallType::Normal, 0},
                                           BonusCase{true, BallType::Fire, 1}, BonusCase{true, BallType::Bomb, 5}));

TEST_F(ShooterTest, AFireCharacterStartsBarOneAndAnswersOnlyTheFireShot) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Fire);
  Show(s);
  EXPECT_TRUE(bar(1).isSkillStart());
  EXPECT_FALSE(bar(0).isSkillStart());
  EXPECT_EQ(s.currentBar(), &bar(1));
  // Without a chosen enemy no shot would fill the hand, and the zero after the two wrong events
  // would prove nothing.
  AddEnemy(engine, {0, 0, 20});
  Step();
  skills->OnShotNormal.Raise();
  skills->OnShotBomb.Raise();
  EXPECT_EQ(s.ballsInHand(), 0u);
  skills->OnShotFire.Raise();
  EXPECT_EQ(s.ballsInHand(), 1u);
}

TEST_F(ShooterTest, ShowingGrowsInWithOneFullSpin) {
  BasketPlayer& s = MakeShooter<BasketPlayer>(BallType::Normal);
  // Activated directly, because the Show helper would run past the whole grow-in.
  s.gameObject().SetActive(true);
  EXPECT_EQ(s.transform().localScale(), Vec3(0, 0, 0));
  // 15 frames are 0.25 s of a 0.5 s grow-in. The 20 that follow go past its end at frame 30, as do
  // the 40 of the Show helper.
  Step(15);  // halfway
  EXPECT_NEAR(s.transform().localScale().x, 0.5f, 0.02f);
  EXPECT_NEAR(s.transform().eulerAngles().y, 180, 3);
  Step(20);
  EXPECT_EQ(s.transform().localScale(), Vec3(1, 1, 1));
}

// ---- the second kind ------------------------------------------------------------------------------

TEST_F(ShooterTest, TheSecondKindReleasesAfterPointFourSecondsAndOneReleaseTakesBothShots) {
  BasketPlayer2& s = MakeShooter<BasketPlayer2>(BallType::Normal);
  Show(s);
  const Vec3 at{0, 0, 20};
  TestEnemy& e = AddEnemy(engine, at);
  Step();
  s.ShootBall();
  Step(12);  // 0.2 s: a second shot before the first release
  s.ShootBall();
  EXPECT_EQ(s.ballsInHand(), 2u);
  // Frame 23 counted from the first shot, one short of the 24 that make 0.4 s.
  Step(11);
  EXPECT_TRUE(e.handOvers.empty());
  Step(1);  // 0.4 s after the first shot
  ASSERT_EQ(e.handOvers.size(), 2u);
  EXPECT_NEAR(e.handOvers[0].time, FromHand(at, 1.4f), 1e-6f);
  EXPECT_NEAR(e.handOvers[1].time, FromHand(at, 1.7f), 1e-6f);
  // Frame 36 is 0.4 s after the second shot. Its ball has already gone with the first release, so
  // nothing may be handed over again.
  Step(12);  // the second shot's release finds the hand empty
  EXPECT_EQ(e.handOvers.size(), 2u);
}

TEST_F(ShooterTest, TheSecondKindsDoubledSpawnSizeStaysOnlyOnBallsBeyondTheShot) {
  BasketPlayer2& s = MakeShooter<BasketPlayer2>(BallType::Normal);
  Show(s);
  AddEnemy(engine, {0, 0, 20});
  Step();
  s.ShootBall();  // one ball: entry 0 takes the template's size
  s.shootType = ShootType::Double;
  // The reset counts from the start of the hand, not from the new balls. The shot adds entries 1
  // and 2, but a double shot resets entries 0 and 1, so the last ball keeps the spawn scale of 2.
  s.ShootBall();  // two more: entries 0 and 1 are reset, entry 2 keeps twice its size
  // The checks below rely on the balls being listed in the order they were created.
  std::vector<Ball*> hand = LiveBalls();
  ASSERT_EQ(hand.size(), 3u);
  EXPECT_EQ(hand[0]->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(hand[1]->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(hand[2]->transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(ShooterTest, TheSecondKindTurnsItsLeftSideToTheEnemyAndStaysUpright) {
  BasketPlayer2& s = MakeShooter<BasketPlayer2>(BallType::Normal);
  // 60 times a frame of 1/60 s is 1, a full turn to the target in a single step.
  s.rotationSpeed = 60;  // the whole way in one frame
  Show(s);
  AddEnemy(engine, {0, 12, 30});  // well above the character
  Step(3);
  // Facing the enemy sideways means that the left direction ends up along +z. Its y stays 0
  // although the enemy is 12 units higher, so height is left out of the aim.
  const Vec3 left = s.transform().rotation() * Vec3::Left();
  EXPECT_NEAR(left.x, 0, 1e-3f);
  EXPECT_NEAR(left.y, 0, 1e-3f);
  EXPECT_NEAR(left.z, 1, 1e-3f);
  EXPECT_NEAR(s.transform().up().y, 1, 1e-4f);
}

}  // namespace
}  // namespace hs::game
