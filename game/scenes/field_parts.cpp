// field_parts.cpp: this subsystem's parts of the level scene and the level templates.
//
// The scene gets the tap dispatcher, the result panels' lines, burst and buttons, the upgrade
// buttons, the tutorial's overlays and the pulses of the hand and the panel titles. Each level
// template gets the animation tester beside its wall. The coin, XP and barrel templates are made
// here for the subsystems that spawn them (the enemies drop coins and XP, the spawner and the
// tutorial roll barrels).
#include <mutex>
#include <utility>
#include <vector>

#include "game/content/field_content.h"
#include "game/core/level_manager.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/field/touch_manager.h"
#include "game/records/record_keeper.h"
#include "game/results/result_panels.h"
#include "game/results/ui_greyscale.h"
#include "game/results/upgrade_button.h"
#include "game/scenes/field_templates.h"
#include "game/scenes/subsystem_parts.h"
#include "game/tutorial/cosmetics.h"
#include "game/tutorial/tutorial.h"
#include "platform/animation/clip_player.h"
#include "platform/effects/cutout_mask.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

namespace {

const Color kPanelBack{0.02f, 0.03f, 0.09f, 0};  // starts transparent: the panel fades it in
const Color kLineCaption{0.75f, 0.8f, 0.95f};
const Color kGold{1.0f, 0.84f, 0.2f};

const FieldContent& Field(const GameContent& content) {
  static const FieldContent fallback;
  return content.field ? *content.field : fallback;
}

Rgba ToRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

UIParticleSettings BurstSettings(const UIBurstDef& d) {
  UIParticleSettings s;
  s.burstCount = d.burstCount;
  s.travelTime = FloatRange(d.travelTime);
  s.launchInterval = d.launchInterval;
  s.spread = d.spread;
  s.size = d.size;
  s.color = ToRgba(d.color);
  return s;
}

// The pickup templates, made once per loaded content and shared by every caller.
struct FieldTemplates {
  std::weak_ptr<const FieldContent> owner;
  TemplateRef coin, xp, barrel;
};

TemplateRef MakeXpEffect(const FieldContent& f) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "XPEffect";
  const UIParticleSettings settings = [&] {
    UIParticleSettings s = BurstSettings(f.coin.xpBurst);
    s.destroyWhenDone = true;  // the effect goes once its particles have landed in the bar
    return s;
  }();
  tpl->build = [settings](GameObject& root) {
    root.AddComponent<UIParticleEmitter>(settings);
    root.AddComponent<XP>();
  };
  return tpl;
}

TemplateRef BuildCoin(const FieldContent& f) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "Coin";
  const CoinDef d = f.coin;
  TemplateRef xpEffect = MakeXpEffect(f);
  tpl->build = [d, xpEffect](GameObject& root) {
    root.SetLayer(d.layer);
    // Standing on its edge, so that the spin about the vertical axis shows both faces.
    MeshRenderer& mesh = root.AddComponent<MeshRenderer>(MeshShape::Cylinder, Vec3{d.diameter, d.thickness, d.diameter}, d.color);
    mesh.rotation = {90, 0, 0};
    mesh.emissive = d.emissive;
    mesh.metallic = d.metallic;
    mesh.roughness = 0.3f;
    auto& shape = root.AddComponent<SphereCollider>(d.shapeRadius);
    shape.SetTrigger(true);  // a tap target only: bouncing balls pass through it
    Coin& coin = root.AddComponent<Coin>();
    coin.xpParticle = xpEffect;
    coin.whiteMat = MeshMaterial{d.flashColor, 1, 0, 0.3f};
  };
  return tpl;
}

TemplateRef BuildXp(const GameContent& content, const FieldContent& f) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "XP";
  ParticlePreset preset = EffectPreset(content, f.xp.effect);
  preset.playOnAwake = true;
  preset.looping = false;
  preset.stopAction = StopAction::Destroy;  // a short sparkle that removes itself
  preset.startColor = ColorRange(ToRgba(f.xp.color));
  tpl->build = [preset](GameObject& root) {
    root.AddComponent<ParticleSystem>(preset);
    root.AddComponent<XP>();
  };
  return tpl;
}

