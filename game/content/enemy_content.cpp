#include "game/content/enemy_content.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "game/content/content_file.h"
#include "game/content/message.h"
#include "platform/json/json_reader.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/math/format.h"

namespace hs::game {

namespace {

using json = nlohmann::json;

constexpr int kTutorialWaves = 10;  // the tutorial keeps wave 1 and removes waves 2 to 10
// What the tutorial makes of the first level: one wave of 6, the first choice after 2 experience
// and the second after 50.
constexpr int kTutorialEnemies = 6;
// CheckExperience uses these in place of the first two entries of needLevelValue for the first
// designed level; from the third choice on it goes back to the table.
constexpr float kTutorialThresholds[] = {2, 50};
// Experience a kill can bring: every coin carries 2, and the hoop kind drops a pickup of 2 more.
constexpr float kCoinExperience = 2;
constexpr float kHoopExperience = 2;

// Ties the spelling used in enemies.json to the enum value. ReadEnemies searches it by name and
// EnemyKindName by kind.
struct Named {
  const char* name;
  EnemyKind kind;
};
// A new kind needs a row here, or ReadEnemies refuses it and EnemyKindName falls back to "Enemy".
// The list of names in the ReadEnemies message is written out by hand and has to be kept in step.
constexpr Named kKinds[] = {{"ZombieEnemy", EnemyKind::Zombie},
                            {"BasketHeadEnemy", EnemyKind::BasketHead},
                            {"DodgeBallEnemy", EnemyKind::DodgeBall},
                            {"NFLEnemy", EnemyKind::NFL},
                            {"PotaEnemy", EnemyKind::Pota}};

struct ShapeName {
  const char* name;
  MeshShape shape;
};
// ReadParts compares these names exactly, case included, and its failure message repeats them by
// hand, so a new shape has to be added in both places.
constexpr ShapeName kShapes[] = {{"Box", MeshShape::Box},         {"Sphere", MeshShape::Sphere},
                                 {"Capsule", MeshShape::Capsule}, {"Cylinder", MeshShape::Cylinder},
                                 {"Cone", MeshShape::Cone},       {"Torus", MeshShape::Torus},
                                 {"Plane", MeshShape::Plane},     {"Ball", MeshShape::Ball}};

struct RoleName {
  const char* name;
  AnimRole role;
};
// "None" has a row of its own because it is also the default text for a part without a role, and
// that default goes through the same search as a written role.
constexpr RoleName kRoles[] = {{"None", AnimRole::None},         {"Body", AnimRole::Body},
                               {"Head", AnimRole::Head},         {"LeftArm", AnimRole::LeftArm},
                               {"RightArm", AnimRole::RightArm}, {"LeftLeg", AnimRole::LeftLeg},
                               {"RightLeg", AnimRole::RightLeg}, {"Weapon", AnimRole::Weapon}};

// "must be one of A, B, C": the rule of a field read through one of the tables above, listing the
// table's own names so that the message cannot miss a row.
template <class Row, size_t N>
std::string OneOf(const Row (&table)[N]) {
  std::string rule = "must be one of ";
  for (size_t i = 0; i < N; ++i) rule.append(i ? ", " : "").append(table[i].name);
  return rule;
}

// Indexes three elements without a check, so the list must hold at least 3; callers ask Floats for
// exactly that many.
Vec3 ToVec3(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }

// The fallback stands in only for a key that is absent. A key that is there but malformed still
// goes through Floats, as a required vector does, instead of quietly becoming the default.
Vec3 OptionalVec3(JsonReader& r, const json& obj, std::string_view path, const char* key, Vec3 fallback) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  return ToVec3(r.Floats(obj, path, key, 3));
}

// Reads a required colour of three or four channels.
Color ReadColor(JsonReader& r, const json& obj, std::string_view path, const char* key) {
  // contains comes before the lookup because indexing a const json object with a key it lacks is
  // undefined behaviour.
  const json* v = obj.is_object() && obj.contains(key) ? &obj[key] : nullptr;
  if (!v) {
    r.Fail(JsonReader::Join(path, key), "is missing");
    return {};
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
    r.Fail(JsonReader::Join(path, key), "must be a list of 3 or 4 numbers from 0 to 1");
    return {};
  }
  // Alpha starts at 1 and is overwritten only by a fourth number: [1, 0.5, 0] gives {1, 0.5, 0,
  // 1}.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v->size(); ++i) {
    const json& e = (*v)[i];
    if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1) {
      r.Fail(JsonReader::Index(JsonReader::Join(path, key), i), "must be a number from 0 to 1");
      return {};
    }
    c[i] = e.get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

std::vector<MeshPartDef> ReadParts(JsonReader& r, const json& list, const std::string& path) {
  std::vector<MeshPartDef> out;
  if (!list.is_array() || list.empty()) {
    r.Fail(path, "must be a list of at least 1 part");
    return out;
  }
  for (size_t i = 0; i < list.size() && !r.failed(); ++i) {
    const std::string p = JsonReader::Index(path, i);
    const json& e = list[i];
    MeshPartDef d;
    d.name = r.String(e, p, "name");
    const std::string shape = r.String(e, p, "shape");
    bool known = false;
    for (const ShapeName& s : kShapes) {
      if (shape == s.name) {
        d.shape = s.shape;
        known = true;
      }
    }
    if (!known && !r.failed())
      r.Fail(JsonReader::Join(p, "shape"), OneOf(kShapes));
    d.size = ToVec3(r.Floats(e, p, "size", 3));
    if (!r.failed() && (d.size.x <= 0 || d.size.y <= 0 || d.size.z <= 0))
      r.Fail(JsonReader::Join(p, "size"), "must be 3 numbers > 0");
    d.offset = OptionalVec3(r, e, p, "offset", {});
    d.rotation = OptionalVec3(r, e, p, "rotation", {});
    d.color = ReadColor(r, e, p, "color");
    d.emissive = static_cast<float>(r.Number(e, p, "emissive", 0, 1, 0.0));
    d.metallic = static_cast<float>(r.Number(e, p, "metallic", 0, 1, 0.0));
    const std::string role = r.String(e, p, "role", std::string("None"));
    known = false;
    for (const RoleName& n : kRoles) {
      if (role == n.name) {
        d.role = n.role;
        known = true;
      }
    }
    if (!known && !r.failed())
      r.Fail(JsonReader::Join(p, "role"), OneOf(kRoles));
    out.push_back(std::move(d));
  }
  return out;
}

// The rules a template's animation machine must keep: the parameters the game sets exist with
// their types, and every event calls an operation that this template's kind has.
void CheckController(JsonReader& r, const std::string& path, const EnemyTemplateDef& t) {
  // Needs the controller already set on the template; ReadEnemies calls this only after the load
  // has succeeded.
  const AnimatorController& c = *t.controller;
  const std::string where = JsonReader::Join(path, "animator");
  // The parameter must exist with exactly this type; a Bool named "Hit" is refused just like a
  // missing one. The index is tested for being negative before the cast to size_t, which would
  // turn -1 into a huge index.
  auto need = [&](const char* name, ParameterType type, const char* why) {
    if (r.failed()) return;
    const int i = c.FindParameter(name);
    if (i < 0 || c.parameters()[static_cast<size_t>(i)].type != type)
      r.Fail(where, t.controllerFile + " needs " + std::string(WithArticle(type)) + " parameter \"" + name + "\" (" +
                        why + ")");
  };
  need("Shoot", ParameterType::Bool, "the attack at the wall");
  need("Hit", ParameterType::Trigger, "the reaction to a hit");
  need("Idle", ParameterType::Trigger, "a lost level idles every enemy");
  if (!t.isBasketPote) need("WalkType", ParameterType::Int, "slow or fast walk; set isBasketPote for a machine without it");
  if (CanRange(t.kind)) need("Die", ParameterType::Trigger, "the death");

  // Collected over all states of the machine, so a ranger may call SpawnBall in one state and
  // ShootAnim in another. These two events depend on the isRanger flag, while MoveStop and
  // MoveStart depend on the kind: a DodgeBallEnemy that is no ranger may use the second pair but
  // not the first.
  bool spawns = false, throws = false;
  for (const AnimatorState& s : c.states()) {
    for (const AnimationEvent& e : s.events) {
      if (r.failed()) return;
      const std::string& f = e.function;
      const std::string at = " (state \"" + s.name + "\")";
      if (f == "Hit") continue;
      if (f == "SpawnBall" || f == "ShootAnim") {
        if (!t.isRanger) {
          r.Fail(where, t.controllerFile + " calls " + f + at + ", which only a ranger (isRanger) has");
          return;
        }
        (f == "SpawnBall" ? spawns : throws) = true;
        continue;
      }
      if (f == "MoveStop" || f == "MoveStart") {
        if (!CanRange(t.kind)) {
          r.Fail(where, t.controllerFile + " calls " + f + at + ", which only DodgeBallEnemy and NFLEnemy have");
          return;
        }
        continue;
      }
      r.Fail(where, t.controllerFile + " calls \"" + f + "\"" + at +
                        ", which no enemy has (Hit, SpawnBall, ShootAnim, MoveStop, MoveStart)");
      return;
    }
  }
  if (t.isRanger && !(spawns && throws) && !r.failed())
    r.Fail(where, t.controllerFile + " must call both SpawnBall and ShootAnim: a ranger throws from its stop");
}

void ReadEnemies(JsonReader& r, const EnemyFiles& files, EnemyContent& c) {
  const json& root = r.root();
  c.enemyLayer = r.Int(root, "", "enemyLayer", 0, 31);
  c.wallLayer = r.Int(root, "", "wallLayer", 0, 31);
  if (!r.failed() && c.wallLayer == c.enemyLayer) r.Fail("wallLayer", "must differ from enemyLayer (blasts search that one)");
  if (const json* wall = r.Object(root, "", "wallTrigger")) {
    c.wallTriggerSize = ToVec3(r.Floats(*wall, "wallTrigger", "size", 3));
    if (!r.failed() && (c.wallTriggerSize.x <= 0 || c.wallTriggerSize.y <= 0 || c.wallTriggerSize.z <= 0))
      r.Fail("wallTrigger.size", "must be 3 numbers > 0");
    c.wallTriggerCenter = OptionalVec3(r, *wall, "wallTrigger", "center", {});
  }
  if (const json* bomb = r.Object(root, "", "bomb")) {
    c.bombRadius = static_cast<float>(r.Number(*bomb, "bomb", "radius", 0.1, 100));
    c.bombDamage = static_cast<float>(r.Number(*bomb, "bomb", "damage", 0, 1e6));
  }
  if (const json* ball = r.Object(root, "", "thrownBall")) {
    c.thrownBallForce = static_cast<float>(r.Number(*ball, "thrownBall", "force", 0, 1e5));
    c.thrownBallDiameter = static_cast<float>(r.Number(*ball, "thrownBall", "diameter", 0.05, 10));
    c.thrownBallColor = ReadColor(r, *ball, "thrownBall", "color");
  }

  std::map<std::string, std::vector<MeshPartDef>, std::less<>> looks;
  if (const json* l = r.Object(root, "", "looks")) {
    for (const auto& [name, parts] : l->items()) {
      if (r.failed()) break;
      looks[name] = ReadParts(r, parts, JsonReader::Join("looks", name));
    }
  }
  auto look = [&](const json& t, const std::string& path, const char* key) -> std::vector<MeshPartDef> {
    const std::string name = r.String(t, path, key);
    if (r.failed()) return {};
    auto it = looks.find(name);
    if (it == looks.end()) {
      r.Fail(JsonReader::Join(path, key), "names no entry of looks (\"" + name + "\")");
      return {};
    }
    return it->second;
  };

  const json* list = r.Array(root, "", "templates", 1);
  if (!list) return;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("templates", i);
    const json& e = (*list)[i];
    EnemyTemplateDef t;
    t.name = r.String(e, path, "name");
    if (!r.failed() && c.FindTemplate(t.name)) r.Fail(JsonReader::Join(path, "name"), "is used twice (\"" + t.name + "\")");
    const std::string kind = r.String(e, path, "kind");
    bool known = false;
    for (const Named& k : kKinds) {
      if (kind == k.name) {
        t.kind = k.kind;
        known = true;
      }
    }
    if (!known && !r.failed())
      r.Fail(JsonReader::Join(path, "kind"), Message({OneOf(kKinds), " (found \"", kind, "\")"}));
    t.baseHealth = static_cast<float>(r.Number(e, path, "baseHealth", 1, 1e6));
    t.health = static_cast<float>(r.Number(e, path, "health", 1, 1e6));
    t.force = static_cast<float>(r.Number(e, path, "force", 0, 1e5, 0.0));
    t.isRanger = r.Bool(e, path, "isRanger", false);
    if (!r.failed() && t.isRanger && !CanRange(t.kind))
      r.Fail(JsonReader::Join(path, "isRanger"), "only DodgeBallEnemy and NFLEnemy can be rangers");
    t.isBasketPote = r.Bool(e, path, "isBasketPote", false);
    t.model = look(e, path, "look");
    if (t.kind == EnemyKind::Pota) t.deadModel = look(e, path, "deadLook");
    t.hitPoint = ToVec3(r.Floats(e, path, "hitPoint", 3));
    t.spawnPoint = OptionalVec3(r, e, path, "spawnPoint", t.spawnPoint);
    t.labelPoint = OptionalVec3(r, e, path, "labelPoint", t.labelPoint);
    if (e.is_object() && e.contains("collider")) {
      if (const json* col = r.Object(e, path, "collider")) {
        const std::string cp = JsonReader::Join(path, "collider");
        t.colliderRadius = static_cast<float>(r.Number(*col, cp, "radius", 0.05, 10));
        t.colliderHeight = static_cast<float>(r.Number(*col, cp, "height", 0.1, 20));
      }
    }
    t.controllerFile = r.String(e, path, "animator");
    if (r.failed()) break;
    const auto text = std::find_if(files.controllers.begin(), files.controllers.end(),
                                   [&](const auto& f) { return f.first == t.controllerFile; });
    if (text == files.controllers.end()) {
      r.Fail(JsonReader::Join(path, "animator"), "names no file of the content folder (\"" + t.controllerFile + "\")");
      break;
    }
    AnimatorControllerResult made = LoadAnimatorController(text->second, files.label + "/" + t.controllerFile);
    if (!made.ok()) {
      r.FailWith(made.error);
      break;
    }
    t.controller = made.controller;
    CheckController(r, path, t);
    c.templates.push_back(std::move(t));
  }
}

