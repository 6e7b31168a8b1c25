// docs/content.md's worked example, done as the page says: its blocks added to a copy of the
// content, the copy passes the content check, and the page's script plays the new level headless.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/sim/sim_runner.h"
#include "game/content/content.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::sim {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A fenced block of the page, "```json add-to FILE KEY" or "```jsonl play-script".
struct GuideBlock {
  std::vector<std::string> words;  // the info string's words after the language
  std::string text;
};

std::vector<GuideBlock> GuideBlocks() {
  std::ifstream in(std::string(HS_DOCS_DIR) + "/content.md");
  std::vector<GuideBlock> blocks;
  GuideBlock* open = nullptr;
  for (std::string line; std::getline(in, line);) {
    const size_t fence = line.find("```");
    if (fence == std::string::npos) {
      if (open) open->text += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
      continue;
    }
    if (open) {
      open = nullptr;
      continue;
    }
    std::istringstream info(line.substr(fence + 3));
    std::string language;
    info >> language;
    blocks.push_back({});
    open = &blocks.back();
    for (std::string w; info >> w;) open->words.push_back(w);
  }
  return blocks;
}

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

std::vector<json> ReadJsonLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

TEST(ContentGuide, TheWorkedExampleAddsALevelThatLoadsAndPlays) {
  test::TempDir dir;
  const fs::path content = dir.path() / "mycontent";
  fs::copy(HS_CONTENT_DIR, content, fs::copy_options::recursive);

  // Steps 1 to 3: each block added to the file and field it names.
  json level;
  std::string script;
  int added = 0;
  for (const GuideBlock& b : GuideBlocks()) {
    if (b.words.size() == 1 && b.words[0] == "play-script") script = b.text;
    if (b.words.size() != 3 || b.words[0] != "add-to") continue;
    const json entry = json::parse(b.text, nullptr, false);
    ASSERT_FALSE(entry.is_discarded()) << b.words[1] << ": the page's block is not JSON:\n" << b.text;
    json file = ReadJson(content / b.words[1]);
    ASSERT_TRUE(file.contains(b.words[2])) << b.words[1] << " has no " << b.words[2];
    json& target = file[b.words[2]];
    if (target.is_array()) target.push_back(entry);
    else target.update(entry);
    std::ofstream(content / b.words[1]) << file.dump(1);
    if (b.words[1] == "levels.json") level = entry;
    ++added;
  }
  ASSERT_EQ(added, 3) << "docs/content.md no longer has the three blocks of its worked example";
  ASSERT_FALSE(script.empty()) << "docs/content.md no longer has its play-script";

  // Step 4: the content check passes, and the level is the sixth designed one.
  auto loaded = game::LoadContent(content);
  ASSERT_TRUE(std::holds_alternative<game::GameContent>(loaded)) << std::get<game::ContentError>(loaded).message;
  const game::GameContent& c = std::get<game::GameContent>(loaded);
  ASSERT_EQ(c.levels.size(), 6u);
  EXPECT_EQ(c.levels[5].name, level["name"].get<std::string>());

  // Step 5: the page's script, headless.
  std::ofstream(dir.path() / "canal.jsonl") << script;
  test::TempDir saves;
  const fs::path trace = dir.path() / "trace.jsonl";
  ::testing::internal::CaptureStderr();
  const int status = RunSim({"--content", content.string(), "--save-dir", saves.path().string(), "--script",
                             (dir.path() / "canal.jsonl").string(), "--seconds", "30", "--trace", trace.string()},
                            HS_CONTENT_DIR);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << errors;

  bool named = false, started = false, secondWave = false;
  int spawns = 0;
  const json& templates = level["enemies"];
  for (const json& line : ReadJsonLines(trace)) {
    const std::string ev = line.value("ev", "");
    if (ev == "label" && line.value("name", "") == "HUD/LevelTitle/LevelText")
      named |= line.value("text", "") == "<color=#ff8c1a>LEVEL 6</color>\n" + level["title"].get<std::string>();
    if (ev == "analytics" && line.value("call", "") == "level_started") started |= line.value("fields", "") == R"({"level":6})";
    if (ev == "wave") secondWave |= line.value("index", -1) == 1;
    if (ev == "spawn") {
      ++spawns;
      EXPECT_NE(std::find(templates.begin(), templates.end(), line.value("template", "")), templates.end())
          << "spawned a template the level does not name: " << line.dump();
    }
  }
  EXPECT_TRUE(named) << "the menu did not name the new level";
  EXPECT_TRUE(started) << "no level_started for level 6";
  EXPECT_GT(spawns, 4);
  EXPECT_TRUE(secondWave) << "the first wave was not cleared within 30 s";
}

}  // namespace
}  // namespace hs::sim
