#include "game/content/player_content.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "game/content/content_file.h"
#include "game/content/message.h"
#include "platform/json/json_reader.h"
#include "game/content/skill_kinds.h"
#include "game/content/sprite_names.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/math/format.h"

namespace hs::game {

namespace {

using json = nlohmann::json;

// The position here is the ball kind used throughout: 0 Normal, 1 Fire, 2 Bomb. Ball templates,
// bars and roster slots are all required to sit at the index of their kind, so reordering this
// list changes what the content files must look like.
constexpr const char* kBallTypes[] = {"Normal", "Fire", "Bomb"};
// The index is what CharacterDef::shootType stores, so a new entry belongs at the end.
constexpr const char* kShootTypes[] = {"Normal", "Double", "Triple"};
// Also the bound for indexing kBallTypes, so it cannot grow without that list growing too. Several
// fault texts spell the number out as "exactly 3".
constexpr size_t kRosterSize = 3;
// The fault text in CheckPoolSizes says "needs 3" in words, so the two change together.
constexpr int kMinCardsPerOpening = 3;
// The first choice of a level offers three of the start pool's cards; with fewer effects to draw
// from, the same few choices come back every time.
constexpr size_t kMinStartEffects = 8;

// One of `names`, by its index; records a fault naming the choices otherwise.
template <size_t N>
int Choice(JsonReader& r, const json& obj, const std::string& path, const char* key, const char* const (&names)[N]) {
  const json* v = r.Find(obj, path, key);
  if (!v) {
    if (!r.failed()) r.Fail(JsonReader::Join(path, key), "is missing");
    return 0;
  }
  std::string_view list[N];
  for (size_t i = 0; i < N; ++i) list[i] = names[i];
  // A fault gives index 0, which is also the first real choice; callers must ask failed() before
  // they trust the answer.
  return r.ChoiceAt(*v, JsonReader::Join(path, key), list).value_or(0);
}

// Indexes the result without a size test, so it depends on Floats handing back three values even
// after a fault.
Color ReadColor(JsonReader& r, const json& obj, const std::string& path, const char* key) {
  const std::vector<float> c = r.Floats(obj, path, key, 3);
  return {c[0], c[1], c[2]};
}

// On a fault the names read so far are returned, so a short list means nothing until failed() has
// been tested. A minSize of 0 admits an empty list.
std::vector<std::string> ReadNames(JsonReader& r, const json& obj, const std::string& path, const char* key,
                                   size_t minSize) {
  std::vector<std::string> out;
  const json* list = r.Array(obj, path, key, minSize);
  if (!list) return out;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const json& e = (*list)[i];
    // The type test must come first: get<std::string>() on a number or object is a type error in
    // nlohmann-json.
    if (!e.is_string() || e.get<std::string>().empty()) {
      r.Fail(JsonReader::Index(JsonReader::Join(path, key), i), "must be a name");
      break;
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

// The highest ball look any level shows, so that every icon list covers it.
int HighestBallLook(const GameContent& content) {
  // Starting from 0 means that even content without levels asks for one icon per list.
  int highest = 0;
  for (const auto* list : {&content.levels, &content.randomLevels})
    for (const LevelDef& d : *list) highest = std::max(highest, d.ballIconIndex);
  return highest;
}

// Looks are indices into the icon list, so the list must be longer than the highest look: a
// highest look of 4 needs 5 names.
void CheckIcons(JsonReader& r, const std::vector<std::string>& icons, const std::string& path, int highestLook) {
  if (!r.failed() && static_cast<int>(icons.size()) <= highestLook)
    r.Fail(path, "must name a sprite for every ball look up to ballIconIndex " + std::to_string(highestLook) +
                     " (found " + std::to_string(icons.size()) + ")");
}

// ---- characters.json ------------------------------------------------------------------------------

void ReadBalls(JsonReader& r, PlayerContent& p) {
  const json* balls = r.Array(r.root(), "", "balls", kRosterSize);
  if (!balls) return;
  // Array checks only the lower bound, so a fourth template has to be refused here.
  if (balls->size() != kRosterSize) {
    r.Fail("balls", "must hold exactly 3 templates: Normal, Fire, Bomb (found " + std::to_string(balls->size()) + ")");
    return;
  }
  for (size_t i = 0; i < kRosterSize && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("balls", i);
    const json& b = (*balls)[i];
    BallDef d;
    d.name = r.String(b, path, "name");
    // Choice gives 0 after a fault, which differs from i for the second and third template; the
    // failed() test keeps that from being taken for a wrong kind.
    if (Choice(r, b, path, "ballType", kBallTypes) != static_cast<int>(i) && !r.failed())
      r.Fail(JsonReader::Join(path, "ballType"), std::string("must be \"") + kBallTypes[i] + "\": the templates go by ball kind");
    d.isBomb = r.Bool(b, path, "isBomb");
    d.isFire = r.Bool(b, path, "isFire");
    // Both flags are tied to the position: template 0 has neither, template 1 only isFire,
    // template 2 only isBomb.
    if (!r.failed() && (d.isBomb != (i == 2) || d.isFire != (i == 1)))
      r.Fail(path, "isBomb must be true on the bomb template only and isFire on the fire template only");
    d.diameter = static_cast<float>(r.Number(b, path, "diameter", 0.05, 10));
    d.color = ReadColor(r, b, path, "color");
    d.emissive = static_cast<float>(r.Number(b, path, "emissive", 0, 1, 0.0));
    d.trail = r.Bool(b, path, "trail", false);
    d.fuse = r.Bool(b, path, "fuse", false);
    // A template with a faulty field is still pushed; ParsePlayerContent then discards the whole
    // PlayerContent.
    p.balls.push_back(std::move(d));
  }
}

// Builds the controllers by name for ReadCharacters to look up. Each must have what a shot depends
// on, so a character can take any entry without further checks.
std::map<std::string, AnimatorControllerRef> ReadAnimators(JsonReader& r) {
  std::map<std::string, AnimatorControllerRef> out;
  const json* animators = r.Object(r.root(), "", "animators");
  if (!animators) return out;
  for (const auto& [name, value] : animators->items()) {
    if (r.failed()) break;
    const std::string path = JsonReader::Join("animators", name);
    // The label passed in already holds file and path, which is why the error goes through
    // FailWith and not Fail, where they would be added again.
    AnimatorControllerResult made = ParseAnimatorController(value, r.file() + ": " + path);
    if (!made.ok()) {
      r.FailWith(made.error);
      break;
    }
    const AnimatorController& c = *made.controller;
    const int shoot = c.FindParameter("Shoot");
    // A negative index means the parameter is absent; testing that first keeps the cast to size_t
    // from turning it into a huge index.
    if (shoot < 0 || c.parameters()[static_cast<size_t>(shoot)].type != ParameterType::Trigger) {
      r.Fail(path, "must have a trigger parameter \"Shoot\": a shot sets it");
      break;
    }
    // One matching event in any state is enough; the check does not look at which state carries
    // it.
    bool releases = false;
    for (const AnimatorState& s : c.states())
      for (const AnimationEvent& e : s.events) releases |= e.function == "ShootAnim";
    if (!releases) {
      r.Fail(path, "must call \"ShootAnim\" from an event of its throw: that is where the balls leave the hand");
      break;
    }
    out.emplace(name, made.controller);
  }
  return out;
}

// Collects the named clip lists used by characters that have no animator. A list is accepted only
// if it holds both "Shoot" and "Idle", whatever other clips it has.
std::map<std::string, std::vector<LegacyClip>> ReadClipSets(JsonReader& r) {
  std::map<std::string, std::vector<LegacyClip>> out;
  const json* sets = r.Object(r.root(), "", "clipSets");
  if (!sets) return out;
  for (const auto& [name, value] : sets->items()) {
    if (r.failed()) break;
    const std::string path = JsonReader::Join("clipSets", name);
    if (!value.is_array()) {
      r.Fail(path, "must be a list of clips");
      break;
    }
    std::vector<LegacyClip> clips;
    for (size_t i = 0; i < value.size() && !r.failed(); ++i) {
      const std::string cp = JsonReader::Index(path, i);
      LegacyClip clip;
      clip.name = r.String(value[i], cp, "name");
      clip.length = static_cast<float>(r.Number(value[i], cp, "length", 0.01, 60));
      clip.loop = r.Bool(value[i], cp, "loop", false);
      clips.push_back(std::move(clip));
    }
    for (const char* needed : {"Shoot", "Idle"}) {
      const bool found = std::any_of(clips.begin(), clips.end(), [&](const LegacyClip& c) { return c.name == needed; });
      if (!found && !r.failed()) r.Fail(path, std::string("must hold a clip named \"") + needed + "\"");
    }
    out.emplace(name, std::move(clips));
  }
  return out;
}

// Reads the two lookup tables first, because every character refers to one entry of one of them by
// name. Appends to p.characters in file order, and ReadRosters later stores positions in that
// vector.
void ReadCharacters(JsonReader& r, PlayerContent& p) {
  const auto animators = ReadAnimators(r);
  const auto clipSets = ReadClipSets(r);
  const json* list = r.Array(r.root(), "", "characters", kRosterSize);
  if (!list) return;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("characters", i);
    const json& c = (*list)[i];
    CharacterDef d;
    d.name = r.String(c, path, "name");
    // The new character is not in p.characters yet, so it is compared only with earlier ones.
    // Names must be unique because ReadRosters searches by name and takes the first match.
    for (const CharacterDef& other : p.characters)
      if (other.name == d.name && !r.failed()) r.Fail(JsonReader::Join(path, "name"), "\"" + d.name + "\" is used twice");
    // The index is cast straight to ShooterKind, so this order must match the order of the
    // enumerators.
    static constexpr const char* kKinds[] = {"BasketPlayer", "BasketPlayer2"};
    d.kind = static_cast<ShooterKind>(Choice(r, c, path, "kind", kKinds));
    d.ballType = Choice(r, c, path, "ballType", kBallTypes);
    d.shootType = Choice(r, c, path, "shootType", kShootTypes);
    d.ballDamage = static_cast<float>(r.Number(c, path, "ballDamage", 0, 1e6));
    d.rotationSpeed = static_cast<float>(r.Number(c, path, "rotationSpeed", 0, 1000));
    d.jersey = ReadColor(r, c, path, "jersey");
    d.skin = ReadColor(r, c, path, "skin");
    d.height = static_cast<float>(r.Number(c, path, "height", 0.5, 10));
    // After a fault the kind may be just the default 0, and the branch below would then look for
    // an animator the character never asked for.
    if (r.failed()) break;
    // Each kind reads only its own field: BasketPlayer needs "animator", the other kind needs
    // "clips". A field belonging to the other kind is not looked at.
    if (d.kind == ShooterKind::BasketPlayer) {
      const std::string name = r.String(c, path, "animator");
      const auto it = animators.find(name);
      if (it == animators.end()) r.Fail(JsonReader::Join(path, "animator"), "names no entry of \"animators\" (\"" + name + "\")");
      else d.animator = it->second;
    } else {
      const std::string name = r.String(c, path, "clips");
      const auto it = clipSets.find(name);
      if (it == clipSets.end()) r.Fail(JsonReader::Join(path, "clips"), "names no entry of \"clipSets\" (\"" + name + "\")");
      else d.clips = it->second;
    }
    p.characters.push_back(std::move(d));
  }
}

// Needs p.characters complete. First reads the rosters, then maps each level name to a roster
// index, and last makes sure that no level was left out.
void ReadRosters(JsonReader& r, PlayerContent& p, const GameContent& content) {
  const json* list = r.Array(r.root(), "", "rosters", 1);
  if (!list) return;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("rosters", i);
    const json& ro = (*list)[i];
    RosterDef d;
    d.name = r.String(ro, path, "name");
    const json* slots = r.Array(ro, path, "characters", kRosterSize);
    // Leaving the loop is enough here, since the missing array has already been recorded as the
    // fault.
    if (!slots) break;
    const std::string slotsPath = JsonReader::Join(path, "characters");
    if (slots->size() != kRosterSize) {
      r.Fail(slotsPath, "must hold exactly 3 characters: normal, fire, bomb (found " + std::to_string(slots->size()) + ")");
      break;
    }
    for (size_t s = 0; s < kRosterSize && !r.failed(); ++s) {
      const std::string sp = JsonReader::Index(slotsPath, s);
      const std::string name = r.String((*slots)[s], sp, "character");
      const std::vector<float> pos = r.Floats((*slots)[s], sp, "position", 3);
      if (r.failed()) break;
      const auto it = std::find_if(p.characters.begin(), p.characters.end(),
                                   [&](const CharacterDef& c) { return c.name == name; });
      if (it == p.characters.end()) {
        r.Fail(JsonReader::Join(sp, "character"), "names no character (\"" + name + "\")");
        break;
      }
      // Slot s must be filled by a character whose ballType is s: slot 1 takes a Fire character,
      // and a Bomb character there is refused. Code that picks a slot by ball kind can rely on
      // this.
      if (it->ballType != static_cast<int>(s)) {
        r.Fail(JsonReader::Join(sp, "character"), std::string("must throw ") + kBallTypes[s] +
                                                      " balls: roster position " + std::to_string(s) + " is the " +
                                                      kBallTypes[s] + " character (\"" + name + "\" throws " +
                                                      kBallTypes[it->ballType] + ")");
        break;
      }
      // Stores the character's position in p.characters, not a pointer, because the vector may be
      // moved or copied with its owner. Several rosters may use the same character.
      d.slots.push_back({static_cast<size_t>(it - p.characters.begin()), {pos[0], pos[1], pos[2]}});
    }
    p.rosters.push_back(std::move(d));
  }

  const json* levels = r.Object(r.root(), "", "levelRosters");
  if (!levels) return;
  // Searches both the fixed and the random levels, as one levelRosters object serves the two
  // lists.
  auto known = [&](const std::string& level) {
    for (const auto* l : {&content.levels, &content.randomLevels})
      for (const LevelDef& d : *l)
        if (d.name == level) return true;
    return false;
  };
  for (const auto& [level, value] : levels->items()) {
    if (r.failed()) return;
    const std::string path = JsonReader::Join("levelRosters", level);
    if (!known(level)) {
      r.Fail(path, "names no level of levels.json");
      return;
    }
    if (!value.is_string()) {
      r.Fail(path, "must be a roster name");
      return;
    }
    const std::string roster = value.get<std::string>();
    const auto it = std::find_if(p.rosters.begin(), p.rosters.end(), [&](const RosterDef& d) { return d.name == roster; });
    if (it == p.rosters.end()) {
      r.Fail(path, "names no roster (\"" + roster + "\")");
      return;
    }
    p.levelRosters[level] = static_cast<size_t>(it - p.rosters.begin());
  }
  // The loop above refuses entries without a level; this one refuses levels without an entry.
  // Together they make RosterOf succeed for every level of the content.
  for (const auto* l : {&content.levels, &content.randomLevels})
    for (const LevelDef& d : *l)
      if (!r.failed() && !p.levelRosters.count(d.name)) r.Fail("levelRosters", "has no roster for the level \"" + d.name + "\"");
}

// ---- skills.json ----------------------------------------------------------------------------------

void ReadBars(JsonReader& r, PlayerContent& p, int highestLook) {
  const json* bars = r.Array(r.root(), "", "bars", kRosterSize);
  if (!bars) return;
  if (bars->size() != kRosterSize) {
    r.Fail("bars", "must hold exactly 3 bars: Normal, Fire, Bomb (found " + std::to_string(bars->size()) + ")");
    return;
  }
  for (size_t i = 0; i < kRosterSize && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("bars", i);
    const json& b = (*bars)[i];
    SkillBarDef d;
    d.name = r.String(b, path, "name");
    if (Choice(r, b, path, "ballType", kBallTypes) != static_cast<int>(i) && !r.failed())
      r.Fail(JsonReader::Join(path, "ballType"), std::string("must be \"") + kBallTypes[i] + "\": the bars go by ball kind");
    d.needTime = static_cast<float>(r.Number(b, path, "needTime", 0.05, 600));
    d.icons = ReadNames(r, b, path, "icons", 1);
    CheckIcons(r, d.icons, JsonReader::Join(path, "icons"), highestLook);
    for (size_t k = 0; k < d.icons.size(); ++k)
      CheckSpriteName(r, JsonReader::Index(JsonReader::Join(path, "icons"), k), d.icons[k]);
    d.color = ReadColor(r, b, path, "color");
    p.bars.push_back(std::move(d));
  }
}

// ---- cards.json -----------------------------------------------------------------------------------

void ReadCards(JsonReader& r, PlayerContent& p, int highestLook) {
  // Works in three steps: reads the cards while keeping their unlocks as ids, turns the ids into
  // indices while counting where each card comes from, then walks from the start pool to find
  // cards that can't be reached.
  p.cardPrompt = r.String(r.root(), "", "prompt");
  if (!r.failed() && p.cardPrompt.empty())
    return r.Fail("prompt", "must not be empty: it is the line the skill panel shows above the cards");
  const json* list = r.Array(r.root(), "", "cards", 1);
  if (!list) return;
  // Ids are held back here because a card may unlock one that stands further down the file. Entry
  // c belongs to p.cards[c], so the two vectors must be pushed together.
  std::vector<std::vector<std::string>> unlocks;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("cards", i);
    const json& c = (*list)[i];
    CardDef d;
    d.id = r.String(c, path, "id");
    // Ids must be unique, or find below would resolve each mention to the first of the two cards.
    for (const CardDef& other : p.cards)
      if (other.id == d.id && !r.failed()) r.Fail(JsonReader::Join(path, "id"), "\"" + d.id + "\" is used twice");
    d.Name = r.String(c, path, "Name");
    if (!r.failed() && d.Name.empty()) r.Fail(JsonReader::Join(path, "Name"), "must not be empty: it is the card's title");
    d.Description = r.String(c, path, "Description");
    d.buttonImage = r.String(c, path, "buttonImage");
    d.icon = ReadNames(r, c, path, "icon", 1);
    CheckIcons(r, d.icon, JsonReader::Join(path, "icon"), highestLook);
    d.characterIndex = r.Int(c, path, "characterIndex", 0, static_cast<int>(kRosterSize) - 1);
    d.skill = r.String(c, path, "skill");
    if (!r.failed() && std::find(std::begin(kSkillKinds), std::end(kSkillKinds), d.skill) == std::end(kSkillKinds))
      r.Fail(JsonReader::Join(path, "skill"), "names no skill effect (\"" + d.skill + "\")");
    unlocks.push_back(ReadNames(r, c, path, "addNewSkill", 0));
    p.cards.push_back(std::move(d));
  }
  auto find = [&](const std::string& id) -> std::optional<size_t> {
    for (size_t i = 0; i < p.cards.size(); ++i)
      if (p.cards[i].id == id) return i;
    return std::nullopt;
  };