TemplateRef BuildBarrel(const GameContent& content, const FieldContent& f) {
  auto effect = std::make_shared<SpawnTemplate>();
  effect->name = "BarrelExplosion";
  ParticlePreset preset = EffectPreset(content, f.barrel.explosionEffect);
  preset.playOnAwake = true;
  preset.stopAction = StopAction::None;  // the barrel removes it 5 s after the blast
  effect->build = [preset](GameObject& root) { root.AddComponent<ParticleSystem>(preset); };

  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "Barrel";
  const BarrelDef d = f.barrel;
  const uint32_t enemyMask = f.enemyMask;
  TemplateRef particle = effect;
  tpl->build = [d, enemyMask, particle](GameObject& root) {
    Engine& e = root.engine();
    root.SetLayer(d.layer);
    auto& shape = root.AddComponent<SphereCollider>(d.shapeRadius);
    shape.SetTrigger(true);  // meets the wall's trigger; balls pass through it
    Barrel& barrel = root.AddComponent<Barrel>();
    barrel.particle = particle;
    barrel.speed = d.speed;
    barrel.rotateSpeed = d.rotateSpeed;
    barrel.radius = d.radius;
    barrel.mask = enemyMask;
    barrel.damage = d.damage;
    root.AddComponent<BarrelWatch>();  // tells the records when it has blown up

    // The first child is the model: lying on its side, its own vertical axis is the axle it spins
    // about as it rolls.
    GameObject& model = e.CreateObject("Model", &root.transform());
    model.transform().SetLocalEulerAngles({90, 0, 0});
    model.AddComponent<MeshRenderer>(MeshShape::Cylinder, Vec3{d.diameter, d.length, d.diameter}, d.color);
    for (float y : {-0.35f, 0.35f}) {
      MeshRenderer& hoop = model.AddComponent<MeshRenderer>(MeshShape::Torus, Vec3{d.diameter * 1.04f, 0.08f, 0},
                                                            Color{0.25f, 0.25f, 0.28f}, Vec3{0, y * d.length, 0});
      hoop.metallic = 0.9f;
    }
    // A shadow on the floor that stays flat while the model spins: its first world rotation is a
    // plain turn about the vertical, so its downward offset stays downward.
    GameObject& shadow = e.CreateObject("FloorShadow", &model.transform());
    shadow.transform().SetLocalEulerAngles({-90, 0, 0});
    MeshRenderer& disc = shadow.AddComponent<MeshRenderer>(MeshShape::Cylinder, Vec3{d.diameter * 1.2f, 0.02f, d.diameter * 1.2f},
                                                           Color{0, 0, 0, 0.45f}, Vec3{0, -1.6f, 0});
    disc.castShadow = false;
    shadow.AddComponent<BombFloorImage>();
    // A warning sign above the barrel that always faces the player.
    GameObject& sign = e.CreateObject("WarningSign", &root.transform());
    sign.transform().SetLocalPosition({0, d.diameter + 0.9f, 0});
    MeshRenderer& plate = sign.AddComponent<MeshRenderer>(MeshShape::Plane, Vec3{0.9f, 1, 0.9f}, Color{1, 0.85f, 0.1f});
    plate.rotation = {-90, 0, 0};
    plate.emissive = 0.6f;
    plate.castShadow = false;
    sign.AddComponent<LookAtCam>();
  };
  return tpl;
}

