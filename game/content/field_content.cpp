#include "game/content/field_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "game/content/enemy_content.h"
#include "game/content/content_file.h"
#include "platform/json/json_reader.h"
#include "game/content/player_content.h"
#include "game/content/skill_kinds.h"
#include "game/content/sprite_names.h"
#include "platform/math/format.h"
#include "platform/effects/particle_preset.h"
#include "platform/ui/material.h"

namespace hs::game {

namespace {

using json = nlohmann::json;

constexpr float kBarrelSpawnZ = 90;      // where the spawners make barrels
constexpr float kTutorialBarrelWait = 11;  // game seconds the tutorial's barrel rolls before its step

// Looks the key up itself instead of through a typed getter of the reader, so it repeats the
// failed, object and missing checks. A failure returns a default Color that callers never need to
// test, because the reader holds the error.
Color ReadColor(JsonReader& r, const json& obj, std::string_view path, const char* key) {
  if (r.failed()) return {};
  const std::string at = JsonReader::Join(path, key);
  if (!obj.is_object() || !obj.contains(key)) {
    r.Fail(at, "is missing");
    return {};
  }
  const json& v = obj[key];
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    r.Fail(at, "must be a list of 3 or 4 numbers from 0 to 1");
    return {};
  }
  // Starting from ones makes a list of three opaque: [1, 0.5, 0] gives an alpha of 1, and a fourth
  // entry replaces it.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number() || v[i].get<double>() < 0 || v[i].get<double>() > 1) {
      r.Fail(JsonReader::Index(at, i), "must be a number from 0 to 1");
      return {};
    }
    c[i] = v[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

// Takes both bounds and no fallback, so each field read through it is required. The range is
// checked on the double, before it is narrowed to float; a failed read yields min.
float Num(JsonReader& r, const json& obj, std::string_view path, const char* key, double min, double max) {
  return static_cast<float>(r.Number(obj, path, key, min, max));
}

// All six fields must be present in the file: the defaults in UIBurstDef do not stand in for a
// missing one. The lower bound of travelTime keeps a flight's duration above zero.
UIBurstDef ReadBurst(JsonReader& r, const json& obj, std::string_view path) {
  UIBurstDef b;
  b.burstCount = r.Int(obj, path, "burstCount", 1, 200);
  b.travelTime = Num(r, obj, path, "travelTime", 0.05, 10);
  b.launchInterval = Num(r, obj, path, "launchInterval", 0, 2);
  b.spread = Num(r, obj, path, "spread", 0, 2000);
  b.size = Num(r, obj, path, "size", 1, 500);
  b.color = ReadColor(r, obj, path, "color");
  return b;
}

// A particle effect of the content's library.
void CheckEffect(JsonReader& r, const ParticlePresetLibrary& library, const std::string& name, std::string_view path) {
  // After a failed read the name is only a placeholder, so looking it up would tell nothing about
  // the file.
  if (r.failed()) return;
  if (library.Find(name)) return;
  std::string known;
  for (const std::string& n : library.Names()) known += (known.empty() ? "" : ", ") + n;
  r.Fail(path, "must name a particle effect (" + known + "; found \"" + name + "\")");
}

// Needs at least one entry and keeps duplicates and order as written. The range 0 to 31 is what
// lets TouchMask shift by each layer within 32 bits.
std::vector<int> ReadLayers(JsonReader& r, const json& obj, std::string_view path, const char* key) {
  std::vector<int> out;
  const json* list = r.Array(obj, path, key, 1);
  if (!list) return out;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const json& e = (*list)[i];
    // An unsigned value of 2^63 or more turns negative when read as int64, so the test against 0
    // refuses it too.
    if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 31) {
      r.Fail(JsonReader::Index(JsonReader::Join(path, key), i), "must be a layer number from 0 to 31");
      break;
    }
    out.push_back(static_cast<int>(e.get<int64_t>()));
  }
  return out;
}

