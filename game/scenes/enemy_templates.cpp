#include "game/scenes/enemy_templates.h"

#include "game/enemies/ball_enemy.h"
#include "game/enemies/bomb_and_fire.h"
#include "game/enemies/pota_enemy.h"
#include "game/enemies/returning_ball_enemies.h"
#include "game/enemies/stagger_enemies.h"
#include "game/scenes/field_templates.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_build.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

namespace {

// An effect on an object that is shown only while it plays (PlayEffect shows it).
ParticlePreset HidingWhenDone(const GameContent& content, std::string_view name) {
  ParticlePreset p = EffectPreset(content, name);
  p.playOnAwake = false;
  p.stopAction = StopAction::Disable;
  return p;
}

GameObject& Child(GameObject& parent, std::string name, Vec3 local) {
  GameObject& o = parent.engine().CreateObject(std::move(name), &parent.transform());
  o.transform().SetLocalPosition(local);
  return o;
}

GameObject& BuildModel(GameObject& root, const char* name, const std::vector<MeshPartDef>& parts) {
  GameObject& model = Child(root, name, {});
  for (const MeshPartDef& p : parts) {
    GameObject& part = Child(model, p.name, {});
    MeshRenderer& mesh = part.AddComponent<MeshRenderer>(p.shape, p.size, p.color, p.offset);
    mesh.rotation = p.rotation;
    mesh.emissive = p.emissive;
    mesh.metallic = p.metallic;
    mesh.role = p.role;
  }
  return model;
}

Enemy& AddKind(GameObject& root, const EnemyTemplateDef& def) {
  switch (def.kind) {
    case EnemyKind::Zombie: {
      ZombieEnemy& z = root.AddComponent<ZombieEnemy>();
      z.force = def.force;
      return z;
    }
    case EnemyKind::BasketHead: return root.AddComponent<BasketHeadEnemy>();
    case EnemyKind::DodgeBall: {
      ReturningBallEnemy& e = root.AddComponent<DodgeBallEnemy>();
      e.force = def.force;
      return e;
    }
    case EnemyKind::NFL: {
      ReturningBallEnemy& e = root.AddComponent<NFLEnemy>();
      e.force = def.force;
      return e;
    }
    case EnemyKind::Pota: break;
  }
  return root.AddComponent<PotaEnemy>();
}

void BuildEnemy(GameObject& root, const GameContent& content, const EnemyContent& ec, const EnemyTemplateDef& def,
                const TemplateRef& thrownBall, const TemplateRef& bomb) {
  Engine& e = root.engine();
  root.tag = "Enemy";
  root.SetLayer(ec.enemyLayer);
  root.AddComponent<CapsuleCollider>(def.colliderRadius, def.colliderHeight, CapsuleCollider::Direction::Y,
                                     Vec3{0, def.colliderHeight / 2, 0});
  Animator& animator = root.AddComponent<Animator>(def.controller);

  GameObject& model = BuildModel(root, "Model", def.model);
  GameObject* dead = nullptr;
  if (!def.deadModel.empty()) {
    dead = &BuildModel(root, "DeadModel", def.deadModel);
    dead->SetActive(false);
  }
  GameObject& hitPoint = Child(root, "HitPoint", def.hitPoint);
  GameObject& hitEffect = Child(hitPoint, "HitEffect", {});
  ParticleSystem& hitPart = hitEffect.AddComponent<ParticleSystem>(HidingWhenDone(content, "hit"));
  hitEffect.SetActive(false);
  GameObject& hand = Child(root, "Hand", def.spawnPoint);
  // Speed lines streaming behind a fast walker: glowing meshes, which cost nothing per frame (a
  // particle trail on hundreds of runners would).
  GameObject& trail = Child(root, "Trail", {0, 0, -0.9f});
  for (float y : {0.5f, 1.2f, 1.8f}) {
    MeshRenderer& line = trail.AddComponent<MeshRenderer>(MeshShape::Box, Vec3{0.06f, 0.06f, 1.4f},
                                                          Color{1, 1, 1, 0.55f}, Vec3{0.45f * (y - 1.2f), y, 0});
    line.emissive = 0.8f;
    line.castShadow = false;
  }
  trail.SetActive(false);  // the fast walk type shows it
  GameObject& fire = Child(root, "Fire", {0, def.colliderHeight * 0.5f, 0});
  ParticleSystem& flames = fire.AddComponent<ParticleSystem>(HidingWhenDone(content, "fire"));
  fire.AddComponent<FireParticleControl>();
  fire.SetActive(false);

  Enemy& enemy = AddKind(root, def);
  enemy.health = def.health;
  enemy.baseHealth = def.baseHealth;
  enemy.isRanger = def.isRanger;
  enemy.isBasketPote = def.isBasketPote;
  enemy.animator = Ref<Animator>(&animator);
  enemy.hitPoint = Ref<Transform>(&hitPoint.transform());
  enemy._model = Ref<GameObject>(&model);
  enemy._fakeModel = Ref<GameObject>(dead);
  enemy.firePart = Ref<ParticleSystem>(&flames);
  enemy.spawnPoint = Ref<Transform>(&hand.transform());
  enemy.trailPart = Ref<GameObject>(&trail);
  enemy.coinPrefab = MakeCoinTemplate(content);
  if (def.isRanger) enemy.rangerBall = thrownBall;

  if (auto* r = dynamic_cast<ReturningBallEnemy*>(&enemy)) {
    r->hitPart = Ref<ParticleSystem>(&hitPart);
    r->bombPart = bomb;
  } else if (auto* s = dynamic_cast<StaggerEnemy*>(&enemy)) {
    s->hitPart = Ref<ParticleSystem>(&hitPart);
  } else if (auto* p = dynamic_cast<PotaEnemy*>(&enemy)) {
    p->hitPart = Ref<ParticleSystem>(&hitPart);
    p->bombPart = bomb;
    p->xpObj = MakeXpTemplate(content);
    // A small canvas riding above the head: a hundredth of a world unit per canvas unit.
    GameObject& canvas = Child(root, "HealthCanvas", def.labelPoint);
    canvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform& rect = canvas.AddComponent<RectTransform>();
    rect.SetSizeDelta({240, 90});
    canvas.AddComponent<Canvas>().SetScaleWithScreen(false);
    Label& label = ui::AddLabel(e, "HealthText", &canvas.transform(), {{0.5f, 0.5f}, {0, 0}, {240, 90}}, "", 72);
    p->healthTextNew = Ref<Label>(&label);
  }
}

}  // namespace

