// player_parts.cpp: the player's side of the level templates and of the level scene.
//
// In each level template: the roster of three shooter characters under the level's "Characters"
// object (positions 0, 1, 2: the normal, fire and bomb character, all hidden until shown), each with
// its model, its hand, its throw (a state machine whose release event calls ShootAnim, or the
// legacy clips of the second kind), its level-up sparkle and its three ball templates.
//
// In the level scene: the row of skill bars on the HUD, the skill effects, the card deck and the
// card buttons inside the skill panel with the prompt above them, and the SkillManager's bars.
#include <map>
#include <memory>
#include <string>

#include "game/content/player_content.h"
#include "game/core/character_control.h"
#include "game/core/level_manager.h"
#include "game/enemies/ball.h"
#include "game/hud/ui_manager.h"
#include "game/player/basket_player.h"
#include "game/scenes/subsystem_parts.h"
#include "game/skills/skill_bar.h"
#include "game/skills/skill_effects.h"
#include "game/skills/skill_manager.h"
#include "game/skills/skill_panel.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/effects/particle_preset.h"
#include "platform/effects/particle_system.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

namespace {

const char* const kShooterNames[] = {"NormalShooter", "FireShooter", "BombShooter"};
const Color kPromptColor{1.0f, 0.84f, 0.2f};

void AddEffect(GameObject& parent, const char* name, const ParticlePreset& preset, Vec3 at) {
  GameObject& o = parent.engine().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.AddComponent<ParticleSystem>(preset);
}

// ---- balls ----------------------------------------------------------------------------------------

TemplateRef MakeBallTemplate(const GameContent& content, const BallDef& def) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = def.name;
  const ParticlePreset trail = EffectPreset(content, "trail");
  tpl->build = [def, trail](GameObject& root) {
    root.AddComponent<Ball>().SetKind(def.isBomb, def.isFire);
    // A basketball with seams; the bomb is a plain black sphere with a lit fuse, so the three
    // kinds read apart at a glance.
    MeshRenderer& body = root.AddComponent<MeshRenderer>(def.isBomb ? MeshShape::Sphere : MeshShape::Ball,
                                                         Vec3{def.diameter, def.diameter, def.diameter}, def.color);
    body.emissive = def.emissive;
    if (def.fuse) {
      const float r = def.diameter / 2;
      root.AddComponent<MeshRenderer>(MeshShape::Cylinder, Vec3{0.12f, 0.35f, 0.12f}, Color{0.55f, 0.45f, 0.3f},
                                      Vec3{0, r + 0.1f, 0});
      root.AddComponent<MeshRenderer>(MeshShape::Sphere, Vec3{0.16f, 0.16f, 0.16f}, Color{1, 0.8f, 0.2f},
                                      Vec3{0, r + 0.3f, 0})
          .emissive = 1;
    }
    if (def.trail) AddEffect(root, "Trail", trail, {});
  };
  return tpl;
}

// ---- characters -----------------------------------------------------------------------------------

// The model's parts, built facing +z; `facing` turns the whole model about its vertical axis.
void BuildModel(GameObject& o, const CharacterDef& def, float facing) {
  const Quat turn = Quat::Euler(0, facing, 0);
  const float h = def.height;
  const Color shorts{def.jersey.r * 0.5f, def.jersey.g * 0.5f, def.jersey.b * 0.5f};
  struct Part {
    MeshShape shape;
    Vec3 size;
    Vec3 offset;
    Color color;
    AnimRole role;
  };
  const Part parts[] = {
      {MeshShape::Capsule, {0.75f, 0.42f * h, 0.5f}, {0, 0.62f * h, 0}, def.jersey, AnimRole::Body},
      {MeshShape::Sphere, {0.42f, 0.42f, 0.42f}, {0, 0.9f * h, 0}, def.skin, AnimRole::Head},
      {MeshShape::Capsule, {0.2f, 0.36f * h, 0.2f}, {-0.48f, 0.64f * h, 0}, def.skin, AnimRole::LeftArm},
      {MeshShape::Capsule, {0.2f, 0.36f * h, 0.2f}, {0.48f, 0.64f * h, 0}, def.skin, AnimRole::RightArm},
      {MeshShape::Capsule, {0.26f, 0.42f * h, 0.26f}, {-0.18f, 0.21f * h, 0}, shorts, AnimRole::LeftLeg},
      {MeshShape::Capsule, {0.26f, 0.42f * h, 0.26f}, {0.18f, 0.21f * h, 0}, shorts, AnimRole::RightLeg},
  };
  for (const Part& p : parts) {
    MeshRenderer& m = o.AddComponent<MeshRenderer>(p.shape, p.size, p.color, Rotate(turn, p.offset));
    m.rotation = {0, facing, 0};
    m.role = p.role;
  }
  switch (def.ballType) {
    case 1: o.AddComponent<FireBallPlayer>(); break;
    case 2: o.AddComponent<BombBallPlayer>(); break;
    default: o.AddComponent<NormalPlayer>(); break;
  }
}