// Lists the names of both level lists, quoted and separated by commas, for the message about an
// unknown level.
std::string AllLevelNames(const GameContent& content) {
  std::string out;
  for (const auto* list : {&content.levels, &content.randomLevels})
    for (const LevelDef& d : *list) out += (out.empty() ? "\"" : ", \"") + d.name + "\"";
  return out;
}

// Reads the wave tables and makes sure that tables and levels match both ways: each table names a
// known level, no level has two tables, and no level is left without one. CheckLevels relies on
// this when it dereferences FindWaves.
void ReadWaves(JsonReader& r, const GameContent& content, EnemyContent& c) {
  const json* list = r.Array(r.root(), "", "levels", 1);
  if (!list) return;
  auto isLevel = [&](const std::string& name) {
    for (const auto* l : {&content.levels, &content.randomLevels})
      for (const LevelDef& d : *l)
        if (d.name == name) return true;
    return false;
  };
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("levels", i);
    const json& e = (*list)[i];
    WaveTableDef w;
    w.level = r.String(e, path, "level");
    if (!r.failed() && !isLevel(w.level))
      r.Fail(JsonReader::Join(path, "level"),
             "names no level of levels.json (\"" + w.level + "\"; the levels are " + AllLevelNames(content) + ")");
    if (!r.failed() && c.FindWaves(w.level))
      r.Fail(JsonReader::Join(path, "level"), "has a second table for \"" + w.level + "\"");
    if (const json* counts = r.Array(e, path, "waveSpawnCount", 1)) {
      for (size_t k = 0; k < counts->size() && !r.failed(); ++k) {
        const json& n = (*counts)[k];
        // The range is tested on the 64-bit value before the narrowing to int, so 3000000000 is
        // refused instead of wrapping. A count of 0 is accepted, and so is a wave without enemies;
        // 5.0 is refused because it is not stored as an integer.
        if (!n.is_number_integer() || n.get<int64_t>() < 0 || n.get<int64_t>() > 10000) {
          r.Fail(JsonReader::Index(JsonReader::Join(path, "waveSpawnCount"), k), "must be a whole number >= 0 and <= 10000");
          break;
        }
        w.waveSpawnCount.push_back(static_cast<int>(n.get<int64_t>()));
      }
    }
    // Spare times are accepted, missing ones are not: with counts [3, 5], times [1, 2, 4] pass and
    // [1] is refused.
    if (const json* times = r.Array(e, path, "waveSpawnTime")) {
      for (size_t k = 0; k < times->size() && !r.failed(); ++k) {
        const json& s = (*times)[k];
        if (!s.is_number() || s.get<double>() < 0 || s.get<double>() > 3600) {
          r.Fail(JsonReader::Index(JsonReader::Join(path, "waveSpawnTime"), k), "must be a number of seconds >= 0 and <= 3600");
          break;
        }
        w.waveSpawnTime.push_back(s.get<float>());
      }
    }
    // The routine reads the spawn time of every wave it spawns.
    if (!r.failed() && w.waveSpawnTime.size() < w.waveSpawnCount.size())
      r.Fail(JsonReader::Join(path, "waveSpawnTime"),
             "must hold at least as many entries as waveSpawnCount (" + std::to_string(w.waveSpawnCount.size()) +
                 ", found " + std::to_string(w.waveSpawnTime.size()) + ")");
    w.sandbox = r.Bool(e, path, "sandbox", false);
    c.waves.push_back(std::move(w));
  }
  // The checks below need the complete set of tables; after a failure the loop has stopped early,
  // and levels further down would wrongly seem to have no table.
  if (r.failed()) return;
  for (const auto* l : {&content.levels, &content.randomLevels}) {
    for (const LevelDef& d : *l) {
      if (!c.FindWaves(d.name)) {
        r.Fail("levels", "has no table for level \"" + d.name + "\"");
        return;
      }
    }
  }
  if (!content.levels.empty()) {
    const std::string& first = content.levels.front().name;
    // The index into c.waves is also the index in the file, because each entry was appended in
    // order and a failure has already returned. That is why it can be used for the path in the
    // message.
    for (size_t i = 0; i < c.waves.size(); ++i) {
      if (c.waves[i].level == first && c.waves[i].waveSpawnCount.size() < kTutorialWaves) {
        r.Fail(JsonReader::Join(JsonReader::Index("levels", i), "waveSpawnCount"),
               "the first level needs at least 10 waves: the tutorial keeps the first and removes the next 9 (found " +
                   std::to_string(c.waves[i].waveSpawnCount.size()) + ")");
        return;
      }
    }
  }
}

