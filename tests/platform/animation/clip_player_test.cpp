// The clip player (play, cross-fade, clip ends) and how animation components join the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/animation/clip_player.h"

namespace hs::testing {
namespace {

// Steps an engine frame by frame and compares a clip player's times and blend weight with what the
// elapsed frames must give. The fixture's player starts in its looping 1 s Idle and can fade to a
// 0.71 s Shoot that ends. A frame is 1/60 s, so 30 frames make 0.5 s. The last two tests count
// what the animation system has registered as components are enabled, disabled and destroyed.
class ClipPlayerTest : public AnimationTest {
 protected:
  ClipPlayer& player = engine.CreateObject("shooter").AddComponent<ClipPlayer>(
      std::vector<LegacyClip>{{"Idle", 1.0f, true}, {"Shoot", 0.71f, false}}, "Idle");
};

TEST_F(ClipPlayerTest, ShotCrossFadesInPlaysToItsEndAndFadesBackToIdle) {
  Frames(30);
  EXPECT_TRUE(player.IsPlaying("Idle"));
  EXPECT_NEAR(player.time(), 0.5f, 1e-5f);

  ASSERT_TRUE(player.CrossFade("Shoot", 0.2f));
  EXPECT_EQ(player.previousClip(), "Idle");
  EXPECT_EQ(player.weight(), 0.0f);
  Frames(6);
  EXPECT_NEAR(player.weight(), 0.5f, 1e-5f);
  EXPECT_NEAR(player.previousTime(), 0.6f, 1e-5f);
  // 13 frames since the fade began, 0.217 s, pass its 0.2 s; the faded-out clip is dropped, which
  // reads as an empty name and full weight.
  Frames(7);
  EXPECT_EQ(player.previousClip(), "");
  EXPECT_EQ(player.weight(), 1.0f);

  Frames(29);  // 42 frames of the 0.71 s clip: still short of its end
  EXPECT_TRUE(player.IsPlaying("Shoot"));
  Frames(1);
  EXPECT_FALSE(player.IsPlaying("Shoot"));
  EXPECT_EQ(player.currentClip(), "Shoot");  // holds its last pose
  EXPECT_FLOAT_EQ(player.time(), 0.71f);

  ASSERT_TRUE(player.CrossFade("Idle", 0.2f));
  EXPECT_EQ(player.previousClip(), "Shoot");
  EXPECT_TRUE(player.IsPlaying("Idle"));
}

TEST_F(ClipPlayerTest, CrossFadeKeepsAClipThatIsPlayingAndRestartsOneThatEnded) {
  Frames(1);
  player.CrossFade("Shoot", 0.2f);
  // 0.167 s lies inside both the 0.2 s fade and the 0.71 s clip, so the next call moves neither
  // the time nor the clip being faded out.
  Frames(10);
  player.CrossFade("Shoot", 0.2f);  // a second shot while the first one plays
  EXPECT_NEAR(player.time(), 10 * kDt, 1e-5f);
  EXPECT_EQ(player.previousClip(), "Idle");
  Frames(60);
  player.CrossFade("Shoot", 0.2f);
  EXPECT_EQ(player.time(), 0.0f);
  EXPECT_TRUE(player.IsPlaying("Shoot"));
}

TEST_F(ClipPlayerTest, PlayCutsAndUnknownClipsAreReportedOnce) {
  Frames(1);
  player.CrossFade("Shoot", 0.2f);
  Frames(3);
  ASSERT_TRUE(player.Play("Idle"));
  EXPECT_EQ(player.previousClip(), "");
  EXPECT_EQ(player.time(), 0.0f);
  // Both failures leave Idle playing, and the second adds no message because the name is the same.
  EXPECT_FALSE(player.Play("Run"));
  EXPECT_FALSE(player.CrossFade("Run", 0.2f));
  EXPECT_TRUE(player.IsPlaying("Idle"));
  EXPECT_EQ(messages, (std::vector<std::string>{"clip player on 'shooter': no clip named 'Run'"}));
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, PausedGameHoldsTheClip) {
  Frames(10);
  engine.clock().SetTimeScale(0);
  Frames(10);
  EXPECT_NEAR(player.time(), 10 * kDt, 1e-5f);
}

// ---- the system ----------------------------------------------------------------------------------

TEST(AnimationSystemJoin, ComponentsEnabledBeforeTheSystemExistedArePickedUp) {
  Engine engine;
  ClipPlayer& early = engine.CreateObject("early").AddComponent<ClipPlayer>(
      std::vector<LegacyClip>{{"Idle", 1.0f, true}}, "Idle");
  GameObject& hidden = engine.CreateObject("hidden");
  hidden.SetActive(false);
  ClipPlayer& sleeper = hidden.AddComponent<ClipPlayer>(std::vector<LegacyClip>{{"Idle", 1.0f, true}}, "Idle");
  AnimationSystem& system = engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
  engine.Step(kDt);
  EXPECT_EQ(system.registeredCount(), 1u);
  EXPECT_NEAR(early.time(), kDt, 1e-6f);
  hidden.SetActive(true);
  // Joining late does not make up for the missed step: the sleeper has advanced by this one alone.
  engine.Step(kDt);
  EXPECT_EQ(system.registeredCount(), 2u);
  EXPECT_NEAR(sleeper.time(), kDt, 1e-6f);
}

// Built on the plain fixture, without the "shooter" player, so the animator is the only component
// counted and disabling it must bring the count to 0.
TEST_F(AnimationTest, DisabledAnimatorHoldsAndResumesWhereItWas) {
  Animator& a = Spawn(MustLoad(kEnemyController));
  Frames(10);
  a.SetEnabled(false);
  Frames(10);
  EXPECT_NEAR(a.stateTime(), 10 * kDt, 1e-6);
  EXPECT_EQ(system.registeredCount(), 0u);
  a.SetEnabled(true);
  Frames(10);
  EXPECT_NEAR(a.stateTime(), 20 * kDt, 1e-6);
  engine.DestroyImmediate(a.gameObject());
  EXPECT_EQ(system.registeredCount(), 0u);
  // A step after the destruction shows that the system no longer reaches for the animator; `a`
  // refers to nothing by now.
  Frames(1);
}

}  // namespace
}  // namespace hs::testing