void BuildCharacter(GameObject& roster, CharacterControl& control, const CharacterDef& def, const RosterSlot& slot,
                    size_t position, float wallZ, const std::vector<TemplateRef>& balls, const ParticlePreset& levelUp) {
  Engine& e = roster.engine();
  GameObject& o = e.CreateObject(kShooterNames[position], &roster.transform());
  o.transform().SetLocalPosition({slot.position.x, slot.position.y, wallZ + slot.position.z});

  // The second kind turns its left side to the enemy: its model faces that side.
  const bool sidearm = def.kind == ShooterKind::BasketPlayer2;
  const float facing = sidearm ? -90.0f : 0.0f;
  BuildModel(o, def, facing);

  BasketShooter* shooter = nullptr;
  if (sidearm) {
    BasketPlayer2& p = o.AddComponent<BasketPlayer2>();
    p.anim = o.AddComponent<ClipPlayer>(def.clips, "Idle");
    shooter = &p;
  } else {
    BasketPlayer& p = o.AddComponent<BasketPlayer>();
    p.anim2 = o.AddComponent<Animator>(def.animator);
    shooter = &p;
  }
  shooter->ballType = static_cast<Player::BallType>(def.ballType);
  shooter->shootType = static_cast<Player::ShootType>(def.shootType);
  shooter->ballDamage = def.ballDamage;
  shooter->rotationSpeed = def.rotationSpeed;
  shooter->ballPrefab = balls;

  GameObject& hand = e.CreateObject("Hand", &o.transform());
  hand.transform().SetLocalPosition(Rotate(Quat::Euler(0, facing, 0), Vec3{0.5f, 0.85f * def.height, 0.35f}));
  shooter->spawnPoint = Ref<Transform>(&hand.transform());

  AddEffect(o, "LevelUp", levelUp, {0, 0.1f, 0});
  if (Transform* sparkle = o.transform().Find("LevelUp"))
    shooter->levelUpPart = Ref<ParticleSystem>(sparkle->gameObject().GetComponent<ParticleSystem>());

  control.characters.emplace_back(shooter);
  o.SetActive(false);  // every character starts hidden; play or a skill shows it
}

// ---- HUD: skill bars ------------------------------------------------------------------------------

std::vector<Ref<SkillBar>> BuildSkillBars(Engine& e, Transform* canvas, const PlayerContent& player) {
  SpriteList& sprites = UISystem::Install(e).sprites();
  // Along the bottom edge, under the shooters, where the field shows only floor.
  RectTransform& rowRect = ui::Element(e, "SkillBars", canvas, {{0.5f, 1}, {0, -92}, {480, 140}, {0.5f, 0.5f}});
  SkillBarRow& row = rowRect.gameObject().AddComponent<SkillBarRow>();
  row.spacing = 150;
  std::vector<Ref<SkillBar>> bars;
  for (const SkillBarDef& def : player.bars) {
    Image& frame = ui::AddImage(e, def.name, &rowRect.transform(), {{0.5f, 0.5f}, {0, 0}, {130, 130}}, "skill_frame",
                                {0.08f, 0.1f, 0.18f, 0.9f});
    frame.SetEnabled(false);  // shown when the bar starts
    frame.SetRaycastTarget(false);
    Image& fill = ui::AddImage(e, "Fill", &frame.transform(), {{0.5f, 0.5f}, {0, 0}, {118, 118}}, "skill_fill", def.color);
    fill.SetFillMethod(FillMethod::Radial360);
    fill.SetFillOrigin(FillOrigin::Top);
    fill.SetFillAmount(0);  // nothing shows before the first period
    fill.SetRaycastTarget(false);
    Image& icon = ui::AddImage(e, "Icon", &frame.transform(), {{0.5f, 0.5f}, {0, 0}, {84, 84}}, def.icons.front());
    icon.SetEnabled(false);
    icon.SetRaycastTarget(false);

    SkillBar& bar = frame.gameObject().AddComponent<SkillBar>();
    bar.skillImage = icon;
    bar.fill = fill;
    bar.needTime = def.needTime;
    for (const std::string& name : def.icons) bar.skillImages.push_back(sprites.Add(name));
    bars.emplace_back(&bar);
  }
  row.Layout();
  return bars;
}

// ---- the cards --------------------------------------------------------------------------------------