FieldTemplates TemplatesFor(const GameContent& content) {
  static std::mutex lock;
  static std::vector<FieldTemplates> made;
  static const auto fallbackField = std::make_shared<const FieldContent>();
  const std::shared_ptr<const FieldContent> field = content.field ? content.field : fallbackField;
  std::lock_guard<std::mutex> guard(lock);
  std::erase_if(made, [](const FieldTemplates& t) { return t.owner.expired(); });
  for (const FieldTemplates& t : made)
    if (t.owner.lock() == field) return t;
  made.push_back({field, BuildCoin(*field), BuildXp(content, *field), BuildBarrel(content, *field)});
  return made.back();
}

// ---- result panels ---------------------------------------------------------------------------------

struct ResultLines {
  RectTransform* line[4] = {};
  Label* value[4] = {};
};

ResultLines AddResultLines(Engine& e, Transform* panel) {
  static constexpr const char* kNames[4] = {"TimeLine", "WaveLine", "EnemyLine", "GoldLine"};
  static constexpr const char* kCaptions[4] = {"TIME", "WAVE", "ENEMIES", "GOLD"};
  static constexpr const char* kStart[4] = {"00:00", "1", "0", "0"};
  ResultLines out;
  for (int i = 0; i < 4; ++i) {
    // From the centre of the panel's frame (at 45 % of the screen's height), one line every 111 units.
    RectTransform& line =
        ui::Element(e, kNames[i], panel, {{0.5f, 0.45f}, {0, -202 + 111.4f * static_cast<float>(i)}, {700, 96}});
    ui::AddLabel(e, "Caption", &line.transform(), {{0, 0.5f}, {0, 0}, {330, 90}, {0, 0.5f}}, kCaptions[i], 54, kLineCaption)
        .SetAlignment(TextAlignment::Left);
    Label& value = ui::AddLabel(e, "Value", &line.transform(), {{1, 0.5f}, {0, 0}, {360, 90}, {1, 0.5f}}, kStart[i], 64,
                                i == 3 ? kGold : Color::White());
    value.SetAlignment(TextAlignment::Right);
    line.gameObject().SetActive(false);  // each line shows at its step
    out.line[i] = &line;
    out.value[i] = &value;
  }
  return out;
}

template <class Panel>
Panel& DressResultPanel(Engine& e, GameObject* root, const char* buttonName) {
  Transform* r = &root->transform();
  if (Image* back = root->GetComponent<Image>()) back->SetColor(kPanelBack);
  Panel& panel = root->AddComponent<Panel>();
  ResultLines lines = AddResultLines(e, r);
  panel.timeTextTransform = lines.line[0];
  panel.timeText = lines.value[0];
  panel.waveTextTransform = lines.line[1];
  panel.waveText = lines.value[1];
  panel.enemyTextTransform = lines.line[2];
  panel.enemyText = lines.value[2];
  panel.goldTextTransform = lines.line[3];
  panel.goldText = lines.value[3];
  if (Transform* title = r->Find("Title")) {
    panel.header = Ref<Transform>(title);
    title->gameObject().AddComponent<TextAnim>();
  }
  if (Transform* button = r->Find(buttonName)) {
    panel.nextLevel = Ref<Transform>(button);
    button->gameObject().SetActive(false);  // grows in at the end of the count-up
  }
  return panel;
}

void BuildResultPanels(Engine& e, const Hud& hud, const FieldContent& f) {
  if (hud.successPanel) {
    SuccessPanel& success = DressResultPanel<SuccessPanel>(e, hud.successPanel, "NextButton");
    RectTransform& spot = ui::Element(e, "Burst", &hud.successPanel->transform(), {{0.5f, 0.45f}, {0, -288}, {10, 10}});
    UIParticleEmitter& burst = spot.gameObject().AddComponent<UIParticleEmitter>(BurstSettings(f.successBurst));
    // The coins of the burst pour into the gold line's number.
    Ref<RectTransform> gold = success.goldTextTransform;
    burst.SetTarget([gold, last = Vec2{540, 1000}]() mutable {
      if (RectTransform* g = gold.Get()) last = g->ScreenPosition();
      return last;
    });
    spot.gameObject().SetActive(false);
    success.uiPart = Ref<UIParticleEmitter>(burst);
  }
  if (hud.failPanel) DressResultPanel<FailPanel>(e, hud.failPanel, "RetryButton");
}

