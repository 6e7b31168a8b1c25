// level_scene.cpp: the level scene: the HUD, the managers, the cameras and one level.
//
// Creation order matters in two places, and the order below keeps both:
// - The wave panel must run its first-frame step (which subscribes its timer to the start of play)
//   before the UIManager's first-frame step hides it, so the panel is created first.
// - Creation-time subscribers of the game events run in creation order: EnemyManager, UIManager,
//   then the level's CharacterControl (made when the LevelManager is created), then the upgrade
//   buttons of the HUD.
#include "game/core/audio_manager.h"
#include "game/core/damage_number_manager.h"
#include "game/core/economy_manager.h"
#include "game/core/freeze_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/upgrade_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/tap_tap_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/records/records_ui.h"
#include "game/scenes/content_assets.h"
#include "game/scenes/scenes.h"
#include "game/scenes/subsystem_parts.h"
#include "game/skills/skill_manager.h"
#include "game/skills/skill_panel.h"
#include "game/tutorial/tutorial.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"

namespace hs::game {

namespace {

const Color kPanel{0.05f, 0.07f, 0.15f, 0.85f};
const Color kOrange{1.0f, 0.55f, 0.1f};
const Color kGreen{0.25f, 0.8f, 0.35f};
const Color kGold{1.0f, 0.84f, 0.2f};


Transform* MakeCanvas(Engine& e, std::string name, int sortOrder) {
  GameObject& o = e.CreateObject(std::move(name));
  o.AddComponent<RectTransform>().StretchToParent();
  o.AddComponent<Canvas>().SetSortOrder(sortOrder);
  return &o.transform();
}

// The HUD leaves the lane free (the level's camera frames the lane between the HUD's parts): the
// wave panel is a slim band across the top; the dial and the coin panel sit under its two ends, over
// the stands beside the far end of the lane, which is narrow there; the skill bars
// (player_parts.cpp) and the wall's bar (level_templates.cpp) run along the bottom, under the
// shooters. Tapped coins fly up into the coin panel from below, so their flight ends over nothing
// else of the HUD. Positions are canvas units of the 1080-wide reference screen; the top parts hang
// from the top edge and the bottom ones stand on the bottom edge, so a taller screen only widens the
// field between them.
WavePanel* BuildWavePanel(Engine& e, Transform* canvas, const GameSettings& settings) {
  Image& back = ui::AddImage(e, "WavePanel", canvas, {{0.5f, 0}, {0, 14}, {1000, 120}, {0.5f, 0}}, "panel", kPanel);
  Transform* p = &back.transform();
  WavePanel& panel = back.gameObject().AddComponent<WavePanel>();
  panel.timerText = ui::AddLabel(e, "Timer", p, {{0.18f, 0.36f}, {0, 0}, {260, 64}}, "00:00", 54);
  panel.waveText = ui::AddLabel(e, "WaveText", p, {{0.68f, 0.36f}, {0, 0}, {480, 64}}, "WAVE 1/10", 54, kOrange);
  Slider& xp = ui::AddBar(e, "XPBar", p, {{0.5f, 0.78f}, {0, 0}, {920, 24}}, {0.15f, 0.15f, 0.25f}, {0.3f, 0.7f, 1.0f});
  panel.slider = xp;
  panel.needLevelValue = settings.needLevelValue;
  return &panel;
}

void BuildTopBar(Engine& e, Hud& hud, float chronometerSpeed) {
  // Room for a five-digit balance beside the icon: the balance carries over from level to level.
  Image& coinBack = ui::AddImage(e, "CoinPanel", hud.canvas, {{1, 0}, {-12, 170}, {236, 96}, {1, 0}}, "panel", kPanel);
  Image& icon = ui::AddImage(e, "CoinIcon", &coinBack.transform(), {{0, 0.5f}, {40, 0}, {64, 64}}, "coin", kGold);
  hud.coinIcon = &icon.transform();
  hud.coinText = &ui::AddLabel(e, "CoinText", &coinBack.transform(), {{0.645f, 0.5f}, {0, 0}, {164, 76}}, "0", 46, kGold);

  Image& dial = ui::AddImage(e, "Chronometer", hud.canvas, {{0, 0}, {98, 222}, {128, 128}}, "dial", Color::White());
  Image& stick = ui::AddImage(e, "Stick", &dial.transform(), {{0.5f, 0.5f}, {0, 0}, {11, 54}, {0.5f, 1.0f}}, "stick",
                              {0.9f, 0.2f, 0.2f});
  Chronometer& chrono = dial.gameObject().AddComponent<Chronometer>();
  chrono.stick = Ref<Transform>(&stick.transform());
  chrono.speed = chronometerSpeed;
  hud.chronometer = &dial.transform();
  dial.gameObject().SetActive(false);  // shown when play begins

  Label& banner = ui::AddLabel(e, "NewWaveText", hud.canvas, {{0.5f, 0.4f}, {0, 0}, {900, 160}}, "NEW WAVE!", 120, kOrange);
  hud.newWaveText = banner.rectTransform();
  banner.gameObject().SetActive(false);
  hud.countDownText = &ui::AddLabel(e, "CountDownText", hud.canvas, {{0.5f, 0.47f}, {0, 0}, {600, 120}}, "", 90);
}

// Where a result panel's frame is centred on the screen.
constexpr Vec2 kResultCentre{0.5f, 0.45f};

GameObject* BuildResultPanel(Engine& e, Transform* canvas, const char* name, const char* title, const char* buttonName,
                             const char* caption, Color accent) {
  RectTransform& root = ui::Stretch(e, name, canvas);
  Image& dim = root.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("dim"));
  dim.SetColor({0, 0, 0, 0.6f});
  Transform* r = &root.transform();
  // Everything is placed from the frame's centre, so that a taller screen keeps the title and the
  // button inside the frame.
  ui::AddImage(e, "Frame", r, {kResultCentre, {0, 0}, {860, 900}}, "panel", kPanel);
  ui::AddLabel(e, "Title", r, {kResultCentre, {0, -346}, {800, 140}}, title, 100, accent);
  ui::AddButton(e, buttonName, r, {kResultCentre, {0, 346}, {520, 150}}, caption, "button", accent);
  root.gameObject().SetActive(false);
  return &root.gameObject();
}

// The menu's line above the start control: the coming level's number and title.
Label& BuildLevelTitle(Engine& e, Hud& hud) {
  Image& panel = ui::AddImage(e, "LevelTitle", hud.canvas, {{0.5f, 1}, {0, -580}, {760, 170}, {0.5f, 1}}, "panel", kPanel);
  panel.SetRaycastTarget(false);
  Label& text = ui::AddLabel(e, "LevelText", &panel.transform(), {{0.5f, 0.5f}, {0, 0}, {720, 150}}, "", 58);
  text.SetRichText(true);
  return text;
}

void BuildLowerHud(Engine& e, Hud& hud, Ref<GameObject> levelTitle) {
  RectTransform& upgrades = ui::Element(e, "Upgrades", hud.canvas, {{0.5f, 1}, {0, -330}, {1000, 220}, {0.5f, 1}});
  hud.upgrades = &upgrades.gameObject();
  Button& start = ui::AddButton(e, "StartButton", hud.canvas, {{0.5f, 1}, {0, -120}, {560, 170}, {0.5f, 1}}, "PLAY",
                                "button", kGreen);
  // The start control and the level's title go away once play has started.
  start.onClick.Subscribe(start, [&e, ref = Ref<Button>(start), levelTitle] {
    if (GameManager* gm = GameManager::Instance(e)) gm->StartGame();
    if (ref) ref->gameObject().SetActive(false);
    if (GameObject* title = levelTitle.Get()) title->SetActive(false);
  });

  hud.successPanel = BuildResultPanel(e, hud.canvas, "SuccessPanel", "LEVEL CLEARED!", "NextButton", "NEXT", kGreen);
  Button* next = hud.successPanel->transform().Find("NextButton")->gameObject().GetComponent<Button>();
  next->onClick.Subscribe(*next, [&e] { GameManager::Instance(e)->NextLevelRestart(); });
  hud.failPanel = BuildResultPanel(e, hud.canvas, "FailPanel", "WALL DESTROYED", "RetryButton", "RETRY", kOrange);
  Button* retry = hud.failPanel->transform().Find("RetryButton")->gameObject().GetComponent<Button>();
  retry->onClick.Subscribe(*retry, [&e] { LevelManager::Instance(e)->RestartLevel(); });

  RectTransform& skills = ui::Stretch(e, "SkillPanel", hud.canvas);
  hud.skillPanel = &skills.gameObject().AddComponent<SkillPanel>();
  skills.gameObject().SetActive(false);
}

void BuildCameras(Engine& e, const GameContent& content) {
  GameObject& main = e.CreateObject("Main Camera");
  main.tag = "MainCamera";
  main.AddComponent<Camera>();
  if (!content.cameras.empty()) {
    main.transform().SetPosition(content.cameras[0].position);
    main.transform().SetEulerAngles(content.cameras[0].euler);
  }
  CameraManager* cams = CameraManager::Instance(e);
  for (const CameraDef& def : content.cameras) {
    GameObject& o = e.CreateObject(def.name);
    o.transform().SetPosition(def.position);
    o.transform().SetEulerAngles(def.euler);
    VirtualCamera& vc = o.AddComponent<VirtualCamera>();
    vc.priority = def.priority;
    vc.fieldOfView = def.fieldOfView;
    vc.fitAspect = def.fitAspect;
    o.SetActive(def.active);
    cams->cams.push_back(Ref<GameObject>(&o));
  }
}

}  // namespace

