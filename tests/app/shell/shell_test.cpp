// The shell around the game: pausing stops the engine, the overlay's buttons work by touch, settings
// persist under their own keys, the mute stops every voice, and its controls keep off the HUD.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/shell.h"
#include "game/core/game_manager.h"
#include "game/views/front_end_view.h"
#include "game/core/level_manager.h"
#include "game/scenes/game_setup.h"
#include "game/views/on_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/canvas.h"
#include "game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/ui_system.h"
#include "platform/render/baked_font.h"
#include "tests/platform/store/temp_dir.h"
#include "tools/font_bake/font_bake.h"

namespace hs::shell {
namespace {

constexpr float kDt = 1.0f / 60;

class ShellTest : public ::testing::Test {
 protected:
  // `saveDir` empty: the store works in memory only.
  void Install(ShellOptions options = {}, const std::filesystem::path& saveDir = {}) {
    game::GameSetup setup;
    setup.content = game::testing::RepositoryContent();
    setup.saveDir = saveDir.string();
    setup.audioBackend = [this] {
      auto m = std::make_unique<Mixer>(std::make_unique<NullAudioBackend>());
      mixer = m.get();
      return m;
    };
    game::InstallGame(engine, setup);
    options.music = setup.content->music;
    shell = std::make_unique<Shell>(engine, mixer, options);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) shell->Frame(kDt);
  }
  // Loads past the boot scene into the menu.
  void ToMenu() {
    for (int i = 0; i < 600 && !game::ReadGameView(engine).inLevel; ++i) Frames(1);
    Frames(2);
    ASSERT_TRUE(game::ReadGameView(engine).inLevel);
  }
  void ToPlay() {
    ToMenu();
    ASSERT_TRUE(game::ClickButton(engine, "StartButton"));
    Frames(2);
    ASSERT_TRUE(game::ReadGameView(engine).playing);
  }
  // A touch on the centre of the named active button, as a finger gives it: down, a frame, up.
  bool Tap(std::string_view name) {
    Button* b = UISystem::Install(engine).FindButton(name);
    if (!b) return false;
    const Rect r = b->gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    shell->PointerDown(c);
    Frames(1);
    shell->PointerUp(c);
    Frames(1);
    return true;
  }
  [[nodiscard]] std::string Label(std::string_view path) {
    for (hs::Label* l : engine.FindObjectsOfType<hs::Label>())
      if (l->stableName() == path) return l->text();
    return "";
  }
  [[nodiscard]] bool Shown(std::string_view name) { return UISystem::Install(engine).FindButton(name) != nullptr; }

