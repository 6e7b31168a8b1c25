// Procedural animation: the game's state and clip names animate as the motions they name, and each
// motion reads as itself (legs in opposition when walking, a fall that stays fallen, a grow-in from
// nothing to full size).
#include "platform/render/pose.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace hs::render {
namespace {

TEST(MotionFromStateName, NamesOfTheGamesClipsAndStates) {
  EXPECT_EQ(MotionFromStateName("walk_slow"), Motion::Walk);
  EXPECT_EQ(MotionFromStateName("Run"), Motion::Walk);
  EXPECT_EQ(MotionFromStateName("shamble"), Motion::Walk);
  EXPECT_EQ(MotionFromStateName("punch"), Motion::Strike);
  EXPECT_EQ(MotionFromStateName("hoop_slam"), Motion::Strike);
  EXPECT_EQ(MotionFromStateName("claw"), Motion::Strike);
  EXPECT_EQ(MotionFromStateName("throw"), Motion::Throw);
  EXPECT_EQ(MotionFromStateName("Shoot"), Motion::Throw);
  EXPECT_EQ(MotionFromStateName("Stagger"), Motion::Hit);
  EXPECT_EQ(MotionFromStateName("hoop_flinch"), Motion::Hit);
  EXPECT_EQ(MotionFromStateName("die"), Motion::Die);
  EXPECT_EQ(MotionFromStateName("GrowIn"), Motion::GrowIn);
  EXPECT_EQ(MotionFromStateName("idle"), Motion::Idle);
  EXPECT_EQ(MotionFromStateName(""), Motion::None);
  // Names of any length read whole: the word at the end of a long one counts.
  for (const size_t length : {95, 96, 97, 300})
    EXPECT_EQ(MotionFromStateName(std::string(length - 4, 'x') + "WALK"), Motion::Walk) << length;
}

// Every state of the animation controllers in `dir` moves: none falls through to a pose that looks
// like standing still except the idle ones. The project ships its controllers, so a missing folder
// or an unreadable file is a failure, never a reason to skip.
void ExpectEveryStateThatIsNotIdleMoves(const std::filesystem::path& dir) {
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << " is missing: the content has no controllers";
  int states = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path() << " is not JSON";
    for (const auto& s : doc.value("states", nlohmann::json::array())) {
      const std::string name = s.value("name", "");
      const std::string clip = s.contains("clip") ? s["clip"].value("name", "") : "";
      const Motion m = MotionFromStateName(clip) != Motion::Idle ? MotionFromStateName(clip) : MotionFromStateName(name);
      if (name == "Idle") {
        EXPECT_EQ(m, Motion::Idle) << entry.path() << " " << name;
      } else {
        EXPECT_NE(m, Motion::Idle) << entry.path() << " state " << name << " (clip " << clip << ")";
      }
      ++states;
    }
  }
  EXPECT_GT(states, 0) << dir << " holds no states";
}

TEST(MotionFromStateName, EveryContentStateThatIsNotIdleMoves) {
  ExpectEveryStateThatIsNotIdleMoves(std::filesystem::path(HS_CONTENT_DIR) / "controllers");
}

// The check fails on content that is not there, where it used to skip.
TEST(MotionFromStateName, AMissingControllerFolderFails) {
  EXPECT_FATAL_FAILURE(ExpectEveryStateThatIsNotIdleMoves(std::filesystem::path(HS_TEST_FIXTURES) / "no_content" / "controllers"),
                       "is missing");
}

TEST(PartPose, WalkingSwingsTheLegsInOppositionAndTheArmsAgainstThem) {
  const float t = 0.25f;  // a quarter into the cycle: the widest stride
  const Pose left = PartPose(Motion::Walk, t, AnimRole::LeftLeg);
  const Pose right = PartPose(Motion::Walk, t, AnimRole::RightLeg);
  const Pose leftArm = PartPose(Motion::Walk, t, AnimRole::LeftArm);
  EXPECT_GT(std::fabs(left.euler.x), 20.0f);
  EXPECT_NEAR(left.euler.x, -right.euler.x, 1e-4f);
  EXPECT_LT(left.euler.x * leftArm.euler.x, 0.0f);
}

TEST(PartPose, ThrowingRaisesTheThrowingArmOverTheHead) {
  float highest = 0;
  for (float t = 0; t < 1; t += 0.05f) highest = std::min(highest, PartPose(Motion::Throw, t, AnimRole::RightArm).euler.x);
  EXPECT_LT(highest, -120.0f);
  EXPECT_NEAR(PartPose(Motion::Throw, 0.999f, AnimRole::RightArm).euler.x, 0.0f, 5.0f);  // back down at the end
}

TEST(FigurePose, DyingTopplesAndStaysDown) {
  EXPECT_NEAR(FigurePose(Motion::Die, 0).euler.x, 0.0f, 1e-4f);
  EXPECT_LT(FigurePose(Motion::Die, 1).euler.x, -80.0f);
  EXPECT_LT(FigurePose(Motion::Die, 3).euler.x, -80.0f);
  EXPECT_LT(FigurePose(Motion::Die, 3).translate.y, -0.5f);  // and sinks out of sight
  EXPECT_FALSE(MotionLoops(Motion::Die));
}

TEST(FigurePose, GrowingInStartsFromNothingAndSettlesAtFullSize) {
  EXPECT_NEAR(FigurePose(Motion::GrowIn, 0).scale, 0.0f, 1e-4f);
  EXPECT_NEAR(FigurePose(Motion::GrowIn, 1).scale, 1.0f, 1e-4f);
  float peak = 0;
  for (float t = 0; t <= 1; t += 0.02f) peak = std::max(peak, FigurePose(Motion::GrowIn, t).scale);
  EXPECT_GT(peak, 1.0f);  // the overshoot that makes it pop
}

TEST(Blend, HalfwayIsBetweenBothPoses) {
  const Pose a{{10, 0, 0}, {0, 1, 0}, 1}, b{{30, 0, 0}, {0, 3, 0}, 2};
  const Pose m = Blend(a, b, 0.5f);
  EXPECT_FLOAT_EQ(m.euler.x, 20);
  EXPECT_FLOAT_EQ(m.translate.y, 2);
  EXPECT_FLOAT_EQ(m.scale, 1.5f);
}

TEST(JointOf, LimbsTurnAboutTheirTopAndTheHeadAboutItsBottom) {
  const Vec3 offset{0.5f, 1.35f, 0}, size{0.2f, 0.8f, 0.2f};
  EXPECT_FLOAT_EQ(JointOf(AnimRole::RightArm, offset, size).y, 1.75f);
  EXPECT_FLOAT_EQ(JointOf(AnimRole::Head, {0, 2, 0}, {0.5f, 0.5f, 0.5f}).y, 1.75f);
  EXPECT_FLOAT_EQ(JointOf(AnimRole::Body, offset, size).y, 1.35f);
}

}  // namespace
}  // namespace hs::render