// Reads all sections first and compares them with each other and with the rest of the game
// afterwards. The `if` around a section does not make it optional: Object records a failure when
// the section is absent, and the null pointer merely skips its fields.
void ReadField(JsonReader& r, const GameContent& game, FieldContent& c) {
  const json& root = r.root();
  c.touchLayers = ReadLayers(r, root, "", "touchLayers");

  if (const json* coin = r.Object(root, "", "coin")) {
    CoinDef& d = c.coin;
    d.layer = r.Int(*coin, "coin", "layer", 0, 31);
    d.shapeRadius = Num(r, *coin, "coin", "shapeRadius", 0.05, 20);
    d.diameter = Num(r, *coin, "coin", "diameter", 0.05, 20);
    d.thickness = Num(r, *coin, "coin", "thickness", 0.01, 20);
    d.color = ReadColor(r, *coin, "coin", "color");
    d.emissive = Num(r, *coin, "coin", "emissive", 0, 1);
    d.metallic = Num(r, *coin, "coin", "metallic", 0, 1);
    d.flashColor = ReadColor(r, *coin, "coin", "flashColor");
    // The nested path is spelled out by hand, so a bad field inside is reported as, say,
    // coin.xpBurst.size.
    if (const json* burst = r.Object(*coin, "coin", "xpBurst")) d.xpBurst = ReadBurst(r, *burst, "coin.xpBurst");
  }
  if (const json* xp = r.Object(root, "", "xpPickup")) {
    c.xp.effect = r.String(*xp, "xpPickup", "effect");
    c.xp.color = ReadColor(r, *xp, "xpPickup", "color");
    CheckEffect(r, game.particles, c.xp.effect, "xpPickup.effect");
  }
  if (const json* barrel = r.Object(root, "", "barrel")) {
    BarrelDef& d = c.barrel;
    d.layer = r.Int(*barrel, "barrel", "layer", 0, 31);
    d.shapeRadius = Num(r, *barrel, "barrel", "shapeRadius", 0.05, 20);
    d.speed = Num(r, *barrel, "barrel", "speed", 0.01, 100);
    d.rotateSpeed = Num(r, *barrel, "barrel", "rotateSpeed", -3600, 3600);
    d.radius = Num(r, *barrel, "barrel", "radius", 0, 100);
    d.damage = Num(r, *barrel, "barrel", "damage", 0, 1e6);
    d.diameter = Num(r, *barrel, "barrel", "diameter", 0.05, 20);
    d.length = Num(r, *barrel, "barrel", "length", 0.05, 20);
    d.color = ReadColor(r, *barrel, "barrel", "color");
    d.explosionEffect = r.String(*barrel, "barrel", "explosionEffect");
    CheckEffect(r, game.particles, d.explosionEffect, "barrel.explosionEffect");
  }
  if (const json* panels = r.Object(root, "", "resultPanels"))
    if (const json* burst = r.Object(*panels, "resultPanels", "successBurst"))
      c.successBurst = ReadBurst(r, *burst, "resultPanels.successBurst");
  if (const json* tester = r.Object(root, "", "animationTester"))
    c.testerDelay = Num(r, *tester, "animationTester", "delay", 0, 60);
  // The rules below relate several fields to each other, which makes sense only once all of them
  // hold values from the file.
  if (r.failed()) return;

  // Layers: taps reach coins and barrels only, and neither lies on a layer the game uses otherwise.
  if (c.coin.layer == c.barrel.layer) return r.Fail("barrel.layer", "must differ from coin.layer");
  // Comparing sets ignores order and repeats: with the coin on 10 and the barrel on 11, the list
  // [11, 10, 11] passes, while [10] or [10, 11, 12] is refused.
  const std::set<int> wanted{c.coin.layer, c.barrel.layer};
  const std::set<int> given(c.touchLayers.begin(), c.touchLayers.end());
  if (given != wanted)
    return r.Fail("touchLayers", "must hold exactly the coin's and the barrel's layers (" +
                                     std::to_string(c.coin.layer) + " and " + std::to_string(c.barrel.layer) + ")");
  // Without enemy content there are no layers to compare with, so this rule is skipped rather than
  // failed.
  if (const EnemyContent* enemies = game.enemies.get()) {
    for (const auto& [name, layer] : {std::pair{"coin.layer", c.coin.layer}, std::pair{"barrel.layer", c.barrel.layer}}) {
      if (layer == enemies->enemyLayer || layer == enemies->wallLayer)
        return r.Fail(name, "must differ from the enemies' layer (" + std::to_string(enemies->enemyLayer) +
                                ") and the wall's (" + std::to_string(enemies->wallLayer) + ")");
    }
  }
  // The tutorial's barrel is highlighted 11 s of game time after it starts rolling: it must still be
  // in the lane, in front of the first level's wall.
  if (!game.levels.empty()) {
    // With a wall at z = 2 the lane is 88 long and the limit is 88 / 11 = 8: a speed of 4 has
    // covered 44 by then and passes, while exactly 8 reaches the wall and is refused. A wall at or
    // beyond the spawn point leaves no speed that passes.
    const float lane = kBarrelSpawnZ - game.levels[0].wallZ;
    if (c.barrel.speed * kTutorialBarrelWait >= lane)
      return r.Fail("barrel.speed", "must be below " + FormatNumber(lane / kTutorialBarrelWait) +
                                        " so that the tutorial's barrel is still rolling when its step comes (found " +
                                        FormatNumber(c.barrel.speed) + ")");
  }
}