std::shared_ptr<SkillDeck> BuildDeck(Engine& e, const PlayerContent& player) {
  // One object holds the eleven effects; every card naming an effect shares it.
  GameObject& holder = e.CreateObject("SkillEffects");
  std::map<std::string_view, Ref<SkillBase>> effects;
  for (std::string_view kind : kSkillKinds) effects[kind] = Ref<SkillBase>(AddSkillEffect(holder, kind));

  SpriteList& sprites = UISystem::Install(e).sprites();
  auto deck = std::make_shared<SkillDeck>();
  for (const CardDef& def : player.cards) {
    auto card = std::make_unique<SkillBuffInfo>();
    card->Name = def.Name;
    card->Description = def.Description;
    card->buttonImage = sprites.Add(def.buttonImage);
    for (const std::string& icon : def.icon) card->icon.push_back(sprites.Add(icon));
    card->characterIndex = def.characterIndex;
    card->skillObject = effects[def.skill];
    deck->cards.push_back(std::move(card));
  }
  for (size_t i = 0; i < player.cards.size(); ++i)
    for (size_t unlocked : player.cards[i].addNewSkill) deck->cards[i]->addNewSkill.push_back(deck->cards[unlocked].get());
  for (size_t start : player.startPool) deck->startPool.push_back(deck->cards[start].get());
  return deck;
}

void BuildCards(Engine& e, SkillPanel& panel, std::shared_ptr<SkillDeck> deck, const std::string& prompt) {
  GameObject& root = panel.gameObject();
  Image& dim = root.AddComponent<Image>(UISystem::Install(e).sprites().Add("dim"));
  dim.SetColor({0, 0, 0, 0.55f});  // also keeps taps off the field while the cards are up

  // The panel's first child holds the cards and pops in.
  RectTransform& cards = ui::Element(e, "Cards", &root.transform(), {{0.5f, 0.5f}, {0, 0}, {1040, 620}});
  SkillButtonControl& dealer = cards.gameObject().AddComponent<SkillButtonControl>();
  dealer.deck = deck;
  dealer.skillCardBase = deck->startPool;
  // The line above the cards says what the pause is for; it pops in with them.
  ui::AddLabel(e, "Prompt", &cards.transform(), {{0.5f, 0}, {0, -70}, {1000, 100}}, prompt, 72, kPromptColor);
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Card" + std::to_string(i);
    Image& back = ui::AddImage(e, name, &cards.transform(), {{0.5f, 0.5f}, {345.0f * static_cast<float>(i - 1), 0}, {320, 560}},
                               "card_frame", Color::White());
    GameObject& o = back.gameObject();
    o.AddComponent<CanvasGroup>();
    Button& button = o.AddComponent<Button>();
    SkillButton& card = o.AddComponent<SkillButton>();
    Transform* t = &o.transform();
    card.cardImage = ui::AddImage(e, "Picture", t, {{0.5f, 0.3f}, {0, 0}, {220, 220}}, "card_picture");
    card.nameText = ui::AddLabel(e, "Name", t, {{0.5f, 0.62f}, {0, 0}, {300, 70}}, "", 40, {0.1f, 0.1f, 0.15f});
    card.descText = ui::AddLabel(e, "Description", t, {{0.5f, 0.82f}, {0, 0}, {290, 140}}, "", 28, {0.2f, 0.2f, 0.3f});
    button.onClick.Subscribe(o, [ref = Ref<SkillButton>(card)] {
      if (SkillButton* b = ref.Get()) b->TouchButton();
    });
    dealer.buttons.emplace_back(&card);
  }

  RectTransform& flash = ui::Stretch(e, "Flash", &root.transform());
  Image& flashImage = flash.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("flash"));
  flashImage.SetColor({1, 1, 0.85f, 0.35f});
  flashImage.SetRaycastTarget(false);
  flash.gameObject().SetActive(false);
  panel.tempImage = Ref<GameObject>(&flash.gameObject());
}

}  // namespace

void BuildPlayerLevelParts(Level& level, GameObject& root, const GameContent& content, const LevelDef& def) {
  const PlayerContent* player = content.player.get();
  CharacterControl* control = level.characterControl.Get();
  Transform* roster = root.transform().Find("Characters");
  const RosterDef* chosen = player ? player->RosterOf(def.name) : nullptr;
  if (!control || !roster || !chosen) return;  // the content check gives every level a roster

  std::vector<TemplateRef> balls;
  for (const BallDef& b : player->balls) balls.push_back(MakeBallTemplate(content, b));
  for (size_t i = 0; i < chosen->slots.size(); ++i) {
    const RosterSlot& slot = chosen->slots[i];
    BuildCharacter(roster->gameObject(), *control, player->characters[slot.character], slot, i, def.wallZ, balls,
                   EffectPreset(content, "levelup"));
  }
}

void BuildPlayerSceneParts(Engine& engine, const Hud& hud, const GameContent& content) {
  const PlayerContent* player = content.player.get();
  if (!player || !hud.canvas) return;
  std::vector<Ref<SkillBar>> bars = BuildSkillBars(engine, hud.canvas, *player);
  SkillManager* skills = engine.FindObjectOfType<SkillManager>();
  if (!skills) skills = SkillManager::Instance(engine);
  skills->SetSkillBars(std::move(bars));
  if (hud.skillPanel) BuildCards(engine, *hud.skillPanel, BuildDeck(engine, *player), player->cardPrompt);
}

}  // namespace hs::game
