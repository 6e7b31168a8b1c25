// Engines side by side: each resolves the ids and references it made, and nothing of another's,
// whichever was made last and whichever goes first.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"

namespace hs {
namespace {

class Marker : public Component {
 public:
  int value = 0;
};

TEST(EnginesSideBySide, EachResolvesItsOwnReferencesThoughTheirSlotsLookAlike) {
  Engine a;
  Engine b;  // made last: it must not take over a's handles
  Marker& inA = a.CreateObject("same").AddComponent<Marker>();
  Marker& inB = b.CreateObject("same").AddComponent<Marker>();
  inA.value = 1;
  inB.value = 2;
  const Ref<Marker> refA(inA), refB(inB);
  // The first slot of each table, first generation: only the engine tells the two ids apart.
  ASSERT_EQ(refA.objectId().index, refB.objectId().index);
  ASSERT_EQ(refA.objectId().generation, refB.objectId().generation);

  EXPECT_EQ(refA->value, 1);
  EXPECT_EQ(refB->value, 2);
  EXPECT_EQ(a.Resolve(refA.objectId()), &inA.gameObject());
  EXPECT_EQ(b.Resolve(refA.objectId()), nullptr);
  EXPECT_EQ(a.Resolve(refB.objectId()), nullptr);

  a.DestroyImmediate(inA.gameObject());
  EXPECT_FALSE(refA);
  ASSERT_TRUE(refB);
  EXPECT_EQ(refB->value, 2);
}

TEST(EnginesSideBySide, AnEngineGoingLeavesTheOtherWhole) {
  auto first = std::make_unique<Engine>();
  Engine second;
  const Ref<Marker> kept(first->CreateObject("kept").AddComponent<Marker>());
  const Ref<Marker> other(second.CreateObject("other").AddComponent<Marker>());
  int raised = 0;
  Event event;
  event.Subscribe(*other, [&raised] { ++raised; });
  event.Subscribe(kept.objectId(), [&raised] { raised += 10; });
  event.Raise();
  EXPECT_EQ(raised, 11);  // both owners alive, in two engines

  first.reset();  // the engine made first goes first
  EXPECT_FALSE(kept);
  EXPECT_FALSE(IsAlive(kept.objectId()));
  EXPECT_TRUE(other);
  event.Raise();
  EXPECT_EQ(raised, 12);  // the gone engine's subscriber is skipped

  Engine third;  // a new engine does not resolve the dropped one's ids either
  third.CreateObject("kept").AddComponent<Marker>();
  EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace hs
