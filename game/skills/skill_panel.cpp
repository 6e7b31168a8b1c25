#include "game/skills/skill_panel.h"

#include <algorithm>

#include "game/core/audio_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/core/character_control.h"
#include "game/core/player.h"
#include "platform/effects/particle_system.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {

// The fade of a card: its canvas group's alpha from `from` to `to` in real time.
Tween FadeCard(GameObject& card, float from, float to, float seconds) {
  CanvasGroup* group = card.GetComponent<CanvasGroup>();
  if (!group) return {};
  group->SetAlpha(from);
  return TweenMember<&CanvasGroup::alpha, &CanvasGroup::SetAlpha>(*group, to, seconds).SetUpdate(true);
}

}  // namespace

// ---- the dealer -----------------------------------------------------------------------------------

void SkillButtonControl::SetCards() {
  // One fresh draw per card; the pool itself keeps its order.
  std::vector<std::pair<float, const SkillBuffInfo*>> drawn;
  drawn.reserve(skillCardBase.size());
  for (const SkillBuffInfo* card : skillCardBase) drawn.emplace_back(engine().random().Value(), card);
  std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const Level* level = engine().FindObjectOfType<Level>();
  const int look = level ? level->ballIconIndex : 0;
  std::string offered[3];
  for (size_t i = 0; i < buttons.size(); ++i) {
    SkillButton* button = buttons[i].Get();
    if (!button) continue;
    // Fewer cards than buttons: the buttons left over are hidden until a dealing fills them.
    const bool dealt = i < drawn.size();
    button->gameObject().SetActive(dealt);
    if (!dealt) continue;
    const SkillBuffInfo& card = *drawn[i].second;
    const int picture = look >= 0 && look < static_cast<int>(card.icon.size()) ? card.icon[static_cast<size_t>(look)] : -1;
    button->SetCard(card.Name, card.Description, picture, &card);
    if (Button* ui = button->gameObject().GetComponent<Button>()) ui->SetInteractable(true);
    if (i < 3) offered[i] = card.Name;
  }
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("cardsOffered", {{"card0", offered[0]}, {"card1", offered[1]}, {"card2", offered[2]},
                                {"pool", static_cast<int>(skillCardBase.size())}});
}

void SkillButtonControl::CloseCard() {
  for (const Ref<SkillButton>& b : buttons)
    if (SkillButton* button = b.Get())
      if (Button* ui = button->gameObject().GetComponent<Button>()) ui->SetInteractable(false);
}

void SkillButtonControl::Take(const SkillBuffInfo& card) {
  const auto it = std::find(skillCardBase.begin(), skillCardBase.end(), &card);
  if (it != skillCardBase.end()) skillCardBase.erase(it);
  for (const SkillBuffInfo* unlocked : card.addNewSkill) skillCardBase.push_back(unlocked);
}

// ---- a card ---------------------------------------------------------------------------------------

void SkillButton::SetCard(std::string CardName, std::string Desc, int Sprite, const SkillBuffInfo* Skill) {
  cardName_ = std::move(CardName);
  cardDescription_ = std::move(Desc);
  if (Image* image = cardImage.Get()) image->SetSprite(Sprite);
  currentSkill_ = Skill;
  if (Label* label = nameText.Get()) label->SetText(cardName_);
  if (Label* label = descText.Get()) label->SetText(cardDescription_);
}

void SkillButton::TouchButton() {
  const SkillBuffInfo* card = currentSkill_;
  SkillButtonControl* dealer = gameObject().GetComponentInParent<SkillButtonControl>();
  if (!card || !dealer) return;
  // One pick per opening: no other card answers until the next dealing.
  dealer->CloseCard();
  if (AudioManager* audio = AudioManager::Instance(engine())) audio->PlaySound(AudioManager::SoundClip::Button);
  dealer->Take(*card);
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("cardPicked", {{"name", card->Name}, {"button", gameObject().name},
                              {"pool", static_cast<int>(dealer->skillCardBase.size())}});
  if (SkillBase* effect = card->skillObject.Get()) effect->SetSkill(card->characterIndex);
  isTouched = true;
  if (SkillPanel* panel = gameObject().GetComponentInParent<SkillPanel>()) panel->ButtonAnim();
}

