#include "game/content/content.h"

#include <algorithm>
#include <cstdio>

#include "game/content/content_file.h"
#include "platform/effects/particle_preset_json.h"
#include "platform/json/json_reader.h"
#include "game/content/subsystem_content.h"
#include "platform/audio/synth_json.h"

namespace hs::game {

namespace {

using json = nlohmann::json;

// Indexes without a size check, so v must hold at least three numbers; the callers ask Floats for
// 3.
Vec3 ToVec3(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }

// Each section is read only if Object yields a pointer; otherwise its fields in s keep the values
// they came with.
void ReadSettings(JsonReader& r, GameSettings& s) {
  const json& root = r.root();
  s.fps = r.Int(root, "", "fps", 1, 240);
  if (const json* boot = r.Object(root, "", "boot")) {
    s.controlTime = static_cast<float>(r.Number(*boot, "boot", "controlTime", 0, 60));
    s.analyticsInitSeconds = static_cast<float>(r.Number(*boot, "boot", "analyticsInitSeconds", 0, 60));
  }
  if (const json* wall = r.Object(root, "", "wall"))
    s.wallHealth = static_cast<float>(r.Number(*wall, "wall", "health", 1, 1e6));
  if (const json* dial = r.Object(root, "", "chronometer"))
    s.chronometerSpeed = static_cast<float>(r.Number(*dial, "chronometer", "speed", -3600, 3600));
  if (const json* panel = r.Object(root, "", "wavePanel")) {
    // One threshold more than the skill choices a level can reach; the tutorial overwrites two.
    if (const json* need = r.Array(*panel, "wavePanel", "needLevelValue", 2)) {
      for (size_t i = 0; i < need->size() && !r.failed(); ++i) {
        const json& e = (*need)[i];
        if (!e.is_number() || e.get<double>() < 0) {
          r.Fail(JsonReader::Index("wavePanel.needLevelValue", i), "must be a number >= 0");
          break;
        }
        // Values are appended, so the list has to be empty on entry, as it is in the fresh
        // GameContent of ParseContent.
        s.needLevelValue.push_back(e.get<float>());
      }
    }
  }
  if (const json* up = r.Object(root, "", "upgradeValues")) {
    s.damageValue = static_cast<float>(r.Number(*up, "upgradeValues", "damageValue", 0, 1e6));
    s.hpValue = static_cast<float>(r.Number(*up, "upgradeValues", "hpValue", 0, 1e6));
    s.rateValue = static_cast<float>(r.Number(*up, "upgradeValues", "rateValue", 0, 1e6));
  }
}

// The order in the file matters: a camera's position in out is the number that a level's camIndex
// selects.
void ReadCameras(JsonReader& r, std::vector<CameraDef>& out) {
  const json* cams = r.Array(r.root(), "", "cameras", 1);
  if (!cams) return;
  for (size_t i = 0; i < cams->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("cameras", i);
    const json& c = (*cams)[i];
    CameraDef d;
    d.name = r.String(c, path, "name");
    d.position = ToVec3(r.Floats(c, path, "position", 3));
    d.euler = ToVec3(r.Floats(c, path, "rotation", 3));
    d.fieldOfView = static_cast<float>(r.Number(c, path, "fieldOfView", 5, 170));
    d.fitAspect = static_cast<float>(r.Number(c, path, "fitAspect", 0, 4, 0.0));
    // The two nullopt arguments leave the priority unbounded; 10 is the value for a camera that
    // gives none.
    d.priority = r.Int(c, path, "priority", std::nullopt, std::nullopt, 10);
    d.active = r.Bool(c, path, "active", false);
    // An element with a failed read is still appended before the loop stops. That does no harm,
    // since ParseContent then returns the error and drops the whole GameContent.
    out.push_back(std::move(d));
  }
}

// Serves both the fixed and the random list, with key naming the array in the root and in error
// paths. cameraCount must be the final number of cameras, as it bounds camIndex.
void ReadLevelList(JsonReader& r, const char* key, size_t cameraCount, std::vector<LevelDef>& out) {
  const json* list = r.Array(r.root(), "", key, 1);
  if (!list) return;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index(key, i);
    const json& l = (*list)[i];
    LevelDef d;
    d.name = r.String(l, path, "name");
    // A level without a title shows its name instead, so the length limit below then applies to
    // the name.
    d.title = r.String(l, path, "title", d.name);
    // Tested only while nothing has failed, so a name or title that could not be read is not
    // reported as one of wrong length.
    if (!r.failed() && (d.title.empty() || d.title.size() > 40)) r.Fail(JsonReader::Join(path, "title"), "must be 1 to 40 characters");
    // With 3 cameras the accepted indices are 0 to 2.
    d.camIndex = r.Int(l, path, "camIndex", 0, static_cast<int>(cameraCount) - 1);
    d.range = r.Int(l, path, "range", 1, 1000);
    d.ballIconIndex = r.Int(l, path, "ballIconIndex", 0, 2);
    d.wallZ = static_cast<float>(r.Number(l, path, "wallZ", -1000, 1000, 0.0));
    if (const json* enemies = r.Array(l, path, "enemies", 1)) {
      for (size_t e = 0; e < enemies->size() && !r.failed(); ++e) {
        // Only the type is checked here; the name is not looked up among the templates.
        if (!(*enemies)[e].is_string()) {
          r.Fail(JsonReader::Index(JsonReader::Join(path, "enemies"), e), "must be an enemy template name");
          break;
        }
        d.enemies.push_back((*enemies)[e].get<std::string>());
      }
    }
    out.push_back(std::move(d));
  }
}

void ReadSounds(JsonReader& r, std::vector<SoundDef>& out) {
  const json* list = r.Array(r.root(), "", "soundClips", 1);
  if (!list) return;
  for (size_t i = 0; i < list->size() && !r.failed(); ++i) {
    const std::string path = JsonReader::Index("soundClips", i);
    const json& s = (*list)[i];
    SoundDef d;
    d.SoundName = r.String(s, path, "SoundName");
    d.enable = r.Bool(s, path, "enable");
    d.volume = static_cast<float>(r.Number(s, path, "volume", 0, 4));
    d.randomPitch = r.Bool(s, path, "randomPitch");
    d.minPitch = static_cast<float>(r.Number(s, path, "minPitch", 0.05, 4));
    d.maxPitch = static_cast<float>(r.Number(s, path, "maxPitch", 0.05, 4));
    // Equal bounds pass; a minPitch of 1.2 with a maxPitch of 0.9 is refused.
    if (!r.failed() && d.maxPitch < d.minPitch)
      r.Fail(JsonReader::Join(path, "maxPitch"), "must be >= minPitch");
    if (const json* synth = r.Object(s, path, "synth"); synth && !r.failed()) {
      // The label carries file and path into the parser, so its error comes back complete and goes
      // to FailWith, not to Fail, which would want a path of its own.
      SynthParamsResult made = ParseSynthParams(*synth, r.file() + ": " + JsonReader::Join(path, "synth"));
      if (made.ok()) d.synth = *made.params;
      else r.FailWith(made.error);
    }
    out.push_back(std::move(d));
  }
  // Every effect the game plays needs an entry.
  for (const char* name : {"Fire", "BasketHit", "EnemyHit", "WallHit", "Button"}) {
    // The names must match exactly, case included. After a failure the list may be cut short, so a
    // missing name is reported only when everything before it was read.
    bool found = false;
    for (const SoundDef& d : out) found |= d.SoundName == name;
    if (!found && !r.failed()) r.Fail("soundClips", std::string("has no entry named \"") + name + "\"");
  }
}

// The music loop: {"name", "tempo", "beats", "volume", ["sampleRate",] "tracks": [{"instrument":
// {synth}, "notes": [[beat, midi, beats(, level)], ...]}, ...]}.
void ReadMusic(JsonReader& r, std::optional<MusicParams>& out) {
  // Music is optional: without the key, out stays as it was and nothing fails.
  if (!r.root().contains("music")) return;
  const json* m = r.Object(r.root(), "", "music");
  if (!m) return;
  MusicParams music;
  music.name = r.String(*m, "music", "name");
  music.tempo = static_cast<float>(r.Number(*m, "music", "tempo", 30, 300));
  music.beats = r.Int(*m, "music", "beats", 1, 256);
  music.volume = static_cast<float>(r.Number(*m, "music", "volume", 0, 1));
  music.sampleRate = r.Int(*m, "music", "sampleRate", std::nullopt, std::nullopt, 22050);
  const json* tracks = r.Array(*m, "music", "tracks", 1);
  // A null tracks pointer ends the loop at once, and the failed() test after it decides what
  // happens; the notes loop below works the same way.
  for (size_t t = 0; tracks && t < tracks->size() && !r.failed(); ++t) {
    const std::string path = JsonReader::Index("music.tracks", t);
    const json& tj = (*tracks)[t];
    MusicTrack track;
    if (const json* inst = r.Object(tj, path, "instrument"); inst && !r.failed()) {
      SynthParamsResult made = ParseSynthParams(*inst, r.file() + ": " + JsonReader::Join(path, "instrument"));
      if (made.ok()) track.instrument = *made.params;
      else r.FailWith(made.error);
    }
    const json* notes = r.Array(tj, path, "notes", 1);
    for (size_t n = 0; notes && n < notes->size() && !r.failed(); ++n) {
      const json& nj = (*notes)[n];
      // The order of the tests matters: nj[1] may only be touched once the array is known to have
      // 3 or 4 elements. The midi note must be written as an integer, so [0, 60, 1] passes and [0,
      // 60.0, 1] does not.
      const bool ok = nj.is_array() && (nj.size() == 3 || nj.size() == 4) &&
                      std::all_of(nj.begin(), nj.end(), [](const json& v) { return v.is_number(); }) &&
                      nj[1].is_number_integer();
      if (!ok) {
        r.Fail(JsonReader::Index(JsonReader::Join(path, "notes"), n), "must be [beat, midi note, beats] or [beat, midi note, beats, level]");
        break;
      }
      MusicNote note;
      note.beat = nj[0].get<float>();
      // Clamped while still 64 bits wide, because narrowing first could turn a huge number into a
      // plausible note: 4294967356 would wrap to 60, but here it becomes 1000.
      note.midi = static_cast<int>(std::clamp<int64_t>(nj[1].get<int64_t>(), -1000, 1000));
      note.beats = nj[2].get<float>();
      // A note of three elements keeps MusicNote's own default level.
      if (nj.size() == 4) note.level = nj[3].get<float>();
      track.notes.push_back(note);
    }
    music.tracks.push_back(std::move(track));
  }
  // The check of the whole piece makes sense only for music that was read completely.
  if (r.failed()) return;
  if (std::string why = CheckMusicParams(music); !why.empty()) {
    // Relies on messages of the form "field: reason". For "tempo: too slow", the part before the
    // colon is joined to "music" as the path, and the text from two characters after the colon's
    // position, "too slow", is the reason.
    r.Fail(JsonReader::Join("music", why.substr(0, why.find(':'))), why.substr(why.find(':') + 2));
    return;
  }
  // Assigned last, so a failure on the way leaves out untouched.
  out = std::move(music);
}

}  // namespace