  Engine engine;
  Mixer* mixer = nullptr;
  std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, OverlayStaysHiddenUntilPaused) {
  Install();
  Frames(3);
  EXPECT_FALSE(shell->paused());
  EXPECT_FALSE(Shown("ResumeButton"));
  ToMenu();
  EXPECT_FALSE(Shown("ResumeButton"));
  EXPECT_FALSE(Shown("PauseButton"));  // only during play
  ToPlay();
  EXPECT_TRUE(Shown("PauseButton"));
}

TEST_F(ShellTest, PauseStopsTheEngineAndResumeGoesOn) {
  Install();
  ToPlay();
  Frames(120);
  ASSERT_TRUE(Tap("PauseButton"));
  ASSERT_TRUE(shell->paused());
  const int64_t frame = engine.clock().frameCount();
  const double gameTime = engine.clock().time();
  const std::string timer = Label("HUD/WavePanel/Timer");
  Frames(300);
  EXPECT_EQ(engine.clock().frameCount(), frame);
  EXPECT_EQ(engine.clock().time(), gameTime);
  EXPECT_EQ(Label("HUD/WavePanel/Timer"), timer);
  EXPECT_TRUE(Shown("ResumeButton"));
  EXPECT_FALSE(Shown("PauseButton"));
  ASSERT_TRUE(Tap("ResumeButton"));
  EXPECT_FALSE(shell->paused());
  Frames(120);
  EXPECT_GT(engine.clock().frameCount(), frame + 100);
  EXPECT_NE(Label("HUD/WavePanel/Timer"), timer);
}
// While paused the engine is not stepped, and it is the engine's step that hands the save its
// changes: a setting switched in the overlay must still reach the file while the game stays paused.
TEST_F(ShellTest, ASettingSwitchedWhilePausedIsWrittenWhilePaused) {
  test::TempDir dir;
  Install({}, dir.path());
  ToPlay();
  shell->Pause();
  Frames(1);
  KeyValueStore& store = engine.store();
  ASSERT_TRUE(store.IsPersistent());
  shell->ToggleMute();
  const uint64_t change = store.ChangeCount();
  // The writer thread takes its time: frames go on (paused) until the write is acknowledged.
  for (int i = 0; i < 2000 && store.SavedChangeCount() < change; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(store.SavedChangeCount(), change) << "the mute was not written while paused";
  EXPECT_TRUE(shell->paused());
  KeyValueStore reader;  // a second store on the folder reads it (and writes nothing)
  reader.onMessage = [](std::string_view) {};
  reader.Open(dir.path());
  EXPECT_TRUE(Settings::Load(reader).silent());
}
}  // namespace
}  // namespace hs::shell
namespace hs::shell {
namespace {
TEST_F(ShellTest, FocusLostPausesPlayOnly) {
  Install();
  shell->FocusLost();  // a window that opens behind another
  ToMenu();
  shell->FocusLost();
  Frames(2);
  EXPECT_FALSE(shell->paused());
  EXPECT_FALSE(Shown("ResumeButton"));
  ASSERT_TRUE(game::ClickButton(engine, "StartButton"));
  Frames(2);
  shell->FocusLost();
  Frames(2);
  EXPECT_TRUE(shell->paused());
  EXPECT_TRUE(Shown("ResumeButton"));
}
// Every device's events come in as InputEvents: the shell takes its own (its buttons, Escape, M,
// focus lost) and the game gets the rest, as by the calls each kind names.
TEST_F(ShellTest, InputEventsGoToTheShellFirstThenTheGame) {
  Install();
  ToPlay();
  const Rect r = UISystem::Install(engine).FindButton("PauseButton")->gameObject().GetComponent<RectTransform>()->ScreenRect();
  const Vec2 onPause{r.x + r.w / 2, r.y + r.h / 2};
  shell->Handle(InputEvent::Pointer(InputEvent::Kind::PointerDown, onPause));
  Frames(1);
  EXPECT_FALSE(engine.input().GetPointerDown()) << "the shell's button took the touch";
  shell->Handle(InputEvent::Pointer(InputEvent::Kind::PointerUp, onPause));
  Frames(1);
  EXPECT_TRUE(shell->paused());

  shell->Handle(InputEvent::KeyEvent(Key::Escape, true));
  shell->Handle(InputEvent::KeyEvent(Key::Escape, false));
  Frames(1);
  EXPECT_FALSE(shell->paused());
  EXPECT_FALSE(engine.input().GetKeyDown(Key::Escape));

  shell->Handle(InputEvent::KeyEvent(Key::M, true));
  shell->Handle(InputEvent::KeyEvent(Key::E, true));
  shell->Handle(InputEvent::Pointer(InputEvent::Kind::PointerDown, {540, 1200}));
  Frames(1);
  EXPECT_TRUE(shell->settings().silent());
  EXPECT_FALSE(engine.input().GetKeyDown(Key::M));
  EXPECT_TRUE(engine.input().GetKeyDown(Key::E));
  EXPECT_TRUE(engine.input().GetPointerDown());

  shell->Handle(InputEvent::Focus());
  Frames(1);
  EXPECT_TRUE(shell->paused());
  shell->Handle(InputEvent::KeyEvent(Key::P, true));
  Frames(1);
  EXPECT_FALSE(shell->paused());
  EXPECT_TRUE(engine.input().GetPointerUp()) << "the pause lifted the finger that was down on the field";
}

TEST_F(ShellTest, ItsControlsKeepOffTheHudAndTheLane) {
  ShellOptions touch;
  touch.touchControls = true;  // a phone's: the mute button shows too
  Install(touch);
  ToPlay();
  const game::Level* level = engine.FindObjectOfType<game::Level>();
  ASSERT_NE(level, nullptr);
  const auto range = static_cast<float>(level->range);
  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{1080, 1920}, Screen{1170, 2532}, Screen{1080, 2520}}) {
    engine.input().SetScreenSize(s.width, s.height);
    Frames(1);  // the camera fits its view to the screen
    const Camera* camera = Camera::Main(engine);
    const game::HudLayout hud = game::ReadHudLayout(engine);
    for (const char* name : {"PauseButton", "MuteButton"}) {
      const Rect c = UISystem::Install(engine).FindButton(name)->gameObject().GetComponent<RectTransform>()->ScreenRect();
      const std::string where = std::string(name) + " on " + std::to_string(s.width) + "x" + std::to_string(s.height);
      for (const game::HudRect& r : hud.rects) {
        if (r.graphic->gameObject().GetComponentInParent<Canvas>() != UISystem::Install(engine).FindButton(name)
                                                                          ->gameObject().GetComponentInParent<Canvas>()) {
          const bool apart = c.xMax() <= r.rect.x || r.rect.xMax() <= c.x || c.yMax() <= r.rect.y || r.rect.yMax() <= c.y;
          EXPECT_TRUE(apart) << where << " overlaps " << r.name;
        }
      }
      // Enemies (their middle) and dropped coins (4 up) on both edges of the lane, wall to spawn line.
      for (float z = 0; z <= range; z += 2.5f)
        for (float x : {-11.0f, 11.0f})
          for (float y : {1.1f, 4.0f}) {
            const Vec3 p = camera->WorldToScreenPoint({x, y, z});
            EXPECT_FALSE(c.Contains({p.x, p.y})) << where << " covers the lane at (" << x << ", " << y << ", " << z << ")";
          }
    }
  }
}