// Seconds for a message, to a tenth of a millisecond: sums such as 5 x 0.09 read 0.45, not the
// float's 0.45000002.
std::string Seconds(float s) { return FormatNumber(static_cast<float>(std::round(static_cast<double>(s) * 1e4) / 1e4)); }

void ReadUpgrades(JsonReader& r, const GameContent& game, FieldContent& c) {
  const json& root = r.root();
  if (const json* g = r.Object(root, "", "greyscaleMaterial")) {
    c.greyscale.shader = r.String(*g, "greyscaleMaterial", "shader");
    c.greyscale.effectAmount = Num(r, *g, "greyscaleMaterial", kEffectAmount, 0, 1);
    c.greyscale.brightnessAmount = Num(r, *g, "greyscaleMaterial", kBrightnessAmount, 0, 4);
  }
  const json* list = r.Array(root, "", "upgrades", 1);
  if (!list) return;
  std::set<std::string> names;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("upgrades", i);
    const json& u = (*list)[i];
    UpgradeDef d;
    const std::string kind = r.String(u, path, "kind");
    if (kind == "damage") d.kind = UpgradeKind::Damage;
    else if (kind == "hp") d.kind = UpgradeKind::Hp;
    else if (kind == "rate") d.kind = UpgradeKind::Rate;
    else if (!r.failed()) r.Fail(JsonReader::Join(path, "kind"), "must be \"damage\", \"hp\" or \"rate\" (found \"" + kind + "\")");
    d.upgradeName = r.String(u, path, "upgradeName");
    if (!r.failed() && d.upgradeName.empty()) r.Fail(JsonReader::Join(path, "upgradeName"), "must not be empty");
    if (!r.failed() && !names.insert(d.upgradeName).second)
      r.Fail(JsonReader::Join(path, "upgradeName"), "must differ from the other upgrades' (\"" + d.upgradeName +
                                                        "\" twice would share one stored level)");
    d.title = r.String(u, path, "title");
    d.icon = r.String(u, path, "icon");
    CheckSpriteName(r, JsonReader::Join(path, "icon"), d.icon);
    d.baseValue = Num(r, u, path, "baseValue", -1e6, 1e6);
    d.increaseValue = Num(r, u, path, "increaseValue", -1e6, 1e6);
    d.maxLevel = r.Int(u, path, "maxLevel", 0, 1000);
    d.color = ReadColor(r, u, path, "color");
    if (const json* costs = r.Array(u, path, "upgradeCost")) {
      for (size_t k = 0; k < costs->size() && !r.failed(); ++k) {
        const json& e = (*costs)[k];
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 1000000) {
          r.Fail(JsonReader::Index(JsonReader::Join(path, "upgradeCost"), k), "must be a whole number of coins from 0 to 1000000");
          break;
        }
        d.upgradeCost.push_back(static_cast<int>(e.get<int64_t>()));
      }
      // The price of the top level is shown and compared once it is reached.
      if (!r.failed() && d.upgradeCost.size() < static_cast<size_t>(d.maxLevel) + 1)
        r.Fail(JsonReader::Join(path, "upgradeCost"),
               "must hold a price for every level up to maxLevel, at least " + std::to_string(d.maxLevel + 1) +
                   " entries (found " + std::to_string(d.upgradeCost.size()) + ")");
    }
    if (!r.failed() && d.kind == UpgradeKind::Rate) {
      const float top = d.baseValue + d.increaseValue * static_cast<float>(d.maxLevel);
      if (std::min(d.baseValue, top) < 0)
        r.Fail(path, "must not lengthen the skill bars' periods: its value stays >= 0 at every level");
      // The bars take the rate value off every period, on top of every rate card the player may
      // pick: the worst of both together must still leave each bar its floor.
      if (const PlayerContent* player = game.player.get(); player && !r.failed()) {
        const bool topIsWorst = top >= d.baseValue;
        const float worst = std::max(d.baseValue, top);
        for (size_t b = 0; b < player->bars.size(); ++b) {
          const SkillBarDef& bar = player->bars[b];
          const int cards = player->RateCardsOf(b);
          if (PeriodAfter(bar.needTime, cards, worst) >= kMinSkillPeriod - kSkillPeriodSlack) continue;
          r.Fail(path, "must leave every skill bar a period of at least " + FormatNumber(kMinSkillPeriod) + " s: at level " +
                           std::to_string(topIsWorst ? d.maxLevel : 0) + " it takes " + Seconds(worst) + " s off " +
                           bar.name + "'s " + FormatNumber(bar.needTime) + " s, which its " + std::to_string(cards) +
                           " rate cards (0.25 s each) cut to " + Seconds(PeriodAfter(bar.needTime, cards, 0)) + " s");
          break;
        }
      }
    }
    c.upgrades.push_back(std::move(d));
  }
}