  // The unlock tree: each card comes from the start pool or from exactly one other card, so the
  // pool never holds a card twice and every card is offered at most once per attempt.
  std::vector<int> parents(p.cards.size(), 0);
  // parents counts the sources of each card across this loop and the next, so the start pool
  // counts as one source.
  for (const std::string& id : ReadNames(r, r.root(), "", "startPool", 1)) {
    if (r.failed()) return;
    const auto i = find(id);
    if (!i) return r.Fail("startPool", "names no card (\"" + id + "\")");
    // The increment comes after the comparison: the first mention sees 0 and passes, the second
    // sees 1 and fails.
    if (parents[*i]++ > 0) return r.Fail("startPool", "names \"" + id + "\" twice");
    p.startPool.push_back(*i);
  }
  for (size_t c = 0; c < p.cards.size() && !r.failed(); ++c) {
    const std::string path = JsonReader::Join(JsonReader::Index("cards", c), "addNewSkill");
    for (const std::string& id : unlocks[c]) {
      const auto i = find(id);
      if (!i) return r.Fail(path, "names no card (\"" + id + "\")");
      // A card in the start pool already has count 1, so naming it in an unlock fails here. A card
      // that unlocks only itself goes from 0 to 1 and passes, but the walk below never reaches it.
      if (parents[*i]++ > 0)
        return r.Fail(path, "unlocks \"" + id + "\", which is already in the start pool or unlocked by another card");
      p.cards[c].addNewSkill.push_back(*i);
    }
  }
  if (r.failed()) return;
  // Reachable from the start pool (this also rules out a loop of cards unlocking each other).
  std::vector<bool> reached(p.cards.size(), false);
  // Needs no test for cards already reached: with one source per card, each index is pushed at
  // most once, so the walk ends.
  std::vector<size_t> open(p.startPool);
  while (!open.empty()) {
    const size_t c = open.back();
    open.pop_back();
    reached[c] = true;
    for (size_t next : p.cards[c].addNewSkill) open.push_back(next);
  }
  // Example of a loop: A unlocks B and B unlocks A. Each has exactly one source, so the counts
  // pass, but no path from the start pool leads to either and A is reported.
  for (size_t c = 0; c < p.cards.size(); ++c)
    if (!reached[c])
      return r.Fail(JsonReader::Index("cards", c), "\"" + p.cards[c].id + "\" is never offered: it is neither in the start pool nor "
                                                   "unlocked by a card that is offered");
}

// Whether `name` holds one of the space-separated `words`.
bool HoldsAnyWord(std::string_view name, std::string_view words) {
  // Matches parts of words, so "fire" is found in "campfire", and case matters, so the caller
  // lowers the name first. For "fire hot" the first pass takes 0 to 4, the next starts at 5, finds
  // no space and takes the rest up to 8. With no words the answer is false.
  for (size_t at = 0; at < words.size();) {
    const size_t end = std::min(words.find(' ', at), words.size());
    if (name.find(words.substr(at, end - at)) != std::string_view::npos) return true;
    at = end + 1;
  }
  return false;
}

// A card's picture must show what it does (skill_kinds.h: SkillIconWords): the effect's word, and
// the shooter it helps: "fire" or "bomb" for those shooters, neither (nor "hot") for the normal one.
void CheckCardIcons(JsonReader& r, const PlayerContent& p) {
  static constexpr const char* kShooter[] = {"no \"fire\", \"hot\" or \"bomb\" (it helps the normal shooter)",
                                             "\"fire\" and no \"bomb\" (it helps the fire shooter)",
                                             "\"bomb\" and no \"fire\" (it helps the bomb shooter)"};
  for (size_t c = 0; c < p.cards.size() && !r.failed(); ++c) {
    const CardDef& card = p.cards[c];
    const std::string_view words = SkillIconWords(card.skill);
    // The clamp keeps the index inside kShooter.
    const int shooter = std::clamp(SkillShooter(card.skill, card.characterIndex), 0, 2);
    for (size_t k = 0; k < card.icon.size(); ++k) {
      std::string name = card.icon[k];
      // The cast to unsigned char is needed because std::tolower is undefined for negative values,
      // which a plain char can hold for non-ASCII bytes.
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const bool fire = HoldsAnyWord(name, "fire hot");
      const bool bomb = HoldsAnyWord(name, "bomb");
      // Both comparisons are exact in each direction: for shooter 1 fire must be true and bomb
      // false, for shooter 0 both must be false.
      if (HoldsAnyWord(name, words) && fire == (shooter == 1) && bomb == (shooter == 2)) continue;
      std::string quoted;
      for (size_t at = 0; at < words.size();) {
        const size_t end = std::min(words.find(' ', at), words.size());
        // The words "a b" become "a" or "b", each in quotes. Passing a view of quoted while
        // assigning to it works because Message builds a separate string before the assignment.
        quoted = Message({quoted, quoted.empty() ? "\"" : " or \"", words.substr(at, end - at), "\""});
        at = end + 1;
      }
      return r.Fail(JsonReader::Index(JsonReader::Join(JsonReader::Index("cards", c), "icon"), k),
                    Message({"\"", card.icon[k], "\" must show what the card does (", card.skill, "): a name with ", quoted,
                             " and ", kShooter[shooter]}));
    }
  }
}

// Every card's button and pictures have a look (checked after the pictures' words, which say more
// about a picture that shows the wrong thing).
void CheckCardSprites(JsonReader& r, const PlayerContent& p) {
  for (size_t c = 0; c < p.cards.size() && !r.failed(); ++c) {
    const std::string path = JsonReader::Index("cards", c);
    CheckSpriteName(r, JsonReader::Join(path, "buttonImage"), p.cards[c].buttonImage);
    for (size_t k = 0; k < p.cards[c].icon.size(); ++k)
      CheckSpriteName(r, JsonReader::Index(JsonReader::Join(path, "icon"), k), p.cards[c].icon[k]);
  }
}

// What the tuning of the card choice relies on: the start pool offers at least kMinStartEffects
// different effects, and no two cards that do the same thing are ever in the pool together. The
// second holds when the cards of one effect form a chain: one of them enters the pool (from the
// start pool, or unlocked by a card of another effect) and each of the others is unlocked by a card
// of the same effect, so it joins only once the one before has been picked and has left.
void CheckCardEffects(JsonReader& r, const PlayerContent& p) {
  // After a fault the cards, start pool and unlocks may be half filled, so nothing can be
  // concluded from them.
  if (r.failed()) return;
  std::vector<std::string> effect(p.cards.size());
  // startEffects below holds views into these strings, so this vector must not change while they
  // are in use.
  for (size_t c = 0; c < p.cards.size(); ++c) effect[c] = SkillEffectKey(p.cards[c].skill, p.cards[c].characterIndex);
  std::vector<std::string_view> startEffects;
  for (size_t c : p.startPool)
    if (std::find(startEffects.begin(), startEffects.end(), effect[c]) == startEffects.end()) startEffects.push_back(effect[c]);
  if (startEffects.size() < kMinStartEffects)
    return r.Fail("startPool", Message({"offers ", std::to_string(startEffects.size()),
                                        " different effects; the first choice needs at least ",
                                        std::to_string(kMinStartEffects), " to draw from"}));
  // Where each card enters the pool from: the start pool (no parent) or the card that unlocks it.
  constexpr size_t kNone = static_cast<size_t>(-1);
  // One parent per card is enough, because ReadCards has refused every card with a second source.
  std::vector<size_t> parent(p.cards.size(), kNone);
  for (size_t c = 0; c < p.cards.size(); ++c)
    for (size_t child : p.cards[c].addNewSkill) parent[child] = c;
  std::vector<size_t> entries;  // the card by which each effect first enters the pool
  // Example: A is in the start pool and unlocks B, both of one effect. A becomes the entry and B
  // is skipped. If a third card C of that effect is unlocked by a card of another effect, it is a
  // second entry and fails, since A may still be in the pool when C joins.
  for (size_t c = 0; c < p.cards.size(); ++c) {
    if (parent[c] != kNone && effect[parent[c]] == effect[c]) continue;  // follows the one before in its chain
    const auto same = std::find_if(entries.begin(), entries.end(), [&](size_t e) { return effect[e] == effect[c]; });
    if (same == entries.end()) {
      entries.push_back(c);
      continue;
    }
    return r.Fail(JsonReader::Index("cards", c),
                  Message({"\"", p.cards[c].id, "\" does what \"", p.cards[*same].id, "\" does (", effect[c],
                           ") and can join the pool beside it, so one hand could offer both; let the card before it in "
                           "that effect unlock it instead"}));
  }
}

// Every opening a level can reach finds three cards. The wave panel's table has one threshold more
// than the choices a level can reach, so a level makes at most (thresholds - 1) picks; the opening
// after k picks must find three cards for k up to one less than that.
void CheckPoolSizes(JsonReader& r, const PlayerContent& p, const GameSettings& settings) {
  // The empty test also protects the subtraction below, which would wrap around for a size of 0.
  if (r.failed() || settings.needLevelValue.empty()) return;
  const size_t openings = settings.needLevelValue.size() - 1;
  if (openings == 0) return;
  // With 5 thresholds there are 4 openings, so the pool is examined after 0, 1, 2 and 3 picks. The
  // test above guarantees that openings - 1 does not wrap.
  const std::vector<int> fewest = FewestCardsAfterPicks(p, openings - 1);
  for (size_t k = 0; k < fewest.size(); ++k) {
    // A negative entry means that so many picks can't be made at all. Skipping it hides nothing: k
    // runs upwards, and at the pick that takes the last card the pool size is 0, which fails
    // first.
    if (fewest[k] >= 0 && fewest[k] < kMinCardsPerOpening) {
      r.Fail("startPool", "after " + std::to_string(k) + " picks the pool can hold only " + std::to_string(fewest[k]) +
                              " cards; each of the " + std::to_string(openings) +
                              " choices a level can reach (one per experience threshold but the last) needs 3");
      return;
    }
  }
}

// Rate cards shorten their bar by 0.25 s each; the period must keep the bars' floor after all of
// them and the upgrade manager's own rate value (the one a level without a rate button keeps). The
// rate upgrade's levels are checked with the cards where the upgrades are read (field_content).
void CheckPeriods(JsonReader& r, const PlayerContent& p, const GameSettings& settings) {
  // Takes the worst case, in which every rate card of the bar has been picked. The counts come
  // from cards.json, so that file must have been read before this runs.
  for (size_t b = 0; b < p.bars.size() && !r.failed(); ++b) {
    const int cards = p.RateCardsOf(b);
    // The slack lets a period a hair below the floor pass, so that float rounding does not refuse
    // a value that lands right on it.
    if (PeriodAfter(p.bars[b].needTime, cards, settings.rateValue) < kMinSkillPeriod - kSkillPeriodSlack)
      r.Fail(JsonReader::Join(JsonReader::Index("bars", b), "needTime"),
             "must stay at least " + FormatNumber(kMinSkillPeriod) + " s after its " + std::to_string(cards) +
                 " rate cards (0.25 s each) and the rate upgrade (" + FormatNumber(settings.rateValue) + " s); found " +
                 FormatNumber(p.bars[b].needTime));
  }
}

}  // namespace

