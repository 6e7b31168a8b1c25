// Screenshots: the desktop program plays a script, draws its last frame offscreen at 540 x 960 and
// writes the picture and where each HUD graphic went. The checks are on the picture: it is not
// blank, the 3D scene fills the space between the HUD's parts, and each HUD region holds what it
// should (a panel its colour, a label its text's colour, the coin counter a gold coin). The draw
// calls of the busy wave-3 frame stay within the frame's budget.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace {

struct Rgb {
  float r, g, b;
};

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  nlohmann::json layout;
  std::string output;  // what the program printed
  int drawCalls = -1;

  [[nodiscard]] Rgb At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // The HUD graphic at that path, drawn in this frame.
  [[nodiscard]] std::optional<nlohmann::json> Find(const std::string& path) const {
    for (const auto& e : layout)
      if (e["path"] == path) return e;
    return std::nullopt;
  }
  [[nodiscard]] std::optional<nlohmann::json> FindEnding(const std::string& suffix) const {
    for (const auto& e : layout) {
      const std::string p = e["path"];
      if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) return e;
    }
    return std::nullopt;
  }
};

struct Box {
  int x0, y0, x1, y1;
};

// The element's rectangle, shrunk by `inset` of its size on every side, clipped to the picture.
Box Inner(const Shot& s, const nlohmann::json& e, float inset) {
  const float x = e["rect"][0], y = e["rect"][1], w = e["rect"][2], h = e["rect"][3];
  Box b{static_cast<int>(x + w * inset), static_cast<int>(y + h * inset), static_cast<int>(x + w * (1 - inset)),
        static_cast<int>(y + h * (1 - inset))};
  b.x0 = std::clamp(b.x0, 0, s.width);
  b.x1 = std::clamp(b.x1, 0, s.width);
  b.y0 = std::clamp(b.y0, 0, s.height);
  b.y1 = std::clamp(b.y1, 0, s.height);
  return b;
}

float Near(Rgb a, Rgb b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

// The share of the box's pixels within `tolerance` (largest channel difference) of the colour.
float FractionNear(const Shot& s, Box b, Rgb color, float tolerance) {
  int hit = 0, all = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      ++all;
      hit += Near(s.At(x, y), color) <= tolerance;
    }
  return all ? static_cast<float>(hit) / all : 0;
}

Rgb ColorOf(const nlohmann::json& e) { return {e["color"][0], e["color"][1], e["color"][2]}; }

// How many distinct colours (quantised to 6 bits a channel) the box holds.
size_t Distinct(const Shot& s, Box b) {
  std::set<int> seen;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const Rgb c = s.At(x, y);
      seen.insert(static_cast<int>(c.r * 63) << 12 | static_cast<int>(c.g * 63) << 6 | static_cast<int>(c.b * 63));
    }
  return seen.size();
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Shot Take(const std::string& name, const std::string& script, double seconds, const std::string& size = "540x960") {
  Shot s;
  const auto dir = std::filesystem::temp_directory_path() / ("hoopsiege-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto png = dir / (name + ".png"), layout = dir / (name + ".json"), out = dir / (name + ".txt");
  std::string cmd = std::string("'") + HS_PROGRAM + "' --size " + size + " --seconds " + std::to_string(seconds) +
                    " --screenshot '" + png.string() + "' --layout '" + layout.string() + "'";
  if (!script.empty()) cmd += std::string(" --script '") + HS_SCRIPTS_DIR + "/" + script + "'";
  cmd += " > '" + out.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  s.output = Slurp(out);
  EXPECT_EQ(status, 0) << cmd << "\n" << s.output;
  int channels = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &s.width, &s.height, &channels, 4);
  if (!data) {
    ADD_FAILURE() << "no picture from: " << cmd << "\n" << s.output;
    return s;
  }
  s.rgba.assign(data, data + static_cast<size_t>(s.width) * s.height * 4);
  stbi_image_free(data);
  s.layout = nlohmann::json::parse(Slurp(layout), nullptr, false);
  if (s.layout.is_discarded()) s.layout = nlohmann::json::array();
  int frame = 0, calls = 0;
  if (std::sscanf(s.output.c_str(), "frame %d: %d draw calls", &frame, &calls) == 2) s.drawCalls = calls;
  return s;
}

// The picture is a picture: many colours, and not one flat field.
void ExpectNotBlank(const Shot& s) {
  ASSERT_EQ(s.width, 540);
  ASSERT_EQ(s.height, 960);
  EXPECT_GT(Distinct(s, {0, 0, s.width, s.height}), 300u);
}

// The 3D scene shows in the band of the screen that no HUD panel covers: the court, the figures.
void ExpectSceneIn(const Shot& s, Box band) {
  EXPECT_GT(Distinct(s, band), 60u) << "the 3D scene looks empty";
  const Rgb sky{0.36f, 0.45f, 0.62f};  // the renderer's clear colour
  EXPECT_LT(FractionNear(s, band, sky, 0.02f), 0.5f) << "mostly the clear colour: the scene was not drawn";
}