// The levels' enemy lists against the templates and the wave tables.
void CheckLevels(JsonReader& r, const GameContent& content, const EnemyContent& c) {
  // Pairs each level list with its key in levels.json, so one loop can check both and still report
  // the right path.
  struct List {
    const char* key;
    const std::vector<LevelDef>* levels;
  };
  for (List list : {List{"levels", &content.levels}, List{"randomLevels", &content.randomLevels}}) {
    for (size_t i = 0; i < list.levels->size() && !r.failed(); ++i) {
      const LevelDef& d = (*list.levels)[i];
      const std::string path = JsonReader::Join(JsonReader::Index(list.key, i), "enemies");
      // Cannot be null here: ReadWaves has refused any level without a table, and
      // ParseEnemyContent returns before this check if it did.
      const WaveTableDef& w = *c.FindWaves(d.name);
      const size_t waves = w.waveSpawnCount.size();
      // Waves 1 and 2 draw from the first two templates, later waves from the first three.
      const size_t need = waves > 2 ? 3 : 2;
      if (d.enemies.size() < need) {
        r.Fail(path, "must name at least " + std::to_string(need) + " enemy templates for a level of " +
                         std::to_string(waves) + " waves (found " + std::to_string(d.enemies.size()) + ")");
        return;
      }
      // Goes through the whole list, including entries beyond the third that the waves do not draw
      // from, so a misspelt name is caught wherever it stands.
      for (size_t k = 0; k < d.enemies.size(); ++k) {
        const EnemyTemplateDef* t = c.FindTemplate(d.enemies[k]);
        const std::string at = JsonReader::Index(path, k);
        if (!t) {
          r.Fail(at, "names no template of enemies.json (\"" + d.enemies[k] + "\")");
          return;
        }
        if (!CanDie(t->kind) && !w.sandbox) {
          r.Fail(at, "\"" + t->name + "\" is a " + std::string(EnemyKindName(t->kind)) +
                         ", which never dies, so its wave is never cleared: only a level whose wave table is a "
                         "sandbox may spawn it");
          return;
        }
      }
    }
  }
}