// Needs the unlock tree already checked by ReadCards. Entry k of the result is the smallest pool
// after k picks, or -1 when k picks are impossible. Example: the start pool is A, B, C, and A
// unlocks two cards that unlock nothing. Picking A costs +1, any other card -1, so the sizes for k
// from 0 are 3, 2, 1, 2, 1, 0, -1. The size can rise again, so every k has to be looked at.
std::vector<int> FewestCardsAfterPicks(const PlayerContent& p, size_t maxPicks) {
  // A pick's cost is what it does to the pool's size: the cards it unlocks, less itself. The pool
  // after picking the set S is the start pool plus the cost of S; S must hold each card's parent.
  // best[c][j]: the lowest cost of picking j cards of the subtree of c, c among them (a tree
  // knapsack over the unlock tree).
  constexpr int kNone = std::numeric_limits<int>::max() / 4;
  const size_t n = p.cards.size();
  std::vector<std::vector<int>> best(n);
  // Children before parents: the reverse of an order in which each parent precedes its children.
  std::vector<size_t> order(p.startPool);
  // The vector grows while it is walked, hence indices and a fresh size() each time; iterators
  // would be invalidated by push_back. A loop of unlocks would keep this running forever.
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t child : p.cards[order[i]].addNewSkill) order.push_back(child);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const size_t c = *it;
    // Entry 0 stays kNone because leaving c out is decided by whoever merges this row. Entry 1 is
    // c alone: 2 unlocks give +1, no unlocks give -1.
    std::vector<int> row{kNone, static_cast<int>(p.cards[c].addNewSkill.size()) - 1};
    for (size_t child : p.cards[c].addNewSkill) {
      const std::vector<int>& sub = best[child];
      // Picks add up while entry 0 is shared: sizes 2 and 3 allow up to 1 + 2 = 3 picks, so 4
      // entries.
      std::vector<int> merged(row.size() + sub.size() - 1, kNone);
      for (size_t a = 1; a < row.size(); ++a) {
        if (row[a] >= kNone) continue;
        // The case in which nothing of this child's subtree is picked, which is why the loop over
        // sub can start at 1.
        merged[a] = std::min(merged[a], row[a]);
        // Splits a + b picks between what was merged so far and this child's subtree. For a card
        // with one leaf child, row {none, 0} and sub {none, -1} give 0 for one pick and -1 for
        // two.
        for (size_t b = 1; b < sub.size(); ++b)
          if (sub[b] < kNone) merged[a + b] = std::min(merged[a + b], row[a] + sub[b]);
      }
      row = std::move(merged);
    }
    best[c] = std::move(row);
  }
  // Across the start pool's trees, each taking none or some of its subtree.
  std::vector<int> total{0};
  for (size_t root : p.startPool) {
    const std::vector<int>& sub = best[root];
    std::vector<int> merged(total.size() + sub.size() - 1, kNone);
    // Starts at 0, unlike the loop over row, because picking nothing from the trees so far is
    // valid and costs 0.
    for (size_t a = 0; a < total.size(); ++a) {
      if (total[a] >= kNone) continue;
      merged[a] = std::min(merged[a], total[a]);
      for (size_t b = 1; b < sub.size(); ++b)
        if (sub[b] < kNone) merged[a + b] = std::min(merged[a + b], total[a] + sub[b]);
    }
    total = std::move(merged);
  }
  std::vector<int> out;
  // total has one entry more than there are cards in the trees, so a larger k gives -1 instead of
  // reading past the end.
  for (size_t k = 0; k <= maxPicks; ++k)
    out.push_back(k < total.size() && total[k] < kNone ? static_cast<int>(p.startPool.size()) + total[k] : -1);
  return out;
}

