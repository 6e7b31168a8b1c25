#include "app/shell/shell.h"

#include <algorithm>
#include <vector>

#include "game/views/front_end_view.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"

namespace hs::shell {

namespace {

const Color kPanel{0.05f, 0.07f, 0.15f, 0.92f};
const Color kControl{0.05f, 0.07f, 0.15f, 0.8f};
const Color kGreen{0.25f, 0.8f, 0.35f};
const Color kBlue{0.2f, 0.45f, 0.85f};
const Color kGrey{0.35f, 0.38f, 0.48f};
const Color kOrange{1.0f, 0.55f, 0.1f};
const Color kRed{0.8f, 0.22f, 0.2f};
const Color kMuted{0.75f, 0.78f, 0.85f};

// The HUD controls stand in a column at the right edge under the coin counter, over the stands
// beside the far end of the lane, which is narrow there: clear of the HUD and of the lane. A
// control is a finger's size on a phone: 144 of the 1080 units across is 48 CSS pixels on a phone
// 360 pixels wide, 52 on one 390 wide.
constexpr float kControlSize = 144;
constexpr float kControlTop = 286;
constexpr float kControlRight = 30;
constexpr float kControlGap = 28;
// The pictures on the controls are drawn for a disc 120 units across, and scaled to the control.
constexpr float kIconScale = kControlSize / 120;
// A note stands where no control of the game or the shell ever is: under the top bar (the dial and
// the coin panel end above kControlTop), between the column of controls and its mirror on the left,
// above the result panels, the skill cards and the menu's title. The bottom, where notes once
// stood, holds the menu's PLAY and the skill bars. Two lines of text fit.
constexpr float kToastTop = kControlTop + 8;
constexpr float kToastWidth = 1080 - 2 * (kControlRight + kControlSize + 12);
constexpr float kToastHeight = 112;

void SetText(Label* label, const std::string& text) {
  if (label && label->text() != text) label->SetText(text);
}

void SetActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

constexpr float kFrameAfterPause = 1.0f / 60;

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

struct Shell::Ui {
  Ref<GameObject> root;
  Ref<GameObject> pauseButton, muteButton, overlay, toast;
  Ref<Button> pause, mute, resume, sound, music, restart, saveReplay, quit;
  Ref<Label> muteWaves, soundCaption, musicCaption, status, toastText;
  Ref<GameObject> restartObject;
  // The overlay's panel, title, buttons (top to bottom) and status line, laid out by LayoutPanel.
  Ref<RectTransform> panel, title, statusRect;
  std::vector<Ref<GameObject>> rows;
  int laidOutRows = -1;

