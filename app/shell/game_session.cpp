// game_session.cpp: the set-up both front ends share.
#include "app/shell/game_session.h"

#include <utility>

#include "game/content/content.h"

namespace hs::shell {

namespace {

// The game asks for its back end while it is installed, before the device may (or should) be
// opened: a stand-in takes its sounds until AttachSound, under the mixer's two switches. A named
// type rather than a lambda, as std::function keeps the name of its target's type in the program
// (and the browser downloads it).
struct MakeSound {
  DeferredAudioBackend** audio;
  Mixer** mixer;
  std::unique_ptr<AudioBackend> operator()() const {
    auto deferred = std::make_unique<DeferredAudioBackend>();
    *audio = deferred.get();
    auto m = std::make_unique<Mixer>(std::move(deferred));
    *mixer = m.get();
    return m;
  }
};

// The shell's options with the content's music.
ShellOptions WithMusic(SessionSetup& setup) {
  setup.shell.music = setup.game.content->music;
  return std::move(setup.shell);
}

}  // namespace

GameSession::GameSession(std::unique_ptr<render::Renderer> renderer, SessionSetup&& setup)
    : seed_(setup.seed), shell_(engine_, Install(setup.game), WithMusic(setup)), renderer_(std::move(renderer)) {}

GameSession::~GameSession() = default;

Mixer* GameSession::Install(game::GameSetup& game) {
  engine_.random().Seed(seed_);
  game.audioBackend = MakeSound{&audio_, &mixer_};
  game::InstallGame(engine_, game);
  return mixer_;
}

bool GameSession::Close() {
  engine_.Shutdown();
  return engine_.store().Close();
}

}  // namespace hs::shell