std::optional<std::string> ParsePlayerContent(const PlayerFiles& files, GameContent& content) {
  auto player = std::make_shared<PlayerContent>();
  const int highestLook = HighestBallLook(content);
  {
    JsonReader r(files.label + "/characters.json", files.characters);
    ReadBalls(r, *player);
    ReadCharacters(r, *player);
    ReadRosters(r, *player, content);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/cards.json", files.cards);
    ReadCards(r, *player, highestLook);
    CheckCardIcons(r, *player);
    CheckCardEffects(r, *player);
    CheckCardSprites(r, *player);
    CheckPoolSizes(r, *player, content.settings);
    if (r.failed()) return r.error();
  }
  {
    JsonReader r(files.label + "/skills.json", files.skills);
    ReadBars(r, *player, highestLook);
    CheckPeriods(r, *player, content.settings);
    if (r.failed()) return r.error();
  }
  content.player = std::move(player);
  return std::nullopt;
}

// Stops at the first file that can't be read, before anything is parsed. That message shows the
// real path on disk, while faults found in parsing show the given label.
std::optional<std::string> LoadPlayerContent(const std::filesystem::path& dir, const std::string& label,
                                             GameContent& content) {
  PlayerFiles files;
  files.label = label;
  struct Slot {
    const char* name;
    std::string* text;
  };
  // Pairs each file name with the field that receives its text; the pointers lead into the local
  // files object, which outlives the loop.
  for (Slot s : {Slot{"characters.json", &files.characters}, Slot{"skills.json", &files.skills},
                 Slot{"cards.json", &files.cards}}) {
    auto text = ReadContentFile(dir / s.name);
    if (!text) return (dir / s.name).string() + ": cannot be read (missing or unreadable)";
    *s.text = std::move(*text);
  }
  return ParsePlayerContent(files, content);
}

}  // namespace hs::game
