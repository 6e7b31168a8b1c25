// The registry lists exactly the effects on show: an effect joins when enabled on an active object,
// leaves when disabled, deactivated or destroyed, comes back when shown again, and the list keeps
// the order they were enabled in across the holes that leaving makes.
#include "platform/effects/effect_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/effects/cutout_mask.h"

namespace hs {
namespace {

std::vector<const CutoutMask*> Listed(Engine& e) {
  std::vector<const CutoutMask*> out;
  if (const EffectRegistry* r = EffectRegistry::Find(e)) r->masks.ForEach([&](const CutoutMask& m) { out.push_back(&m); });
  return out;
}

TEST(EffectRegistry, ListsExactlyTheEffectsOnShowInTheOrderTheyCame) {
  Engine e;
  GameObject& a = e.CreateObject("A");
  GameObject& b = e.CreateObject("B");
  GameObject& c = e.CreateObject("C");
  CutoutMask& ma = a.AddComponent<CutoutMask>();
  CutoutMask& mb = b.AddComponent<CutoutMask>();
  CutoutMask& mc = c.AddComponent<CutoutMask>();
  EXPECT_EQ(Listed(e), (std::vector<const CutoutMask*>{&ma, &mb, &mc}));

  mb.SetEnabled(false);
  EXPECT_EQ(Listed(e), (std::vector<const CutoutMask*>{&ma, &mc})) << "a disabled effect leaves at once";
  a.SetActive(false);
  EXPECT_EQ(Listed(e), (std::vector<const CutoutMask*>{&mc})) << "so does one whose object is hidden";
  e.Step(1.0f / 60);  // the registry's step closes the holes
  mb.SetEnabled(true);
  a.SetActive(true);
  EXPECT_EQ(Listed(e), (std::vector<const CutoutMask*>{&mc, &mb, &ma})) << "back in the order shown again";

  e.DestroyImmediate(c);
  EXPECT_EQ(Listed(e), (std::vector<const CutoutMask*>{&mb, &ma})) << "a destroyed effect is never walked";
  e.Step(1.0f / 60);
  EXPECT_EQ(EffectRegistry::Find(e)->masks.size(), 2u);
}

}  // namespace
}  // namespace hs