// ---- upgrade buttons -------------------------------------------------------------------------------

UpgradeButton& AddUpgradeKind(GameObject& o, UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::Damage: return o.AddComponent<DamageUpgrade>();
    case UpgradeKind::Hp: return o.AddComponent<HpUpgrade>();
    case UpgradeKind::Rate: return o.AddComponent<RateUpgrade>();
  }
  return o.AddComponent<DamageUpgrade>();
}

void BuildUpgradeButtons(Engine& e, const Hud& hud, const FieldContent& f) {
  if (!hud.upgrades || f.upgrades.empty()) return;
  auto material = std::make_shared<Material>(f.greyscale.shader);
  material->SetFloat(kEffectAmount, f.greyscale.effectAmount);
  material->SetFloat(kBrightnessAmount, f.greyscale.brightnessAmount);
  SpriteList& sprites = UISystem::Install(e).sprites();
  Transform* group = &hud.upgrades->transform();
  const float n = static_cast<float>(f.upgrades.size());
  for (size_t i = 0; i < f.upgrades.size(); ++i) {
    const UpgradeDef& d = f.upgrades[i];
    const float x = (static_cast<float>(i) + 0.5f) / n;
    Image& back = ui::AddImage(e, d.upgradeName + "Upgrade", group, {{x, 0.5f}, {0, 0}, {300, 210}}, "button", d.color);
    Transform* b = &back.transform();
    Image& icon = ui::AddImage(e, "Icon", b, {{0.5f, 0.3f}, {0, 0}, {80, 80}}, d.icon);
    ui::AddLabel(e, "Title", b, {{0.5f, 0.62f}, {0, 0}, {280, 50}}, d.title, 40);
    ui::AddLabel(e, "LevelCaption", b, {{0.08f, 0.1f}, {0, 0}, {70, 40}, {0, 0.5f}}, "LV", 30).SetAlignment(TextAlignment::Left);
    Label& level = ui::AddLabel(e, "Level", b, {{0.3f, 0.1f}, {0, 0}, {70, 40}, {0, 0.5f}}, "1", 30);
    level.SetAlignment(TextAlignment::Left);
    ui::AddImage(e, "CoinIcon", b, {{0.3f, 0.86f}, {0, 0}, {40, 40}}, "coin", kGold);
    Label& cost = ui::AddLabel(e, "Cost", b, {{0.62f, 0.86f}, {0, 0}, {160, 50}}, "0", 40, kGold);
    back.gameObject().AddComponent<Button>();
    back.gameObject().AddComponent<UIGreyscale>().grayScaleMaterial = material;
    UpgradeButton& button = AddUpgradeKind(back.gameObject(), d.kind);
    button.upgradeName = d.upgradeName;
    button.upgradeIcon = sprites.Add(d.icon);
    button.baseValue = d.baseValue;
    button.increaseValue = d.increaseValue;
    button.maxLevel = d.maxLevel;
    button.levelText = Ref<Label>(level);
    button.costText = Ref<Label>(cost);
    button.upgradeCost = d.upgradeCost;
    (void)icon;
  }
  // The upgrades are bought before play: the group goes away with the start control.
  if (Transform* start = hud.canvas ? hud.canvas->Find("StartButton") : nullptr) {
    if (Button* b = start->gameObject().GetComponent<Button>())
      b->onClick.Subscribe(*b, [group = Ref<GameObject>(hud.upgrades)] {
        if (GameObject* g = group.Get()) g->SetActive(false);
      });
  }
}

// ---- tutorial overlays -----------------------------------------------------------------------------

Image* FindHudImage(const Hud& hud, const std::string& name) {
  if (!hud.canvas || name.empty()) return nullptr;
  Transform* t = hud.canvas->gameObject().name == name ? hud.canvas : hud.canvas->Find(name);
  return t ? t->gameObject().GetComponent<Image>() : nullptr;
}

