// content_target.cpp: the content loader and checker under fuzzing, and a few seconds of play on
// whatever content they accept.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"
#include "tests/fuzz/fuzz_targets.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::fuzz {
namespace {

namespace fs = std::filesystem;

// Every file the loaders read, as named on an input's first line.
const char* const kFiles[] = {"game.json",    "levels.json",    "sounds.json",   "enemies.json",
                              "waves.json",   "characters.json", "cards.json",   "skills.json",
                              "field.json",   "upgrades.json",  "tutorial.json", "controllers/melee.json",
                              "controllers/ranged.json", "controllers/stagger.json", "controllers/hoop.json"};

// A copy of the repository's content in a temporary folder, made on first use, removed at exit.
class ContentCopy {
 public:
  ContentCopy() {
    std::string pattern = (fs::temp_directory_path() / "hs-fuzz-content-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = fs::path(pattern) / "content";
    fs::copy(HS_CONTENT_DIR, dir_, fs::copy_options::recursive);
    for (const char* name : kFiles) originals_.push_back(test::ReadFile(dir_ / name));
  }
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(dir_.parent_path(), ec);
  }
  [[nodiscard]] const fs::path& dir() const { return dir_; }
  [[nodiscard]] const std::string& original(std::size_t i) const { return originals_[i]; }

 private:
  fs::path dir_;
  std::vector<std::string> originals_;
};

ContentCopy& Copy() {
  static ContentCopy copy;
  return copy;
}

// Which file the input replaces.
std::size_t FileIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFiles); ++i) {
    if (name == kFiles[i]) return i;
  }
  unsigned sum = 0;
  for (const char c : name) sum = sum * 31 + static_cast<unsigned char>(c);
  return sum % std::size(kFiles);
}

// The boot scene, Start, and play, at a coarse frame time: about 9 seconds of game in 90 frames.
void PlayAFewSeconds(const game::GameContent& content) {
  Engine engine;
  engine.random().Seed(7);
  game::GameSetup setup;
  setup.content = std::make_shared<const game::GameContent>(content);
  game::InstallGame(engine, setup);
  for (int frame = 0; frame < 90 && !engine.quitRequested(); ++frame) {
    if (frame == 62 || frame == 66) (void)game::ClickButton(engine, "StartButton");
    engine.Step(0.1f);
  }
  engine.Shutdown();
}

}  // namespace

int FuzzContent(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::size_t file = FileIndex(input.substr(0, lineEnd));
  const std::string_view text = lineEnd < input.size() ? input.substr(lineEnd + 1) : std::string_view{};
  ContentCopy& copy = Copy();
  const fs::path path = copy.dir() / kFiles[file];
  test::WriteFile(path, text);
  auto loaded = game::LoadContent(copy.dir());
  test::WriteFile(path, copy.original(file));
  if (const auto* error = std::get_if<game::ContentError>(&loaded)) {
    // One line that names the file.
    if (error->message.empty() || error->message.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  PlayAFewSeconds(std::get<game::GameContent>(loaded));
  return 0;
}

}  // namespace hs::fuzz