void BuildLevelScene(Engine& e, const GameContent& content) {
  const GameSettings& s = content.settings;
  Hud hud;
  hud.canvas = MakeCanvas(e, "HUD", 0);
  hud.wavePanel = BuildWavePanel(e, hud.canvas, s);

  GameManager& gm = e.CreateObject("GameManager").AddComponent<GameManager>();
  gm.fps = s.fps;
  // The records' menu part answers the start of play before anything else does: its button goes
  // before play makes an object (records_ui.h).
  RecordsMenu& recordsMenu = gm.gameObject().AddComponent<RecordsMenu>();
  e.CreateObject("EnemyManager").AddComponent<EnemyManager>();
  UIManager& ui = e.CreateObject("UIManager").AddComponent<UIManager>();
  ui.wallHealth = s.wallHealth;

  LevelManager& levels = e.CreateObject("LevelManager").AddComponent<LevelManager>();
  LevelTemplates templates = MakeLevelTemplates(content);
  levels.levels = std::move(templates.levels);
  levels.randomLevels = std::move(templates.randomLevels);

  e.CreateObject("CameraManager").AddComponent<CameraManager>();
  EconomyManager& economy = e.CreateObject("EconomyManager").AddComponent<EconomyManager>();
  GameObject& audio = e.CreateObject("AudioManager");
  audio.AddComponent<AudioSource>();
  audio.AddComponent<AudioManager>().soundClips = MakeSoundClips(content);
  // Hits that land together (a blast, a burn tick with a ball) stack their numbers in a column.
  e.CreateObject("DamageNumberManager").AddComponent<DamageNumberManager>().damagePrefab.stackSpacing = 1.15f;
  e.CreateObject("FreezeManager").AddComponent<FreezeManager>();
  e.CreateObject("TapTapManager").AddComponent<TapTapManager>();
  e.CreateObject("SkillManager").AddComponent<SkillManager>();
  UpgradeManager& upgrades = e.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
  upgrades.damageValue = s.damageValue;
  upgrades.hpValue = s.hpValue;
  upgrades.rateValue = s.rateValue;
  e.CreateObject("Tutorial").AddComponent<Tutorial>();

  BuildTopBar(e, hud, s.chronometerSpeed);
  Label& levelText = BuildLevelTitle(e, hud);
  levels.levelText = Ref<Label>(&levelText);
  BuildLowerHud(e, hud, Ref<GameObject>(&levelText.transform().parent()->gameObject()));
  BuildCameras(e, content);

  GameObject& pink = e.CreateObject("PinkArea");
  pink.SetActive(false);

  ui.canvas = Ref<Transform>(hud.canvas);
  ui.wavePanel = hud.wavePanel;
  ui.skillPanel = hud.skillPanel;
  ui.successPanel = Ref<GameObject>(hud.successPanel);
  ui.failPanel = Ref<GameObject>(hud.failPanel);
  ui.upgrades = Ref<GameObject>(hud.upgrades);
  ui.chronometer = Ref<Transform>(hud.chronometer);
  ui.newWaveText = hud.newWaveText;
  ui.countDownText = hud.countDownText;
  ui.pinkArea = Ref<GameObject>(&pink);
  economy.coinText = hud.coinText;
  ui.coinIcon = Ref<Transform>(hud.coinIcon);

  BuildEnemySceneParts(e, hud, content);
  BuildPlayerSceneParts(e, hud, content);
  BuildFieldSceneParts(e, hud, content);
  // The result panels and the skill cards dim everything else of the HUD: they draw last, the cards
  // above the panels. Cards still up when the level ends hold the panel's count-up until the pick,
  // so they must stay in sight and take the tap.
  for (GameObject* modal : {hud.failPanel, hud.successPanel, &hud.skillPanel->gameObject()})
    modal->transform().SetAsLastSibling();
  // Last: the objects it makes come after every other object of the scene (records_ui.h).
  BuildRecordsSceneParts(recordsMenu, hud.canvas, hud.successPanel);
}

}  // namespace hs::game