// The most experience one kill of this kind can bring.
float KillExperience(EnemyKind kind) {
  if (!CanDie(kind)) return 0;  // the stagger kinds drop no coin
  return kCoinExperience + (kind == EnemyKind::Pota ? kHoopExperience : 0);
}

// Every skill choice a level can reach needs a threshold of the wave panel's table, and the table
// one entry more (the panel reads the next threshold after the last choice). The most experience a
// level can bring is every enemy of every wave dying as the kind that brings the most, of the kinds
// that wave draws from; the choices it can reach are the thresholds that this much experience
// fills one after the other (the bar empties at each choice).
void CheckExperience(JsonReader& r, const GameContent& content, const EnemyContent& c) {
  const std::vector<float>& table = content.settings.needLevelValue;
  if (table.empty()) return;
  const size_t designed = content.levels.size();
  // One index runs over both lists, designed levels first. A failure left by CheckLevels keeps the
  // loop from starting, so the names looked up below have already been checked.
  for (size_t i = 0; i < designed + content.randomLevels.size() && !r.failed(); ++i) {
    const bool random = i >= designed;
    const LevelDef& d = random ? content.randomLevels[i - designed] : content.levels[i];
    const WaveTableDef* w = c.FindWaves(d.name);
    if (!w) continue;
    // Only the first designed level is the tutorial; the first random level is not, even when
    // there are no designed levels.
    const bool tutorial = !random && i == 0;
    const size_t waves = tutorial ? 1 : w->waveSpawnCount.size();
    float most = 0;
    for (size_t wave = 0; wave < waves; ++wave) {
      float perKill = 0;
      // wave counts from 0, so the first two waves look at two templates and later ones at three.
      // The dearest kind among them stands for the whole wave: counts 3, 5 and 4, with two plain
      // kinds first and a Pota third, give 3*2 + 5*2 + 4*4 = 32.
      for (size_t k = 0; k < d.enemies.size() && k < (wave < 2 ? 2u : 3u); ++k)
        if (const EnemyTemplateDef* t = c.FindTemplate(d.enemies[k])) perKill = std::max(perKill, KillExperience(t->kind));
      most += perKill * static_cast<float>(tutorial ? kTutorialEnemies : w->waveSpawnCount[wave]);
    }
    size_t choices = 0;
    // Spends the experience threshold by threshold. With a table of {10, 20, 30} and 35
    // experience, 10 leaves 25, 20 leaves 5, and 30 is out of reach: 2 choices. A threshold met
    // exactly counts as reached.
    for (float left = most; choices < table.size(); ++choices) {
      const float need = tutorial && choices < std::size(kTutorialThresholds) ? kTutorialThresholds[choices] : table[choices];
      if (need > left) break;
      left -= need;
    }
    // Passes when at least one entry stays unreached. For {10, 20, 30}, 2 choices are fine, but 60
    // experience fills all three and is refused.
    if (choices + 1 <= table.size()) continue;
    r.Fail(JsonReader::Index(random ? "randomLevels" : "levels", random ? i - designed : i),
           Message({"\"", d.name, "\" can bring up to ", FormatNumber(most), " experience, enough for ",
                    std::to_string(choices), " skill choices, but game.json's wavePanel.needLevelValue has ",
                    std::to_string(table.size()), " thresholds: it needs one more than the choices a level can reach"}));
  }
}

}  // namespace

