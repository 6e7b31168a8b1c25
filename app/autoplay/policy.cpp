#include "app/autoplay/policy.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hs::autoplay {

namespace {

constexpr double kForgetAfter = 0.5;  // an intent whose target has been gone this long is dropped
constexpr float kPi = 3.14159265f;

// The object name at the end of a path: "HUD/StartButton" -> "StartButton".
std::string_view LastName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const SeenButton* ButtonNamed(const ScreenView& view, std::string_view name) {
  for (const SeenButton& b : view.buttons)
    if (LastName(b.path) == name) return &b;
  return nullptr;
}

bool IsCardButton(std::string_view name) {
  return name.size() == 5 && name.substr(0, 4) == "Card" && name[4] >= '0' && name[4] <= '2';
}

bool IsUpgradeButton(std::string_view name) {
  return name.size() > 7 && name.substr(name.size() - 7) == "Upgrade";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The coin balance as the HUD shows it.
std::optional<double> CoinsShown(const ScreenView& view) {
  for (const SeenLabel& l : view.labels)
    if (LastName(l.path) == "CoinText" && l.path.find("CoinPanel") != std::string::npos) return view.Number(l.path);
  return std::nullopt;
}

}  // namespace

const std::vector<Policy>& Policies() noexcept {
  static const std::vector<Policy> kPolicies = {
      {"attentive", 0.5, 0.10, 0.25, true, BarrelRule::AmongEnemies, CardRule::Preference, true, {}},
      {"casual", 1.2, 0.30, 0.40, true, BarrelRule::OnSight, CardRule::Random, true, {}},
      {"idle", 1.0, 0.0, 0.40, false, BarrelRule::Never, CardRule::First, false, {}},
  };
  return kPolicies;
}

const Policy* FindPolicy(std::string_view name) noexcept {
  for (const Policy& p : Policies())
    if (p.name == name) return &p;
  return nullptr;
}

const std::vector<std::string>& CardPreference() {
  // More balls per throw first, then a bounce to a second enemy, a new shooter and more balls for
  // it, a faster timer, harder balls.
  static const std::vector<std::string> kOrder = {"triple", "double", "ricochet", "bomb ball", "fire ball",
                                                  "twin", "quick", "rate", "power", "damage"};
  return kOrder;
}

size_t CardRank(std::string_view cardName, const std::vector<std::string>& preference) {
  const std::string name = Lower(cardName);
  for (size_t i = 0; i < preference.size(); ++i)
    if (name.find(Lower(preference[i])) != std::string::npos) return i;
  return preference.size();
}

Player::Player(const Policy& policy, uint64_t seed) noexcept : policy_(policy), random_(seed ^ 0x5eed0f0a11f1a7e5ULL) {}

double Player::ReactionTime() noexcept { return policy_.reaction * static_cast<double>(random_.Range(0.7f, 1.3f)); }

Player::Intent& Player::Notice(const std::string& key, double now) {
  auto [it, fresh] = intents_.try_emplace(key);
  if (fresh) it->second.due = now + ReactionTime();
  it->second.seen = now;
  return it->second;
}

bool Player::Due(const std::string& key, double now) const {
  auto it = intents_.find(key);
  return it != intents_.end() && it->second.due <= now;
}

Vec2 Player::Aim(const Rect& target, const ScreenView& view) {
  const Vec2 c = target.center();
  if (random_.Value() < static_cast<float>(policy_.missRate)) {
    ++misses_;
    // Beside the target: just outside its rectangle, in a random direction, on no other button (a
    // finger that slips lands beside what it aimed at, not on the next control).
    Vec2 at = c;
    for (int tries = 0; tries < 8; ++tries) {
      const float angle = random_.Range(0.0f, 2 * kPi);
      const float reach = 0.5f * std::sqrt(target.w * target.w + target.h * target.h) + random_.Range(30.0f, 90.0f);
      at = {c.x + reach * std::cos(angle), c.y + reach * std::sin(angle)};
      const bool onButton = std::any_of(view.buttons.begin(), view.buttons.end(),
                                        [&](const SeenButton& b) { return b.rect.Contains(at); });
      if (!onButton) break;
    }
    return at;
  }
  return {c.x + random_.Range(-0.25f, 0.25f) * target.w, c.y + random_.Range(-0.25f, 0.25f) * target.h};
}

Vec2 Player::TapAt(const std::string& key, const Rect& target, const ScreenView& view, double now) {
  ++taps_;
  fingerFree_ = now + policy_.tapGap;
  // Whether the tap worked is seen on the next frames; if the target is still there once another
  // reaction time has passed, it is tried again.
  intents_[key].due = now + ReactionTime();
  return Aim(target, view);
}

std::optional<Vec2> Player::Decide(const ScreenView& view) {
  const double now = view.realTime;
  for (auto it = intents_.begin(); it != intents_.end();)
    it = it->second.seen < now - kForgetAfter ? intents_.erase(it) : std::next(it);
  // The first screen that has something for the player owns the finger this frame. Things are
  // noticed while the finger is busy, so reaction times overlap as they do for a person.
  for (auto step : {&Player::Cards, &Player::ResultButtons, &Player::Menu, &Player::Field}) {
    const Answer a = (this->*step)(view, now);
    if (a.handled) return a.tap;
  }
  return std::nullopt;
}

size_t Player::ChooseCard(const std::vector<std::string>& names) {
  switch (policy_.cards) {
    case CardRule::First: return 0;
    case CardRule::Random: return static_cast<size_t>(random_.Range(0, static_cast<int>(names.size())));
    case CardRule::Preference: {
      const std::vector<std::string>& order = policy_.preference.empty() ? CardPreference() : policy_.preference;
      size_t best = 0;
      for (size_t i = 1; i < names.size(); ++i)
        if (CardRank(names[i], order) < CardRank(names[best], order)) best = i;
      return best;
    }
  }
  return 0;
}

Player::Answer Player::Cards(const ScreenView& view, double now) {
  std::vector<const SeenButton*> cards;
  std::vector<std::string> names;
  for (const SeenButton& b : view.buttons) {
    if (!b.interactable || !IsCardButton(LastName(b.path))) continue;
    const SeenLabel* name = view.Label(b.path + "/Name");
    cards.push_back(&b);
    names.push_back(name ? name->text : "");
  }
  if (cards.empty()) return Answer::None();
  if (names != offer_) {
    offer_ = names;
    chosen_ = ChooseCard(names);
  }
  std::string key = "cards";
  for (const std::string& n : names) key += "|" + n;
  Notice(key, now);
  if (now < fingerFree_ || !Due(key, now)) return Answer::Wait();  // the cards hold the game: nothing else
  return Answer::Tap(TapAt(key, cards[chosen_]->rect, view, now));
}

Player::Answer Player::ResultButtons(const ScreenView& view, double now) {
  for (std::string_view name : {"NextButton", "RetryButton"}) {
    const SeenButton* b = ButtonNamed(view, name);
    if (!b || !b->interactable) continue;
    const std::string key = "button:" + b->path;
    Notice(key, now);
    if (now < fingerFree_ || !Due(key, now)) return Answer::Wait();
    return Answer::Tap(TapAt(key, b->rect, view, now));
  }
  return Answer::None();
}

Player::Answer Player::Menu(const ScreenView& view, double now) {
  const SeenButton* start = ButtonNamed(view, "StartButton");
  if (!start || !start->interactable) return Answer::None();
  const SeenButton* target = start;
  if (policy_.buysUpgrades) {
    const std::optional<double> coins = CoinsShown(view);
    double cheapest = 0;
    for (const SeenButton& b : view.buttons) {
      if (!b.interactable || !IsUpgradeButton(LastName(b.path)) || !coins) continue;
      const std::optional<double> cost = view.Number(b.path + "/Cost");
      if (!cost || *cost > *coins) continue;
      auto tapped = upgradeTappedAt_.find(b.path);
      if (tapped != upgradeTappedAt_.end() && tapped->second == *coins) continue;  // that tap bought nothing
      if (target == start || *cost < cheapest) {
        target = &b;
        cheapest = *cost;
      }
    }
  }
  const std::string key = "button:" + target->path;
  Notice(key, now);
  if (now < fingerFree_ || !Due(key, now)) return Answer::Wait();
  if (target != start) {
    if (auto coins = CoinsShown(view)) upgradeTappedAt_[target->path] = *coins;
  }
  return Answer::Tap(TapAt(key, target->rect, view, now));
}

bool Player::BarrelWorthTapping(const ScreenView& view, const SeenThing& barrel) const {
  switch (policy_.barrels) {
    case BarrelRule::Never: return false;
    case BarrelRule::OnSight: return true;
    case BarrelRule::AmongEnemies: break;
  }
  if (barrel.wallDistance <= kBarrelSafetyDistance) return true;
  // Near the wall the lane is wider than the screen: a barrel about to roll off the side is
  // blown up while it can still be reached.
  const float margin = kEdgeMargin * view.width;
  if (barrel.rect.x < margin || barrel.rect.xMax() > view.width - margin) return true;
  // A prompt on the screen that asks for the barrel ("Tap the barrel ...") is followed.
  for (const SeenLabel& l : view.labels) {
    const std::string text = Lower(l.text);
    if (text.find("tap") != std::string::npos && text.find("barrel") != std::string::npos) return true;
  }
  int near = 0;
  for (const SeenThing& t : view.things) {
    if (t.kind != SeenThing::Kind::Enemy) continue;
    const float dx = t.world.x - barrel.world.x, dz = t.world.z - barrel.world.z;
    if (dx * dx + dz * dz <= kJudgedBlastReach * kJudgedBlastReach) ++near;
  }
  return near >= 2;
}

Player::Answer Player::Field(const ScreenView& view, double now) {
  const SeenThing* best = nullptr;
  std::string bestKey;
  double bestDue = 0;
  for (const SeenThing& t : view.things) {
    std::string key;
    if (t.kind == SeenThing::Kind::Coin && policy_.tapsCoins) key = "coin:" + std::to_string(t.id);
    else if (t.kind == SeenThing::Kind::Barrel && BarrelWorthTapping(view, t)) key = "barrel:" + std::to_string(t.id);
    else continue;
    const Intent& intent = Notice(key, now);
    if (intent.due > now) continue;
    // Barrels first (they cost the wall), then whatever has waited longest.
    const bool barrel = t.kind == SeenThing::Kind::Barrel;
    const bool bestIsBarrel = best && best->kind == SeenThing::Kind::Barrel;
    if (!best || (barrel && !bestIsBarrel) || (barrel == bestIsBarrel && intent.due < bestDue)) {
      best = &t;
      bestKey = key;
      bestDue = intent.due;
    }
  }
  if (!best || now < fingerFree_) return Answer::None();
  return Answer::Tap(TapAt(bestKey, best->rect, view, now));
}

}  // namespace hs::autoplay