// ---- the panel ------------------------------------------------------------------------------------

void SkillPanel::OnCreate() {
  Transform* first = transform().GetChild(0);
  skillParent_ = Ref<Transform>(first);
  buttons_.clear();
  if (first)
    for (SkillButton* b : first->gameObject().GetComponentsInChildren<SkillButton>()) buttons_.emplace_back(b);
}

void SkillPanel::OnEnable() {
  // With no card left to offer there is no choice to make: the panel does not open.
  const SkillButtonControl* dealer = gameObject().GetComponentInChildren<SkillButtonControl>(true);
  if (dealer && dealer->skillCardBase.empty()) {
    gameObject().SetActive(false);
    return;
  }

  if (GameObject* temp = tempImage.Get()) temp->SetActive(true);
  if (const Level* level = engine().FindObjectOfType<Level>())
    if (const CharacterControl* roster = level->characterControl.Get())
      for (const Ref<Player>& p : roster->characters)
        if (Player* player = p.Get())
          if (ParticleSystem* effect = player->levelUpPart.Get()) effect->Play();

  // At the next update: undo the last closing, pop the cards in, and hold the game.
  engine().tweens().DelayedCall(0, [self = Ref<SkillPanel>(this)] {
    SkillPanel* panel = self.Get();
    if (!panel) return;
    for (const Ref<SkillButton>& b : panel->buttons_) {
      SkillButton* button = b.Get();
      if (!button) continue;
      // A closing still under way would finish after this and shrink the card again.
      panel->engine().tweens().Kill(button->objectId().Key());
      DoScale(button->transform(), Vec3::One(), 0.01f).SetUpdate(true);
      FadeCard(button->gameObject(), 0, 1, 0.01f);
    }
    if (Transform* cards = panel->skillParent_.Get()) {
      DoScale(*cards, Vec3::Zero(), 0.5f).SetEase(Ease::OutBack).SetUpdate(true).From().OnComplete([self] {
        if (SkillPanel* p = self.Get())
          if (GameObject* temp = p->tempImage.Get()) temp->SetActive(false);
      });
    }
    panel->engine().clock().SetTimeScale(0);
    panel->holding_ = true;
    if (UIManager* ui = UIManager::Instance(panel->engine())) ui->isGameStop = true;
  });
}

void SkillPanel::ButtonAnim() {
  for (const Ref<SkillButton>& b : buttons_) {
    SkillButton* button = b.Get();
    if (!button) continue;
    Transform& t = button->transform();
    if (button->isTouched) {
      // The picked card swells, then fades.
      button->isTouched = false;
      DoScale(t, Vec3{1.4f, 1.4f, 1.4f}, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete(
          [card = Ref<GameObject>(&button->gameObject())] {
            if (GameObject* o = card.Get()) FadeCard(*o, 1, 0, 0.35f);
          });
    } else {
      DoScale(t, Vec3::Zero(), 1.0f).SetEase(Ease::InBack).SetUpdate(true);
      FadeCard(button->gameObject(), 1, 0, 0.3f);
    }
  }
  engine().tweens().DelayedCall(kResumeSeconds, [self = Ref<SkillPanel>(this)] {
    if (SkillPanel* panel = self.Get()) panel->Close();
  }, true);
}

// The hold belongs to this scene: a reload while the cards are up (the pause overlay's restart) must
// not start the next attempt at time scale 0. Quitting leaves the time scale as it is.
void SkillPanel::OnDestroy() {
  if (!holding_ || engine().isQuitting()) return;
  holding_ = false;
  if (engine().clock().timeScale() == 0) engine().clock().SetTimeScale(1);
}

void SkillPanel::Close() {
  if (UIManager* ui = UIManager::Instance(engine())) ui->isGameStop = false;
  engine().clock().SetTimeScale(1);  // fast time that was on before the cards is not restored
  holding_ = false;
  gameObject().SetActive(false);
  if (UIManager* ui = UIManager::Instance(engine()))
    if (WavePanel* panel = ui->wavePanel.Get()) panel->NextLevel();
}

}  // namespace hs::game