  [[nodiscard]] bool Owns(const Button& b) const noexcept {
    const GameObject* r = root.Get();
    return r && b.transform().IsChildOf(r->transform());
  }
};

Shell::Shell(Engine& engine, Mixer* mixer, ShellOptions options)
    : engine_(engine), mixer_(mixer), options_(std::move(options)), ui_(std::make_unique<Ui>()) {
  settings_ = Settings::Load(engine_.store());
  if (options_.music) musicVolume_ = options_.music->volume;
  ApplySettings();
}

Shell::~Shell() = default;

// ---- settings -------------------------------------------------------------------------------------

void Shell::ApplySettings() {
  if (!mixer_) return;
  mixer_->SetEffectsOn(settings_.sound);
  mixer_->SetMusicOn(settings_.music);
  if (!settings_.music) musicVoice_ = {};
}

void Shell::SetSettings(Settings s) {
  if (s == settings_) return;
  settings_ = s;
  settings_.Save(engine_.store());
  ApplySettings();
  ++revision_;
}

void Shell::ToggleMute() {
  const bool on = settings_.silent();
  SetSettings({on, on});
}

void Shell::SetSaveStatus(std::string text) {
  if (text == saveStatus_) return;
  saveStatus_ = std::move(text);
  ++revision_;
}

void Shell::ShowToast(std::string text, float seconds) {
  toast_ = std::move(text);
  toastLeft_ = seconds;
  ++revision_;
}

// ---- pause ----------------------------------------------------------------------------------------

void Shell::Pause() {
  if (paused_) return;
  paused_ = true;
  // A finger that was down on the field is lifted: it cannot stay down across the pause. The game
  // sees it come up in the first frame after the pause, as a replay of the recording will.
  if (gamePointerDown_) ForwardPointerUp(lastPointer_);
  pressed_ = {};
  ++revision_;
}

void Shell::Resume() {
  if (!paused_) return;
  paused_ = false;
  resumed_ = true;
  pressed_ = {};
  ++revision_;
}

void Shell::RestartLevel() {
  if (game::RestartCurrentLevel(engine_) && recorder_) recorder_->Restart();
  Resume();
}

void Shell::FocusLost() {
  if (game::ReadGameView(engine_).playing) Pause();
}

// ---- input ----------------------------------------------------------------------------------------

void Shell::Handle(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::PointerDown: PointerDown(event.position); break;
    case Kind::PointerMove: PointerMove(event.position); break;
    case Kind::PointerUp: PointerUp(event.position); break;
    case Kind::KeyDown:
    case Kind::KeyUp: (void)Key(event.key, event.kind == Kind::KeyDown); break;
    case Kind::FocusLost: FocusLost(); break;
  }
}

Button* Shell::ShellButtonAt(Vec2 p) const {
  Button* b = UISystem::Install(engine_).ButtonAt(p);
  return b && ui_->Owns(*b) ? b : nullptr;
}

void Shell::ForwardPointerUp(Vec2 p) {
  engine_.input().QueuePointerUp(p);
  if (recorder_) recorder_->PointerUp(p);
  gamePointerDown_ = false;
}

void Shell::PointerDown(Vec2 p) {
  lastPointer_ = p;
  if (Button* b = ShellButtonAt(p)) {
    pressed_ = Ref<Button>(b);
    return;
  }
  // While paused nothing under the overlay takes a touch.
  if (paused_ || gamePointerDown_) return;
  engine_.input().QueuePointerDown(p);
  if (recorder_) recorder_->PointerDown(p);
  gamePointerDown_ = true;
}

void Shell::PointerMove(Vec2 p) {
  lastPointer_ = p;
  if (paused_ || pressed_) return;
  engine_.input().QueuePointerMove(p);
  if (recorder_) recorder_->PointerMove(p);
}

void Shell::PointerUp(Vec2 p) {
  lastPointer_ = p;
  if (Button* pressed = pressed_.Get()) {
    pressed_ = {};
    // A tap clicks when it comes up on the control it went down on, as on the game's buttons.
    if (ShellButtonAt(p) == pressed && pressed->IsInteractable()) pressed->Click();
    return;
  }
  if (gamePointerDown_) ForwardPointerUp(p);
}

bool Shell::Key(hs::Key key, bool down) {
  const game::GameView view = game::ReadGameView(engine_);
  if (key == Key::Escape || key == Key::P) {
    // The overlay opens anywhere in the level scene (its Sound, Music and Quit serve the menu too).
    if (!paused_ && !view.inLevel) return false;
    if (down) {
      if (paused_) Resume();
      else Pause();
    }
    return true;
  }
  if (key == Key::M) {
    if (down) ToggleMute();
    return true;
  }
  // Keys go to the game while it runs; a key that comes up while paused still reaches it, so that
  // no key stays held through the pause.
  if (paused_ && down) return false;
  engine_.input().QueueKey(key, down);
  if (recorder_) {
    if (down) recorder_->KeyDown(key);
    else recorder_->KeyUp(key);
  }
  return false;
}

void Shell::SetScreenSize(int width, int height) {
  engine_.input().SetScreenSize(width, height);
  if (recorder_) recorder_->Screen(engine_.input().screenWidth(), engine_.input().screenHeight());
}

// ---- the frame ------------------------------------------------------------------------------------

void Shell::Frame(float realDt) {
  if (!paused_) {
    // The first frame after a pause is not as long as the pause: the game goes on where it stopped.
    if (resumed_) realDt = std::min(realDt, kFrameAfterPause);
    resumed_ = false;
    if (recorder_) recorder_->Frame(realDt);
    engine_.Step(realDt);
  } else {
    // The engine hands the save its changes at the end of each step, and while paused there is
    // none: a setting switched in the overlay (or with M) would wait in memory until play went on,
    // and be lost if the game were closed meanwhile. The same hand-over, without a step.
    engine_.store().EndFrame();
  }
  // A note waits out a pause: the overlay's own status line says how the save stands.
  if (toastLeft_ > 0 && !paused_) {
    toastLeft_ -= realDt;
    if (toastLeft_ <= 0) ++revision_;
  }
  if (!ui_->root) BuildUi();
  RefreshUi();
  UpdateMusic();
  ++frames_;
}

void Shell::UpdateMusic() {
  if (!mixer_ || !options_.music) return;
  const bool wanted = !paused_ && settings_.music;
  // The loop is synthesised when first wanted, but never in the first frame: that frame (the
  // loading screen) is on screen a few tens of milliseconds sooner, and the music starts one
  // frame later, which no ear notices.
  if (!musicClip_) {
    if (!wanted || frames_ == 0) return;
    musicClip_ = RenderMusicLoop(*options_.music);
  }
  const bool playing = !musicVoice_.IsNull() && mixer_->IsPlaying(musicVoice_);
  if (wanted && !playing) {
    musicVoice_ = mixer_->PlayMusic(musicClip_, musicVolume_);
  } else if (!wanted && !musicVoice_.IsNull()) {
    mixer_->Stop(musicVoice_);
    musicVoice_ = {};
  }
}

// ---- recording ------------------------------------------------------------------------------------

void Shell::StartRecording(Recorder::Sink sink, std::string_view recordedBy, uint64_t seed, size_t maxBytes) {
  if (!sink) {
    sink = [this](std::string_view lines) {
      memoryRecording_.append(lines);
      return true;
    };
  }
  recorder_ = std::make_unique<Recorder>(std::move(sink), maxBytes);
  recorder_->Begin(recordedBy, seed, engine_.store());
  recorder_->Screen(engine_.input().screenWidth(), engine_.input().screenHeight());
  analytics_.Attach(engine_);
}

std::string Shell::ReplaySnapshot() {
  if (!recorder_ || memoryRecording_.empty()) return {};
  return memoryRecording_ + recorder_->Ending(sim::DescribeOutcome(engine_, analytics_));
}

void Shell::EndRecording() {
  if (recorder_) recorder_->End(sim::DescribeOutcome(engine_, analytics_));
}

// ---- the overlay ----------------------------------------------------------------------------------

namespace {

// A row of the overlay: a button a finger's size on a narrow phone (140 units: 47 CSS pixels on one
// 360 wide) and a gap that keeps a tap from landing on its neighbour.
constexpr float kRow = 164, kButtonHeight = 140;

// Stacks the overlay's shown buttons under the title, the status line under them, and fits the
// panel around all of it, centred on the screen.
void LayoutPanel(RectTransform& panel, RectTransform& title, RectTransform& status,
                 const std::vector<Ref<GameObject>>& rows) {
  int shown = 0;
  for (const auto& r : rows) shown += r && r->activeSelf() ? 1 : 0;
  const float height = 260 + kRow * static_cast<float>(shown) + 90;
  const float top = -height / 2;
  panel.SetSizeDelta({820, height});
  title.SetAnchoredPosition({0, top + 120});
  int i = 0;
  for (const auto& r : rows) {
    if (!r || !r->activeSelf()) continue;
    if (auto* rt = r->GetComponent<RectTransform>())
      rt->SetAnchoredPosition({0, top + 260 + kRow * static_cast<float>(i) + kButtonHeight / 2 - 10});
    ++i;
  }
  status.SetAnchoredPosition({0, -top - 70});
}

// A round HUD control, `place` steps down the column.
Button& AddControl(Engine& e, const char* name, Transform* parent, int place) {
  const float top = kControlTop + (kControlSize + kControlGap) * static_cast<float>(place);
  Image& back = ui::AddImage(e, name, parent, {{1, 0}, {-kControlRight, top}, {kControlSize, kControlSize}, {1, 0}},
                             "circle", kControl);
  return back.gameObject().AddComponent<Button>();
}

void AddShape(Engine& e, Transform* parent, Vec2 at, Vec2 size) {
  ui::AddImage(e, "Shape", parent, {{0.5f, 0.5f}, at * kIconScale, size * kIconScale}, "white", Color::White())
      .SetRaycastTarget(false);
}

}  // namespace

void Shell::BuildUi() {
  Engine& e = engine_;
  Ui& u = *ui_;
  u = Ui{};
  RectTransform& rootRect = CreateUIObject(e, "Shell");
  rootRect.StretchToParent();
  rootRect.gameObject().AddComponent<Canvas>().SetSortOrder(kCanvasSortOrder);
  u.root = Ref<GameObject>(&rootRect.gameObject());
  Transform* root = &rootRect.transform();

  // The pause button: two bars on a disc.
  Button& pause = AddControl(e, "PauseButton", root, 0);
  AddShape(e, &pause.transform(), {-15, 0}, {18, 54});
  AddShape(e, &pause.transform(), {15, 0}, {18, 54});
  pause.onClick.Subscribe(pause, [this] { Pause(); });
  u.pause = Ref<Button>(&pause);
  u.pauseButton = Ref<GameObject>(&pause.gameObject());

  // The mute button: a loudspeaker, with waves or a cross.
  Button& mute = AddControl(e, "MuteButton", root, 1);
  AddShape(e, &mute.transform(), {-30, 0}, {18, 28});
  AddShape(e, &mute.transform(), {-17, 0}, {10, 42});
  AddShape(e, &mute.transform(), {-8, 0}, {9, 56});
  Label& waves = ui::AddLabel(e, "Waves", &mute.transform(),
                              {{0.5f, 0.5f}, Vec2{22, -2} * kIconScale, Vec2{56, 80} * kIconScale}, ")", 64 * kIconScale);
  mute.onClick.Subscribe(mute, [this] { ToggleMute(); });
  u.mute = Ref<Button>(&mute);
  u.muteButton = Ref<GameObject>(&mute.gameObject());
  u.muteWaves = Ref<Label>(&waves);

  // The overlay: a dim cover that takes every tap, and a panel of buttons.
  RectTransform& overlay = ui::Stretch(e, "PauseOverlay", root);
  overlay.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("dim")).SetColor({0, 0, 0, 0.62f});
  u.overlay = Ref<GameObject>(&overlay.gameObject());
  Transform* o = &overlay.transform();
  struct Entry {
    const char* name;
    const char* caption;
    Color color;
    Ref<Button>* slot;
    Ref<Label>* captionSlot = nullptr;  // a caption that changes with the settings
  };
  std::vector<Entry> entries = {{"ResumeButton", "▶ RESUME", kGreen, &u.resume},
                                {"SoundButton", "SOUND: ON", kBlue, &u.sound, &u.soundCaption},
                                {"MusicButton", "MUSIC: ON", kBlue, &u.music, &u.musicCaption},
                                {"RestartButton", "RESTART LEVEL", kOrange, &u.restart}};
  if (options_.canSaveReplay) entries.push_back({"SaveReplayButton", "SAVE REPLAY", kGrey, &u.saveReplay});
  if (options_.canQuit) entries.push_back({"QuitButton", "QUIT", kRed, &u.quit});
  u.panel = Ref<RectTransform>(ui::AddImage(e, "Panel", o, {{0.5f, 0.5f}, {0, 0}, {820, 400}}, "panel", kPanel).rectTransform());
  u.title = Ref<RectTransform>(
      ui::AddLabel(e, "Title", o, {{0.5f, 0.5f}, {0, 0}, {760, 130}}, "PAUSED", 100, Color::White()).rectTransform());
  for (const Entry& entry : entries) {
    auto [b, label] = ui::AddCaptionedButton(e, entry.name, o, {{0.5f, 0.5f}, {0, 0}, {640, kButtonHeight}},
                                               entry.caption, "button", entry.color);
    *entry.slot = Ref<Button>(&b);
    if (entry.captionSlot) *entry.captionSlot = Ref<Label>(&label);
    u.rows.push_back(Ref<GameObject>(&b.gameObject()));
  }
  Label& status = ui::AddLabel(e, "SaveStatus", o, {{0.5f, 0.5f}, {0, 0}, {760, 60}}, "", 38, kMuted);
  u.status = Ref<Label>(&status);
  u.statusRect = Ref<RectTransform>(status.rectTransform());
  u.restartObject = Ref<GameObject>(&u.restart->gameObject());
  u.resume->onClick.Subscribe(*u.resume, [this] { Resume(); });
  u.sound->onClick.Subscribe(*u.sound, [this] { SetSettings({!settings_.sound, settings_.music}); });
  u.music->onClick.Subscribe(*u.music, [this] { SetSettings({settings_.sound, !settings_.music}); });
  u.restart->onClick.Subscribe(*u.restart, [this] { RestartLevel(); });
  if (Button* b = u.saveReplay.Get())
    b->onClick.Subscribe(*b, [this] {
      if (onSaveReplay) onSaveReplay();
    });
  if (Button* b = u.quit.Get())
    b->onClick.Subscribe(*b, [this] {
      if (onQuit) onQuit();
    });

