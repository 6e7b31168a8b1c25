// Tweens bound to a component's object: the object owns them (destroying it ends them before its
// memory goes, and no callback runs) and, for a property, targets them (Kill and Complete of its
// key reach them).
#include "platform/object_tweens/component_tweens.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace hs::test {
namespace {

class Dial : public Component {
 public:
  [[nodiscard]] float value() const noexcept { return value_; }
  void SetValue(float v) noexcept {
    value_ = v;
    ++writes;
  }
  int writes = 0;

 private:
  float value_ = 0;
};

constexpr float kDt = 0.1f;

TEST(ComponentTweens, APropertyTweenEndsWithItsObjectAndAnswersToItsKey) {
  Engine engine;
  Dial& dial = engine.CreateObject("dial").AddComponent<Dial>();
  TweenMember<&Dial::value, &Dial::SetValue>(dial, 1, 1).SetEase(Ease::Linear);
  engine.Step(kDt);
  EXPECT_FLOAT_EQ(dial.value(), 0.1f);
  EXPECT_EQ(engine.tweens().Complete(dial.objectId().Key()), 1);  // its object's key reaches it
  EXPECT_FLOAT_EQ(dial.value(), 1);

  Dial& other = engine.CreateObject("other").AddComponent<Dial>();
  TweenMember<&Dial::value, &Dial::SetValue>(other, 1, 1);
  engine.Step(kDt);
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  engine.DestroyImmediate(other.gameObject());  // its memory goes at the frame's end
  EXPECT_EQ(engine.tweens().activeCount(), 0u);  // the tween ended with it, before that
  engine.Step(kDt);  // (under the sanitizers a write into the freed dial would be caught here)
}

TEST(ComponentTweens, ADelayedCallDiesWithItsOwnerUnlessItRunsFirst) {
  Engine engine;
  Dial& kept = engine.CreateObject("kept").AddComponent<Dial>();
  Dial& gone = engine.CreateObject("gone").AddComponent<Dial>();
  int ranKept = 0, ranGone = 0;
  DelayedCall(kept, 0.15f, [&] { ++ranKept; });
  DelayedCall(gone.gameObject(), 0.15f, [&] { ++ranGone; }).SetTarget(gone.objectId().Key());
  engine.Step(kDt);
  engine.DestroyImmediate(gone.gameObject());
  for (int i = 0; i < 3; ++i) engine.Step(kDt);
  EXPECT_EQ(ranKept, 1);
  EXPECT_EQ(ranGone, 0);
}

TEST(ComponentTweens, AnOwnedSequenceStopsWithItsObject) {
  Engine engine;
  Dial& dial = engine.CreateObject("dial").AddComponent<Dial>();
  int steps = 0;
  OwnedSequence(dial).AppendInterval(0.15f).AppendCallback([&] { ++steps; }).AppendInterval(0.2f).AppendCallback([&] {
    ++steps;
  });
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_EQ(steps, 1);
  engine.DestroyImmediate(dial.gameObject());
  for (int i = 0; i < 5; ++i) engine.Step(kDt);
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace hs::test