// The sound and music switches say what they are set to, each its own.
TEST_F(ShellTest, TheSwitchesCaptionsFollowTheSettings) {
  Install();
  ToPlay();
  shell->Pause();
  Frames(1);
  auto captions = [&] {
    return Label("Shell/PauseOverlay/SoundButton/Caption") + " | " + Label("Shell/PauseOverlay/MusicButton/Caption");
  };
  EXPECT_EQ(captions(), "SOUND: ON | MUSIC: ON");
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_EQ(captions(), "SOUND: OFF | MUSIC: ON");
  ASSERT_TRUE(Tap("MusicButton"));
  EXPECT_EQ(captions(), "SOUND: OFF | MUSIC: OFF");
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_EQ(captions(), "SOUND: ON | MUSIC: OFF");
}

// Every button of the shell takes a finger: 44 CSS pixels each way at least on a phone 360 CSS
// pixels wide (the HUD spans the screen's width whatever its pixel ratio), on each screen shape.
TEST_F(ShellTest, ItsButtonsAreAFingersSizeOnANarrowPhone) {
  ShellOptions all;
  all.touchControls = all.canQuit = all.canSaveReplay = true;
  Install(all);
  ToPlay();
  struct Shown {
    bool paused;
    std::vector<const char*> buttons;
  };
  const Shown states[] = {{false, {"PauseButton", "MuteButton"}},
                          {true, {"ResumeButton", "SoundButton", "MusicButton", "RestartButton", "SaveReplayButton",
                                  "QuitButton"}}};
  for (const Shown& state : states) {
    if (state.paused) shell->Pause();
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1170, 2532}, std::pair{1080, 2520}}) {
      engine.input().SetScreenSize(width, height);
      Frames(1);
      const float cssPerPixel = 360.0f / static_cast<float>(width);
      for (const char* name : state.buttons) {
        const Button* b = UISystem::Install(engine).FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        const Rect r = b->gameObject().GetComponent<RectTransform>()->ScreenRect();
        const std::string where = std::string(name) + " on " + std::to_string(width) + "x" + std::to_string(height);
        EXPECT_GE(r.w * cssPerPixel, 44.0f) << where;
        EXPECT_GE(r.h * cssPerPixel, 44.0f) << where;
      }
    }
  }
}