TemplateRef MakeThrownBallTemplate(const GameContent& content) {
  const EnemyContent& ec = *content.enemies;
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "EnemyBall";
  const float d = ec.thrownBallDiameter;
  const float force = ec.thrownBallForce;
  const Color color = ec.thrownBallColor;
  const ParticlePreset trail = EffectPreset(content, "trail");
  tpl->build = [d, force, color, trail](GameObject& root) {
    root.AddComponent<MeshRenderer>(MeshShape::Ball, Vec3{d, d, d}, color);
    root.AddComponent<ParticleSystem>(trail);
    BallEnemy& ball = root.AddComponent<BallEnemy>();
    ball.force = force;
    ball.radius = d / 2;
  };
  return tpl;
}

TemplateRef MakeBombTemplate(const GameContent& content) {
  const EnemyContent& ec = *content.enemies;
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = "BombExplosion";
  const float radius = ec.bombRadius;
  const float damage = ec.bombDamage;
  const uint32_t mask = ec.EnemyMask();
  const ParticlePreset explosion = EffectPreset(content, "explosion");
  tpl->build = [radius, damage, mask, explosion](GameObject& root) {
    BombBallExplosion& blast = root.AddComponent<BombBallExplosion>();
    blast.radius = radius;
    blast.mask = mask;
    blast.damage = damage;
    // Plays as it is made and removes the object when its smoke is gone.
    root.AddComponent<ParticleSystem>(explosion);
  };
  return tpl;
}

TemplateRef MakeEnemyTemplate(const GameContent& content, const EnemyTemplateDef& def) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = def.name;
  const EnemyContent& ec = *content.enemies;
  TemplateRef thrownBall = def.isRanger ? MakeThrownBallTemplate(content) : nullptr;
  TemplateRef bomb = MakeBombTemplate(content);
  tpl->build = [&content, &ec, def, thrownBall, bomb](GameObject& root) {
    BuildEnemy(root, content, ec, def, thrownBall, bomb);
  };
  return tpl;
}

void AddWallTrigger(GameObject& wallBody, const EnemyContent& ec) {
  wallBody.tag = "Wall";
  wallBody.SetLayer(ec.wallLayer);
  wallBody.AddComponent<BoxCollider>(ec.wallTriggerSize, ec.wallTriggerCenter).SetTrigger(true);
}

}  // namespace hs::game