  // A short note under the top bar (kToastTop).
  Image& toast = ui::AddImage(e, "Toast", root, {{0.5f, 0}, {0, kToastTop}, {kToastWidth, kToastHeight}, {0.5f, 0}},
                              "panel", kPanel);
  toast.SetRaycastTarget(false);
  u.toast = Ref<GameObject>(&toast.gameObject());
  const Vec2 textSize{kToastWidth - 40, kToastHeight - 12};
  u.toastText = Ref<Label>(&ui::AddLabel(e, "Text", &toast.transform(), {{0.5f, 0.5f}, {0, 0}, textSize}, "", 38));
  ++revision_;
}

void Shell::RefreshUi() {
  Ui& u = *ui_;
  const game::GameView view = game::ReadGameView(engine_);
  SetActive(u.pauseButton.Get(), view.playing && !paused_);
  SetActive(u.muteButton.Get(), options_.touchControls && view.inLevel && !paused_);
  SetActive(u.overlay.Get(), paused_);
  SetActive(u.restartObject.Get(), view.inLevel);
  SetActive(u.toast.Get(), toastLeft_ > 0 && !toast_.empty() && !paused_);
  SetText(u.muteWaves.Get(), settings_.silent() ? "×" : ")");
  SetText(u.soundCaption.Get(), std::string("SOUND: ") + OnOff(settings_.sound));
  SetText(u.musicCaption.Get(), std::string("MUSIC: ") + OnOff(settings_.music));
  SetText(u.status.Get(), saveStatus_);
  SetText(u.toastText.Get(), toast_);
  const int rows = view.inLevel ? 1 : 0;  // only the restart row comes and goes
  if (rows != u.laidOutRows && u.panel && u.title && u.statusRect) {
    LayoutPanel(*u.panel, *u.title, *u.statusRect, u.rows);
    u.laidOutRows = rows;
  }
}

}  // namespace hs::shell
