// view_coverage.cpp: the per-kind tally of hidden object-frames.
#include "game/views/view_coverage.h"

#include <cstdio>

#include "game/core/game_manager.h"

namespace hs::game {

namespace {

std::string Percent(int64_t part, int64_t whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return buf;
}

}  // namespace

double ViewCoverage::Count::HiddenShare() const noexcept {
  return frames > 0 ? static_cast<double>(hidden()) / static_cast<double>(frames) : 0.0;
}

void ViewCoverage::Sample(Engine& engine) {
  const GameManager* gm = engine.FindObjectOfType<GameManager>();
  const bool playing = gm && gm->gameStatus == GameManager::GameStatus::PLAY;
  Add(LookAtScreen(engine), playing);
}

void ViewCoverage::Add(const ScreenView& view, bool playing) {
  ++sampled_;
  if (!playing || view.hud.covered) return;
  ++counted_;
  for (const FieldObjectView& o : view.objects) {
    if (o.beyondSpawnLine || o.arriving) continue;
    Count& c = counts_[static_cast<size_t>(o.kind)];
    ++c.frames;
    if (o.placement != Placement::Visible && o.tapped) ++c.hiddenInFlight;
    if (o.placement == Placement::OffScreen) {
      ++c.offScreen;
    } else if (o.placement == Placement::UnderHud) {
      ++c.underHud;
      const std::string_view name = o.hud ? view.hud.rects[*o.hud].name : std::string_view("?");
      auto it = c.byElement.find(name);
      if (it == c.byElement.end()) it = c.byElement.emplace(std::string(name), 0).first;
      ++it->second;
    }
  }
}

std::string ViewCoverage::Report() const {
  std::string out;
  for (FieldKind kind : kFieldKinds) {
    const Count& c = of(kind);
    out += std::string(FieldKindName(kind)) + " " + Percent(c.hidden(), c.frames) + " hidden (off screen " +
           Percent(c.offScreen, c.frames) + ", under HUD " + Percent(c.underHud, c.frames);
    const char* sep = ": ";
    for (const auto& [name, n] : c.byElement) {
      out += sep + name + " " + std::to_string(n);
      sep = ", ";
    }
    if (c.hiddenInFlight > 0) out += "; " + std::to_string(c.hiddenInFlight) + " in flight";
    out += ") of " + std::to_string(c.frames) + " object-frames\n";
  }
  return out;
}

}  // namespace hs::game