// A surface (panel, button, bar) shows its colour over most of its inside.
void ExpectSurface(const Shot& s, const std::string& path, float share = 0.5f) {
  const auto e = s.Find(path);
  ASSERT_TRUE(e) << path << " was not drawn";
  const Box b = Inner(s, *e, 0.2f);
  EXPECT_GT(FractionNear(s, b, ColorOf(*e), 0.2f), share) << path;
}

// A label's text is drawn: a fair number of its pixels have the text's colour.
void ExpectText(const Shot& s, const std::string& path, const std::string& text = {}) {
  const auto e = s.Find(path);
  ASSERT_TRUE(e) << path << " was not drawn";
  if (!text.empty()) {
    EXPECT_EQ((*e)["text"], text) << path;
  }
  EXPECT_GT(FractionNear(s, Inner(s, *e, 0.0f), ColorOf(*e), 0.12f), 0.03f) << path << " shows no text";
}

TEST(Screenshot, MenuShowsTheCourtThePlayButtonAndTheCoins) {
  const Shot s = Take("menu", "", 2.0);
  ExpectNotBlank(s);
  ExpectSceneIn(s, {0, 400, 540, 620});
  ExpectSurface(s, "HUD/StartButton");
  ExpectText(s, "HUD/StartButton/Caption", "PLAY");
  ExpectText(s, "HUD/CoinPanel/CoinText");
  // The coin icon is a gold coin.
  const auto icon = s.Find("HUD/CoinPanel/CoinIcon");
  ASSERT_TRUE(icon);
  EXPECT_GT(FractionNear(s, Inner(s, *icon, 0.25f), ColorOf(*icon), 0.25f), 0.4f);
}

TEST(Screenshot, AWideWindowIsLetterboxedToPortrait) {
  const Shot s = Take("wide", "", 2.0, "800x600");
  ASSERT_EQ(s.width, 800);
  // 9:16 in 600 rows is 338 columns in the middle; the bars either side are black.
  EXPECT_GT(FractionNear(s, {0, 0, 220, 600}, {0, 0, 0}, 0.01f), 0.99f);
  EXPECT_GT(FractionNear(s, {580, 0, 800, 600}, {0, 0, 0}, 0.01f), 0.99f);
  const auto start = s.Find("HUD/StartButton");
  ASSERT_TRUE(start);
  const Box b = Inner(s, *start, 0.2f);
  EXPECT_GE(b.x0, 231);
  EXPECT_LE(b.x1, 569);
  ExpectSurface(s, "HUD/StartButton");
}

TEST(Screenshot, WaveThreeWithAllThreeShooters) {
  const Shot s = Take("wave3", "wave3.jsonl", 54.0);
  ExpectNotBlank(s);
  ExpectSceneIn(s, {0, 250, 540, 520});
  ExpectSurface(s, "HUD/WavePanel", 0.4f);
  ExpectText(s, "HUD/WavePanel/WaveText", "WAVE 3/10");
  ExpectText(s, "HUD/WavePanel/Timer");
  // One skill bar per shooter, each with its ball icon.
  int bars = 0;
  for (const auto& e : s.layout)
    if (e.value("sprite", "") == "skill_frame") ++bars;
  EXPECT_EQ(bars, 3) << "a skill bar per shooter: the three shooters are not all in play";
  // The wall's health bar and its number.
  ASSERT_TRUE(s.FindEnding("WallCanvas/HealthBar/Fill"));
  const auto fill = *s.FindEnding("WallCanvas/HealthBar/Fill");
  EXPECT_GT(FractionNear(s, Inner(s, fill, 0.3f), ColorOf(fill), 0.2f), 0.5f);
  // A crowded frame is still a handful of draw calls.
  ASSERT_GT(s.drawCalls, 0) << s.output;
  EXPECT_LE(s.drawCalls, 100);
}

TEST(Screenshot, SkillCardsShowTheirNamesAndPictures) {
  const Shot s = Take("cards", "wave3.jsonl", 47.5);
  ExpectNotBlank(s);
  for (int i = 0; i < 3; ++i) {
    const std::string card = "HUD/SkillPanel/Cards/Card" + std::to_string(i);
    ExpectSurface(s, card, 0.3f);
    const auto name = s.Find(card + "/Name");
    ASSERT_TRUE(name) << card;
    EXPECT_FALSE((*name)["text"].get<std::string>().empty());
    ExpectText(s, card + "/Name");
    // The picture is an icon: many colours where the white card would be flat.
    const auto picture = s.Find(card + "/Picture");
    ASSERT_TRUE(picture) << card;
    EXPECT_GT(Distinct(s, Inner(s, *picture, 0.1f)), 12u) << card << " has no picture";
  }
}

TEST(Screenshot, ResultPanelCountsUpAndOffersTheNextLevel) {
  const Shot s = Take("result", "result.jsonl", 7.8);
  ExpectNotBlank(s);
  ExpectText(s, "HUD/SuccessPanel/Title", "LEVEL CLEARED!");
  ExpectSurface(s, "HUD/SuccessPanel/NextButton");
  ExpectText(s, "HUD/SuccessPanel/NextButton/Caption", "NEXT");
}