// Works on text alone and touches no disk. Each file gets its own reader, so an error names the
// file it came from, and the first file that fails ends the parse. Particles and the subsystems'
// content are not filled in here.
std::variant<GameContent, ContentError> ParseContent(const ContentFiles& files) {
  GameContent c;
  {
    JsonReader r(files.label + "/game.json", files.game);
    ReadSettings(r, c.settings);
    if (r.failed()) return ContentError{r.error()};
  }
  {
    JsonReader r(files.label + "/levels.json", files.levels);
    ReadCameras(r, c.cameras);
    ReadLevelList(r, "levels", c.cameras.size(), c.levels);
    ReadLevelList(r, "randomLevels", c.cameras.size(), c.randomLevels);
    if (r.failed()) return ContentError{r.error()};
  }
  {
    JsonReader r(files.label + "/sounds.json", files.sounds);
    ReadSounds(r, c.sounds);
    ReadMusic(r, c.music);
    if (r.failed()) return ContentError{r.error()};
  }
  return c;
}

std::variant<GameContent, ContentError> LoadContent(const std::filesystem::path& dir) {
  ContentFiles files;
  // A path with a trailing slash has an empty filename, so "data/content/" takes its label from
  // the parent path and gives "content", the same as "data/content".
  files.label = dir.filename().empty() ? dir.parent_path().filename().string() : dir.filename().string();
  struct Slot {
    const char* name;
    std::string* text;
  };
  // All three texts are read before any is parsed, so an unreadable sounds.json is reported ahead
  // of a mistake in game.json.
  for (Slot s : {Slot{"game.json", &files.game}, Slot{"levels.json", &files.levels},
                 Slot{"sounds.json", &files.sounds}}) {
    auto text = ReadContentFile(dir / s.name);
    if (!text) return ContentError{(dir / s.name).string() + ": cannot be read (missing or unreadable)"};
    *s.text = std::move(*text);
  }
  auto parsed = ParseContent(files);
  // Points into parsed, so everything loaded below lands in the object that is returned; parsed
  // must not be moved or reassigned before then. If it holds an error instead, that is returned
  // unchanged.
  auto* content = std::get_if<GameContent>(&parsed);
  if (!content) return parsed;
  // Designers change a built-in effect by its name, or add one, in the optional particles.json.
  if (std::filesystem::exists(dir / "particles.json")) {
    auto text = ReadContentFile(dir / "particles.json");
    // Only absence is allowed: a particles.json that exists but cannot be read is an error.
    if (!text) return ContentError{(dir / "particles.json").string() + ": cannot be read"};
    if (std::string e = LoadParticlePresets(*text, files.label + "/particles.json", content->particles); !e.empty())
      return ContentError{e};
  }
  // Run after the presets are merged, so each loader receives content with the final particle
  // table. The first to return an error stops the rest.
  for (auto* load : {&LoadEnemyContent, &LoadPlayerContent, &LoadFieldContent}) {
    if (auto error = load(dir, files.label, *content)) return ContentError{*error};
  }
  return parsed;
}

}  // namespace hs::game
