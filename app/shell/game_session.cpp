// game_session.cpp: the set-up, the surface and the frame both front ends share.
#include "app/shell/game_session.h"

#include <utility>

#include "game/content/content.h"
#include "game/scenes/game_setup.h"

namespace hs::shell {

GameSession::GameSession(std::unique_ptr<render::Renderer> renderer, SessionSetup setup)
    : seed_(setup.seed), renderer_(std::move(renderer)), fit_(setup.fit) {
  engine_.random().Seed(seed_);
  game::GameSetup game;
  game.content = setup.content;
  game.saveDir = std::move(setup.saveDir);
  // The game asks for its back end while it is installed, before the device may (or should) be
  // opened: a stand-in takes its sounds until AttachSound, under the mixer's two switches.
  game.audioBackend = [this] {
    auto deferred = std::make_unique<DeferredAudioBackend>();
    audio_ = deferred.get();
    auto mixer = std::make_unique<Mixer>(std::move(deferred));
    mixer_ = mixer.get();
    return mixer;
  };
  game::InstallGame(engine_, game);
  setup.shell.music = setup.content->music;
  shell_ = std::make_unique<Shell>(engine_, mixer_, std::move(setup.shell));
}

GameSession::~GameSession() = default;

void GameSession::AttachSound(std::unique_ptr<AudioBackend> backend) {
  if (!audio_) return;
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  audio_->Attach(std::move(backend));
}

void GameSession::SetSurface(int width, int height) {
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  area_ = frontend::Fit(fit_, width, height);
  shell_->SetScreenSize(area_.width, area_.height);
}

bool GameSession::Step(double dt, bool shown) {
  // While paused the shell does not step the engine at all: timers, waves and tweens hold.
  const bool running = shown && !shell_->paused();
  if (shown) shell_->Frame(static_cast<float>(dt));
  // Only frames of the game in play say what the scene costs to draw; paused frames are slow on
  // purpose.
  const float dynamic = running ? dynamic_.OnFrame(dt * 1000.0) : dynamic_.scale();
  renderer_->SetRenderScale(fixedScale_ > 0 ? fixedScale_ : dynamic * scaleCap_);
  return running;
}

bool GameSession::Close() {
  engine_.Shutdown();
  return engine_.store().Close();
}

}  // namespace hs::shell