// A note (the browser's "Progress saved") hides nothing of the HUD in any state the game shows one
// in, on each screen shape: not the menu's PLAY after a loss, not the upgrades of a later level's
// menu, the skill cards, a result panel's button, the pause and mute controls. A pause hides it.
TEST_F(ShellTest, ANoteHidesNothingOfTheHud) {
  ShellOptions touch;
  touch.touchControls = true;
  Install(touch);
  auto waitFor = [&](const char* button) {
    for (int i = 0; i < 3000 && !Shown(button); ++i) Frames(1);
    ASSERT_TRUE(Shown(button)) << button;
  };
  auto key = [&](Key k) {
    shell->Key(k, true);
    Frames(1);
    shell->Key(k, false);
    Frames(1);
  };
  struct State {
    const char* name;
    std::function<void()> reach;  // from the state before
  };
  const State states[] = {
      {"the first menu", [&] { ToMenu(); }},
      {"play, the tutorial's first text", [&] { ToPlay(); Frames(300); }},
      {"the skill cards", [&] { key(Key::E); Frames(30); waitFor("Card0"); }},
      {"the fail panel", [&] {
         ASSERT_TRUE(game::ClickButton(engine, "Card0"));
         Frames(30);
         game::GameManager::Instance(engine)->Fail();
         waitFor("RetryButton");
       }},
      {"the menu after a loss", [&] {
         ASSERT_TRUE(game::ClickButton(engine, "RetryButton"));
         waitFor("StartButton");
       }},
      {"the success panel", [&] {
         ASSERT_TRUE(game::ClickButton(engine, "StartButton"));
         Frames(30);
         game::GameManager::Instance(engine)->Success();
         waitFor("NextButton");
       }},
      {"the next level's menu, with the upgrades", [&] {
         ASSERT_TRUE(game::ClickButton(engine, "NextButton"));
         waitFor("StartButton");
       }},
  };
  for (const State& state : states) {
    state.reach();
    if (HasFatalFailure()) return;
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1170, 2532}, std::pair{1080, 2520}}) {
      engine.input().SetScreenSize(width, height);
      shell->ShowToast("Progress saved on this device");
      Frames(1);
      const std::string where = std::string(state.name) + " on " + std::to_string(width) + "x" + std::to_string(height);
      GameObject* toast = engine.FindObject("Toast");
      ASSERT_TRUE(toast && toast->activeInHierarchy()) << where;
      const Rect note = toast->GetComponent<RectTransform>()->ScreenRect();
      for (const game::HudRect& r : game::ReadHudLayout(engine).rects) {
        if (r.graphic->transform().IsChildOf(toast->transform())) continue;
        const bool apart =
            note.xMax() <= r.rect.x || r.rect.xMax() <= note.x || note.yMax() <= r.rect.y || r.rect.yMax() <= note.y;
        EXPECT_TRUE(apart) << "the note covers " << r.name << " in " << where;
      }
    }
  }
  shell->Pause();
  Frames(1);
  EXPECT_FALSE(engine.FindObject("Toast")->activeInHierarchy()) << "the note shows over the pause overlay";
  shell->Resume();
  Frames(1);
  EXPECT_TRUE(engine.FindObject("Toast")->activeInHierarchy()) << "the note did not come back after the pause";
}

// Every character the shell's controls and overlay show (both captions of each switch, the
// crossed-out loudspeaker) is in the font the build bakes: a missing one is drawn as '?'.
TEST_F(ShellTest, EveryCharacterItShowsIsInTheBuildsFont) {
  std::ifstream in(HS_BAKED_FONT, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto font = render::ParseBakedFont(bytes, error);
  ASSERT_TRUE(font) << HS_BAKED_FONT << ": " << error;
  std::set<uint32_t> baked;
  for (const render::BakedGlyph& g : font->glyphs) baked.insert(g.codepoint);

  ShellOptions all;
  all.touchControls = all.canQuit = all.canSaveReplay = true;
  Install(all);
  ToPlay();
  std::vector<std::string> shown;
  auto look = [&] {
    for (hs::Label* l : engine.FindObjectsOfType<hs::Label>())
      if (l->gameObject().activeInHierarchy() && l->stableName().rfind("Shell/", 0) == 0) shown.push_back(l->text());
  };
  look();  // the controls in play
  shell->ToggleMute();
  Frames(1);
  look();  // the loudspeaker crossed out
  shell->Pause();
  Frames(1);
  look();  // the overlay, everything off
  shell->ToggleMute();
  Frames(1);
  look();  // and on
  ASSERT_FALSE(shown.empty());
  for (const uint32_t c : render::CharacterSetFor(shown)) {
    if (c <= ' ') continue;
    EXPECT_TRUE(baked.count(c)) << "U+" << std::hex << c << " is not in the font";
  }
}

// Every sprite the game's scenes and the shell name has a row in the sprite table: a name without
// one would draw as a plain panel (the content's names are checked as it loads).
TEST_F(ShellTest, EverySpriteTheGameAndTheShellNameHasALook) {
  Install();
  ASSERT_NO_FATAL_FAILURE(ToMenu());
  const SpriteList& sprites = UISystem::Install(engine).sprites();
  ASSERT_GT(sprites.size(), 20u);
  for (int id = 0; id < static_cast<int>(sprites.size()); ++id)
    EXPECT_TRUE(FindSpriteLook(sprites.Name(id))) << sprites.Name(id);
}

}  // namespace
}  // namespace hs::shell