// An overlay that highlights one field object: a dim cover whose round hole follows the highlight,
// the highlight ring with a pulsing hand, and a line of text.
struct Highlight {
  GameObject* panel = nullptr;
  RectTransform* ring = nullptr;
};

Highlight BuildHighlightOverlay(Engine& e, Transform* canvas, const char* name, const std::string& text,
                                const TutorialContentDef& t) {
  RectTransform& root = ui::Stretch(e, name, canvas);
  CutoutMask& mask = root.gameObject().AddComponent<CutoutMask>();
  mask.dimColor = ToRgba(t.dimColor);
  mask.shape = HoleShape::Circle;
  mask.padding = t.holePadding;
  Image& ring = ui::AddImage(e, "Highlight", &root.transform(), {{0, 0}, {0, 0}, {170, 170}}, "ring", kGold);
  ring.SetRaycastTarget(false);
  Image& hand = ui::AddImage(e, "Hand", &ring.transform(), {{0.75f, 0.85f}, {0, 0}, {120, 120}, {0.2f, 0.1f}}, "hand");
  hand.SetRaycastTarget(false);
  hand.gameObject().AddComponent<HandAnim>();
  // Mid-screen: the coin and the barrel it points at are up the lane, so the words stay off them.
  ui::AddLabel(e, "Text", &root.transform(), {{0.5f, 0.5f}, {0, 0}, {1000, 120}}, text, 70, kGold);
  CutoutFollow& follow = root.gameObject().AddComponent<CutoutFollow>();
  follow.mask = Ref<CutoutMask>(mask);
  follow.target = ring.rectTransform();
  root.gameObject().SetActive(false);
  return {&root.gameObject(), ring.rectTransform()};
}

void BuildTutorialOverlays(Engine& e, const Hud& hud, const GameContent& content) {
  const FieldContent& f = Field(content);
  const TutorialContentDef& t = f.tutorial;
  Tutorial* tutorial = Tutorial::Instance(e);
  tutorial->barrel = TemplatesFor(content).barrel;
  tutorial->secondImage = Ref<Image>(FindHudImage(hud, t.secondImage));
  tutorial->thirdImage = Ref<Image>(FindHudImage(hud, t.thirdImage));

  // Above the HUD and the wall's bar, so that the hole shows HUD elements through the dim cover. The
  // overlays hold no tap targets: taps reach the HUD and the field as always.
  GameObject& canvasObj = e.CreateObject("TutorialCanvas");
  canvasObj.AddComponent<RectTransform>().StretchToParent();
  canvasObj.AddComponent<Canvas>().SetSortOrder(5);
  Transform* canvas = &canvasObj.transform();

  RectTransform& main = ui::Stretch(e, "TutorialPanel", canvas);
  CutoutMask& mask = main.gameObject().AddComponent<CutoutMask>();
  mask.dimColor = ToRgba(t.dimColor);
  mask.padding = t.holePadding;
  // As laid out, the hole is over the fast-time dial with the hand pointing at it: what the second
  // level's reminder shows.
  if (Image* dial = tutorial->thirdImage.Get()) {
    const Rect r = dial->rectTransform()->ScreenRect();
    mask.FitTo({r.x, r.y, r.w, r.h});
  }
  // The hand points at the dial from below and to its right.
  const Vec2 dialAt = tutorial->thirdImage ? tutorial->thirdImage->rectTransform()->anchoredPosition() : Vec2{98, 222};
  Image& hand = ui::AddImage(e, "Hand", &main.transform(), {{0, 0}, {dialAt.x + 40, dialAt.y + 45}, {140, 140}, {0.1f, 0.05f}},
                             "hand");
  hand.SetRaycastTarget(false);
  hand.gameObject().AddComponent<HandAnim>();
  Label& text1 = ui::AddLabel(e, "TutorialText1", &main.transform(), {{0.5f, 0.62f}, {0, 0}, {1000, 140}}, "", 90, kGold);
  Label& text = ui::AddLabel(e, "TutorialText", &main.transform(), {{0.5f, 0.38f}, {0, 0}, {1000, 140}}, "", 90, kGold);
  main.gameObject().SetActive(false);
  tutorial->tutorialPanel = Ref<GameObject>(&main.gameObject());
  tutorial->cutoutMask = Ref<CutoutMask>(mask);
  tutorial->hand = Ref<Image>(hand);
  tutorial->tutorialText1 = Ref<Label>(text1);
  tutorial->tutorialText = Ref<Label>(text);

  const Highlight coin = BuildHighlightOverlay(e, canvas, "CoinTutorialPanel", t.coinText, t);
  tutorial->tutorialPanel2 = Ref<GameObject>(coin.panel);
  tutorial->coinImage = Ref<RectTransform>(coin.ring);
  const Highlight barrel = BuildHighlightOverlay(e, canvas, "BarrelTutorialPanel", t.barrelText, t);
  tutorial->tutorialPanel3 = Ref<GameObject>(barrel.panel);
  tutorial->barrelImage = Ref<RectTransform>(barrel.ring);
}