// Gives the same spelling that enemies.json uses, so messages speak in the designer's words.
std::string_view EnemyKindName(EnemyKind kind) noexcept {
  for (const Named& k : kKinds)
    if (k.kind == kind) return k.name;
  return "Enemy";
}

std::optional<std::string> ParseEnemyContent(const EnemyFiles& files, GameContent& content) {
  auto c = std::make_shared<EnemyContent>();
  {
    JsonReader r(files.label + "/enemies.json", files.enemies);
    ReadEnemies(r, files, *c);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/waves.json", files.waves);
    ReadWaves(r, content, *c);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/levels.json", "{}");
    CheckLevels(r, content, *c);
    CheckExperience(r, content, *c);
    if (r.failed()) return r.error();
  }
  content.enemies = std::move(c);
  return std::nullopt;
}

// Returns nothing and sets error when a file cannot be read. These messages carry the real path on
// disk, while the parse messages use the label.
std::optional<EnemyFiles> ReadEnemyFiles(const std::filesystem::path& dir, const std::string& label, std::string& error) {
  EnemyFiles files;
  files.label = label;
  for (auto [name, text] : {std::pair{"enemies.json", &files.enemies}, std::pair{"waves.json", &files.waves}}) {
    auto read = ReadContentFile(dir / name);
    if (!read) {
      error = (dir / name).string() + ": cannot be read (missing or unreadable)";
      return std::nullopt;
    }
    *text = std::move(*read);
  }
  std::error_code ec;
  const std::filesystem::path controllers = dir / "controllers";
  std::vector<std::filesystem::path> paths;
  // With the error code passed, a folder that cannot be opened gives an empty range instead of an
  // exception. No controllers are then collected, and the first template to name one is refused in
  // ReadEnemies.
  for (const auto& entry : std::filesystem::directory_iterator(controllers, ec))
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of the controllers, and which
  // unreadable file is reported first, the same on each run.
  std::sort(paths.begin(), paths.end());
  for (const auto& p : paths) {
    auto read = ReadContentFile(p);
    if (!read) {
      error = p.string() + ": cannot be read (missing or unreadable)";
      return std::nullopt;
    }
    // The key is built with a forward slash rather than the platform's separator, so it matches
    // the animator text in enemies.json on any system.
    files.controllers.emplace_back("controllers/" + p.filename().string(), std::move(*read));
  }
  return files;
}

// Reads all files before parsing any, so an unreadable controller is reported ahead of a mistake
// inside enemies.json.
std::optional<std::string> LoadEnemyContent(const std::filesystem::path& dir, const std::string& label,
                                            GameContent& content) {
  std::string error;
  auto files = ReadEnemyFiles(dir, label, error);
  if (!files) return error;
  return ParseEnemyContent(*files, content);
}

}  // namespace hs::game
