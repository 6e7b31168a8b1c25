// The baked content (the browser's form): the repository's content reads back field for field; a
// change in any part is carried by the bake and seen by the comparison; a file that is not whole is
// refused with one message naming it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/content/baked_content.h"
#include "game/content/content_bake.h"
#include "game/content/content_compare.h"
#include "game/content/enemy_content.h"
#include "game/content/field_content.h"
#include "game/content/player_content.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::RepositoryContent;

GameContent ReadBack(const std::string& bytes) {
  auto read = ReadBakedContent(bytes, "content.baked");
  if (auto* error = std::get_if<ContentError>(&read)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<GameContent>(std::move(read));
}

TEST(BakedContent, TheRepositoryContentReadsBackFieldForField) {
  const GameContent& json = *RepositoryContent();
  const std::string bytes = BakeContent(json);
  const GameContent baked = ReadBack(bytes);
  EXPECT_TRUE(SameContent(json, baked));
  // The same content bakes to the same bytes, whichever form it was read from.
  EXPECT_EQ(BakeContent(baked), bytes);
}

// A copy of the subsystem content behind `part`, changed by `edit`.
template <class T>
void Edit(std::shared_ptr<const T>& part, const std::function<void(T&)>& edit) {
  auto copy = std::make_shared<T>(*part);
  edit(*copy);
  part = std::move(copy);
}

// The same machine with one change to its parts.
AnimatorControllerRef EditMachine(const AnimatorControllerRef& machine,
                                  const std::function<void(AnimatorController::Parts&)>& edit) {
  AnimatorController::Parts parts{machine->name(), machine->parameters(), machine->states(),
                                  machine->anyStateTransitions(), machine->defaultState()};
  edit(parts);
  return AnimatorController::FromBuiltParts(std::move(parts));
}

struct Change {
  const char* name;
  std::function<void(GameContent&)> apply;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class BakedContentChange : public ::testing::TestWithParam<Change> {};

// Deep in each part of the content: the comparison sees the change, and the bake carries it.
TEST_P(BakedContentChange, IsSeenAndCarried) {
  const GameContent& original = *RepositoryContent();
  GameContent changed = original;
  GetParam().apply(changed);
  EXPECT_FALSE(SameContent(original, changed));
  EXPECT_NE(BakeContent(changed), BakeContent(original));
  EXPECT_TRUE(SameContent(changed, ReadBack(BakeContent(changed))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BakedContentChange,
    ::testing::Values(
        Change{"threshold", [](GameContent& c) { c.settings.needLevelValue.back() += 1; }},
        Change{"cameraFit", [](GameContent& c) { c.cameras.back().fitAspect += 0.125f; }},
        Change{"randomLevelEnemy", [](GameContent& c) { c.randomLevels.back().enemies.back() += "x"; }},
        Change{"soundSecondTone",
               [](GameContent& c) {
                 auto& second = c.sounds.front().synth.second;
                 second = second ? std::nullopt : std::optional<SecondTone>(SecondTone{});
               }},
        Change{"noMusic", [](GameContent& c) { c.music.reset(); }},
        Change{"musicNote", [](GameContent& c) { c.music->tracks.back().notes.back().level *= 0.5f; }},
        Change{"particleBurst",
               [](GameContent& c) {
                 ParticlePreset p = *c.particles.Find("explosion");
                 p.emission.bursts.push_back({0.5f, 3});
                 c.particles.Set("explosion", p);
               }},
        Change{"particleAdded", [](GameContent& c) { c.particles.Set("sparkle", ParticlePreset{}); }},
        Change{"enemyMachineTransition",
               [](GameContent& c) {
                 Edit<EnemyContent>(c.enemies, [](EnemyContent& e) {
                   e.templates.back().controller = EditMachine(e.templates.back().controller, [](auto& parts) {
                     parts.states.back().transitions.push_back({0, {{0, ConditionMode::Greater, 2}}, true, 0.5f, 0.1f, false});
                   });
                 });
               }},
        Change{"enemyMachineGone",
               [](GameContent& c) { Edit<EnemyContent>(c.enemies, [](EnemyContent& e) { e.templates.front().controller = nullptr; }); }},
        Change{"enemyPartColour",
               [](GameContent& c) {
                 Edit<EnemyContent>(c.enemies, [](EnemyContent& e) { e.templates.back().model.back().color.a = 0.5f; });
               }},
        Change{"waveSandbox", [](GameContent& c) { Edit<EnemyContent>(c.enemies, [](EnemyContent& e) { e.waves.back().sandbox ^= true; }); }},
        Change{"shooterMachineEvent",
               [](GameContent& c) {
                 Edit<PlayerContent>(c.player, [](PlayerContent& p) {
                   for (CharacterDef& d : p.characters)
                     if (d.animator)
                       d.animator = EditMachine(d.animator, [](auto& parts) { parts.states.front().events.push_back({0, "Hit"}); });
                 });
               }},
        Change{"rosterOfALevel",
               [](GameContent& c) { Edit<PlayerContent>(c.player, [](PlayerContent& p) { p.levelRosters.begin()->second += 1; }); }},
        Change{"cardUnlock",
               [](GameContent& c) { Edit<PlayerContent>(c.player, [](PlayerContent& p) { p.cards.back().addNewSkill.push_back(0); }); }},
        Change{"upgradePrice",
               [](GameContent& c) { Edit<FieldContent>(c.field, [](FieldContent& f) { f.upgrades.back().upgradeCost.back() += 1; }); }},
        Change{"tutorialDim",
               [](GameContent& c) { Edit<FieldContent>(c.field, [](FieldContent& f) { f.tutorial.dimColor.a = 0.25f; }); }},
        Change{"noField", [](GameContent& c) { c.field = nullptr; }}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

// ---- files that are not whole -------------------------------------------------------------------

// A baked file whose header fits its (changed) content: a fault of the writer, not of the disk.
std::string WithFittingHeader(std::string bytes, std::string body) {
  bytes.resize(kBakedContentHeaderBytes);
  const uint32_t size = static_cast<uint32_t>(body.size()), crc = BakedChecksum(body);
  for (int i = 0; i < 4; ++i) {
    bytes[8 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    bytes[12 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
  }
  return bytes + body;
}

struct BadFile {
  const char* name;
  std::function<std::string(std::string good)> make;
  std::function<std::string(const std::string& good)> message;
};

void PrintTo(const BadFile& b, std::ostream* out) { *out << b.name; }

std::string ContentBytes(const std::string& good) { return std::to_string(good.size() - kBakedContentHeaderBytes); }

class BadBakedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadBakedFile, IsRefusedWithOneMessageNamingIt) {
  const std::string good = BakeContent(*RepositoryContent());
  auto read = ReadBakedContent(GetParam().make(good), "content.baked");
  ASSERT_TRUE(std::holds_alternative<ContentError>(read));
  EXPECT_EQ(std::get<ContentError>(read).message, "content.baked: " + GetParam().message(good));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBakedFile,
    ::testing::Values(
        BadFile{"empty", [](std::string) { return std::string(); },
                [](auto&) { return std::string("not a baked content file (it does not begin with HSCB)"); }},
        BadFile{"json", [](std::string) { return std::string(R"({"fps": 60})"); },
                [](auto&) { return std::string("not a baked content file (it does not begin with HSCB)"); }},
        BadFile{"headerCut", [](std::string g) { return g.substr(0, 10); },
                [](auto&) { return std::string("is cut short: 10 bytes, less than its 16-byte header"); }},
        BadFile{"otherVersion",
                [](std::string g) {
                  g[4] = static_cast<char>(kBakedContentVersion + 1);
                  return g;
                },
                [](auto&) {
                  return "was baked in format version " + std::to_string(kBakedContentVersion + 1) +
                         "; this program reads version " + std::to_string(kBakedContentVersion) +
                         ": bake the content again with this build's hs_content_tool";
                }},
        BadFile{"contentCut", [](std::string g) { return g.substr(0, g.size() - 100); },
                [](const std::string& g) {
                  return "is cut short: it holds " + std::to_string(g.size() - kBakedContentHeaderBytes - 100) +
                         " bytes of content where its header gives " + ContentBytes(g);
                }},
        BadFile{"bytesAppended", [](std::string g) { return g + "!"; },
                [](const std::string& g) {
                  return "is corrupt: it holds " + std::to_string(g.size() - kBakedContentHeaderBytes + 1) +
                         " bytes of content where its header gives " + ContentBytes(g);
                }},
        BadFile{"oneByteChanged",
                [](std::string g) {
                  g[g.size() / 2] ^= 0x20;
                  return g;
                },
                [](auto&) { return std::string("is corrupt: its checksum does not match its content"); }},
        BadFile{"checksumChanged",
                [](std::string g) {
                  g[12] ^= 1;
                  return g;
                },
                [](auto&) { return std::string("is corrupt: its checksum does not match its content"); }},
        // Checksums that fit content the reader cannot take: a writer that stores less, or more,
        // than the reader reads.
        BadFile{"endsInsideAField",
                [](std::string g) { return WithFittingHeader(g, g.substr(kBakedContentHeaderBytes, g.size() / 2)); },
                [](auto&) { return std::string("is corrupt: its content ends inside a field"); }},
        BadFile{"goesOnPastTheLastField",
                [](std::string g) { return WithFittingHeader(g, g.substr(kBakedContentHeaderBytes) + '\0'); },
                [](auto&) { return std::string("is corrupt: its content goes on past its last field"); }}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST(BakedContent, AMissingFileIsNamed) {
  auto read = ReadBakedContentFile("/nonexistent/content.baked");
  ASSERT_TRUE(std::holds_alternative<ContentError>(read));
  EXPECT_EQ(std::get<ContentError>(read).message, "/nonexistent/content.baked: cannot be read (missing or unreadable)");
}

}  // namespace
}  // namespace hs::game