// These fields sit at the top of the file, so their path is empty and messages name the bare key.
// An empty text is accepted, and holePadding may be negative.
void ReadTutorial(JsonReader& r, FieldContent& c) {
  const json& root = r.root();
  TutorialContentDef& t = c.tutorial;
  t.coinText = r.String(root, "", "coinText");
  t.barrelText = r.String(root, "", "barrelText");
  t.secondImage = r.String(root, "", "secondImage");
  t.thirdImage = r.String(root, "", "thirdImage");
  t.holePadding = Num(r, root, "", "holePadding", -200, 200);
  t.dimColor = ReadColor(r, root, "", "dimColor");
}

}  // namespace

// Fills a separate object and stores it as the last step, so on failure content.field keeps what
// it held before. The files are checked in a fixed order, and the first one with an error ends the
// work.
std::optional<std::string> ParseFieldContent(const FieldFiles& files, GameContent& content) {
  auto field = std::make_shared<FieldContent>();
  {
    JsonReader r(files.label + "/field.json", files.field);
    ReadField(r, content, *field);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/upgrades.json", files.upgrades);
    ReadUpgrades(r, content, *field);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/tutorial.json", files.tutorial);
    ReadTutorial(r, *field);
    if (r.failed()) return r.error();
  }
  // Copies the mask, so enemy content set or changed later does not reach it; without enemies it
  // stays 0. Enemy layer 8 gives 256.
  if (const EnemyContent* enemies = content.enemies.get()) field->enemyMask = enemies->EnemyMask();
  content.field = std::move(field);
  return std::nullopt;
}

// Reads all three files before any is parsed, so an unreadable one is reported ahead of a mistake
// in another. That message shows the real path, while parse errors show the label.
std::optional<std::string> LoadFieldContent(const std::filesystem::path& dir, const std::string& label,
                                            GameContent& content) {
  FieldFiles files;
  files.label = label;
  // Each pair carries a pointer into `files`, so the assignment through `text` fills the struct
  // although the pair itself is a copy.
  for (auto [name, text] : {std::pair{"field.json", &files.field}, std::pair{"upgrades.json", &files.upgrades},
                            std::pair{"tutorial.json", &files.tutorial}}) {
    auto read = ReadContentFile(dir / name);
    if (!read) return (dir / name).string() + ": cannot be read (missing or unreadable)";
    *text = std::move(*read);
  }
  return ParseFieldContent(files, content);
}

}  // namespace hs::game