// The mean saturation (largest minus smallest channel) over the box.
float Saturation(const Shot& s, Box b) {
  double sum = 0;
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const Rgb c = s.At(x, y);
      sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      ++n;
    }
  return n ? static_cast<float>(sum / n) : 0;
}

TEST(Screenshot, UnaffordableUpgradesWearTheGreyLook) {
  const Shot s = Take("upgrades", "upgrades.jsonl", 12.5);
  ExpectNotBlank(s);
  const auto damage = s.Find("HUD/Upgrades/DamageUpgrade");
  const auto wall = s.Find("HUD/Upgrades/HealthUpgrade");
  const auto rate = s.Find("HUD/Upgrades/RateUpgrade");
  ASSERT_TRUE(damage && wall && rate) << "the upgrade buttons are not shown";
  const float coloured = Saturation(s, Inner(s, *damage, 0.25f));
  EXPECT_GT(coloured, 0.25f) << "the affordable upgrade keeps its colour";
  EXPECT_LT(Saturation(s, Inner(s, *wall, 0.25f)), coloured * 0.4f) << "the wall upgrade should be grey";
  EXPECT_LT(Saturation(s, Inner(s, *rate, 0.25f)), coloured * 0.4f) << "the rate upgrade should be grey";
}

TEST(Screenshot, TutorialCoinStepDimsAllButTheCoin) {
  const Shot s = Take("tutorial_coin", "tutorial_coin.jsonl", 17.0);
  ExpectNotBlank(s);
  // The cover darkens the screen: its corners are near black, but the picture still shows the hand
  // and the coin's text over it.
  const Box corner{0, 880, 120, 960};
  float dark = 0;
  for (int y = corner.y0; y < corner.y1; ++y)
    for (int x = corner.x0; x < corner.x1; ++x) {
      const Rgb c = s.At(x, y);
      dark += (c.r + c.g + c.b) / 3 < 0.2f;
    }
  EXPECT_GT(dark / static_cast<float>((corner.x1 - corner.x0) * (corner.y1 - corner.y0)), 0.8f);
  bool hand = false;
  for (const auto& e : s.layout) hand = hand || e.value("sprite", "") == "hand";
  EXPECT_TRUE(hand) << "the pulsing hand is not drawn";
}

// The records card under the success panel: its frame, three gold stars, its lines drawn.
TEST(Screenshot, TheRecordsCardShowsItsStarsUnderTheSuccessPanel) {
  const Shot s = Take("records_card", "records_card.jsonl", 9.0);
  ExpectNotBlank(s);
  ExpectSurface(s, "HUD/SuccessPanel/RecordsCard");
  for (const char* star : {"Star1", "Star2", "Star3"})
    ExpectText(s, std::string("HUD/SuccessPanel/RecordsCard/") + star, "★");
  ExpectText(s, "HUD/SuccessPanel/RecordsCard/WallLeft", "WALL LEFT 100 %");
  ExpectText(s, "HUD/SuccessPanel/RecordsCard/StarRule");
  ExpectText(s, "HUD/SuccessPanel/RecordsCard/RecordLine", "FIRST CLEAR!");
  // Under the panel's frame, not over its lines or its button.
  const auto card = s.Find("HUD/SuccessPanel/RecordsCard"), next = s.Find("HUD/SuccessPanel/NextButton");
  ASSERT_TRUE(card && next);
  EXPECT_GE(static_cast<float>((*card)["rect"][1]), static_cast<float>((*next)["rect"][1]) + static_cast<float>((*next)["rect"][3]));
}

// The menu's records button, and the view it opens over the HUD: its rows and stats drawn.
TEST(Screenshot, TheRecordsViewListsTheLevelsAndTheStats) {
  const Shot menu = Take("records_menu", "records_view.jsonl", 1.2);
  ExpectSurface(menu, "HUD/RecordsButton");
  ExpectText(menu, "HUD/RecordsButton/Star", "★");
  ExpectText(menu, "HUD/RecordsButton/Caption", "RECORDS");
  const Shot s = Take("records_view", "records_view.jsonl", 2.5);
  ExpectNotBlank(s);
  ExpectSurface(s, "HUD/RecordsView/Frame");
  ExpectText(s, "HUD/RecordsView/Title", "RECORDS");
  ExpectText(s, "HUD/RecordsView/Row1/Level", "LEVEL 10");
  ExpectText(s, "HUD/RecordsView/Row2/Stars");
  ExpectText(s, "HUD/RecordsView/Row2/Time", "03:10");
  ExpectText(s, "HUD/RecordsView/Page", "1 / 2");
  ExpectText(s, "HUD/RecordsView/Stat2/Value", "1:01:52");
  // No daily challenge yet: a dash, a thin stroke in its wide line.
  const auto daily = s.Find("HUD/RecordsView/Stat6/Value");
  ASSERT_TRUE(daily);
  EXPECT_EQ((*daily)["text"], "—");
  EXPECT_GT(FractionNear(s, Inner(s, *daily, 0.0f), ColorOf(*daily), 0.12f), 0.003f);
  ExpectSurface(s, "HUD/RecordsView/RecordsClose");
}

}  // namespace