// A developer test of the clip player: a small coach beside the wall that throws when A is pressed.
void BuildAnimationTester(GameObject& root, const LevelDef& def, float delay) {
  Engine& e = root.engine();
  GameObject& coach = e.CreateObject("AnimationTester", &root.transform());
  coach.transform().SetLocalPosition({-13, 0, def.wallZ - 2});
  coach.transform().SetLocalEulerAngles({0, 20, 0});
  const Color shirt{0.2f, 0.3f, 0.7f};
  coach.AddComponent<MeshRenderer>(MeshShape::Capsule, Vec3{0.8f, 1.6f, 0.8f}, shirt, Vec3{0, 1.3f, 0}).role = AnimRole::Body;
  coach.AddComponent<MeshRenderer>(MeshShape::Sphere, Vec3{0.55f, 0.55f, 0.55f}, Color{0.95f, 0.8f, 0.65f}, Vec3{0, 2.45f, 0})
      .role = AnimRole::Head;
  coach.AddComponent<MeshRenderer>(MeshShape::Capsule, Vec3{0.25f, 0.9f, 0.25f}, shirt, Vec3{0.5f, 1.6f, 0}).role =
      AnimRole::RightArm;
  coach.AddComponent<MeshRenderer>(MeshShape::Capsule, Vec3{0.25f, 0.9f, 0.25f}, shirt, Vec3{-0.5f, 1.6f, 0}).role =
      AnimRole::LeftArm;
  coach.AddComponent<ClipPlayer>(std::vector<LegacyClip>{{"Idle", 1.2f, true}, {"Shoot", 0.5f, false}});
  coach.AddComponent<deneme>().delay = delay;
}

}  // namespace

void BuildFieldLevelParts(Level& /*level*/, GameObject& root, const GameContent& content, const LevelDef& def) {
  BuildAnimationTester(root, def, Field(content).testerDelay);
}

void BuildFieldSceneParts(Engine& engine, const Hud& hud, const GameContent& content) {
  const FieldContent& f = Field(content);
  engine.CreateObject("TouchManager").AddComponent<TouchManager>()._layer = f.TouchMask();
  BuildResultPanels(engine, hud, f);
  BuildUpgradeButtons(engine, hud, f);
  BuildTutorialOverlays(engine, hud, content);
}

TemplateRef MakeCoinTemplate(const GameContent& content) { return TemplatesFor(content).coin; }
TemplateRef MakeXpTemplate(const GameContent& content) { return TemplatesFor(content).xp; }
TemplateRef MakeBarrelTemplate(const GameContent& content) { return TemplatesFor(content).barrel; }

}  // namespace hs::game
