// main.cpp: the hoopsiege program.
//
//   hoopsiege [options]      the game in a portrait window (the desktop front end)
//   hoopsiege sim [options]  the game headless, driven by a script, writing a trace
//   hoopsiege autoplay [options]  bot players on the headless game, a table per level
//   hoopsiege demo           a small engine scene headless, for a first look at the engine
//
// A build without GLFW has no window: there, `hoopsiege` alone plays the level headless for a few
// seconds and prints the trace.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay_main.h"
#include "app/common/about.h"
#include "app/common/asset_paths.h"
#include "app/sim/sim_runner.h"
#include "platform/core/engine.h"
#ifdef HS_HAVE_DESKTOP
#include "app/desktop/desktop_app.h"
#endif

namespace {

constexpr float kFrame = 1.0f / 60;

// The program's data, found as asset_paths.h says: beside the executable once installed, else
// (unless the build left them out) where the source and build trees keep them.
#ifdef HS_BUILD_CONTENT_DIR
constexpr const char* kBuildContentDir = HS_BUILD_CONTENT_DIR;
constexpr const char* kBuildFont = HS_BUILD_FONT;
#else
constexpr const char* kBuildContentDir = "";
constexpr const char* kBuildFont = "";
#endif

hs::frontend::AssetPaths FindOwnAssets() {
  return hs::frontend::FindAssets({hs::frontend::RunningExecutable(), HS_DATA_FROM_BIN, kBuildContentDir, kBuildFont});
}

class SecondCounter : public hs::Component {
 public:
  void OnStart() override {
    StartRoutine([this, n = 0]() mutable {
      if (n > 0) engine().trace().Emit("second", {{"count", n}});
      ++n;
      return n <= 3 ? hs::Wait::Seconds(1) : hs::Wait::Done();
    });
  }
};

class Riser : public hs::Component {
 public:
  void Update() override {
    // A steady climb; the demo prints where it ended up.
    transform().Translate({0, speed * engine().clock().deltaTime(), 0}, hs::Space::World);
  }
  float speed = 2;
};

void BuildDemoScene(hs::Engine& e) {
  e.CreateObject("Counter").AddComponent<SecondCounter>();
  hs::GameObject& ball = e.CreateObject("Ball");
  ball.AddComponent<Riser>();
  hs::GameObject& spark = e.CreateObject("Spark");
  e.Destroy(spark, 1.5f);
}

int RunDemo() {
  hs::Engine engine;
  engine.trace().SetSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });
  engine.AddScene({"Demo", BuildDemoScene});
  engine.LoadScene(0);
  for (int frame = 0; frame < 4 * 60; ++frame) engine.Step(kFrame);
  hs::GameObject* ball = engine.FindObject("Ball");
  std::printf("after %lld frames (%.2f s): Ball at y = %.3f, Spark %s, %zu objects alive\n",
              static_cast<long long>(engine.clock().frameCount()), engine.clock().time(),
              ball ? ball->transform().position().y : 0.0f,
              engine.FindObject("Spark") ? "still alive" : "destroyed", engine.objectCount());
  return 0;
}

#ifndef HS_HAVE_DESKTOP
void PrintHelp() {
  std::puts(
      "usage: hoopsiege [sim [options] | autoplay [options] | demo | --help | --version]\n"
      "  (none)   play the level headless for a few seconds and print the trace (no window in this build)\n"
      "  sim      run the game headless (see `hoopsiege sim --help`)\n"
      "  autoplay bot players on the headless game (see `hoopsiege autoplay --help`)\n"
      "  demo     run a small engine scene headless for 4 seconds and print what happened\n"
      "  --help   show this text");
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> rest(argv + 1, argv + argc);
  const hs::frontend::AssetPaths assets = FindOwnAssets();
  const std::string contentDir = assets.content.string();
  if (!rest.empty() && rest[0] == "sim") return hs::sim::RunSim({rest.begin() + 1, rest.end()}, contentDir);
  if (!rest.empty() && rest[0] == "autoplay")
    return hs::autoplay::RunAutoplay({rest.begin() + 1, rest.end()}, contentDir);
  if (!rest.empty() && rest[0] == "demo") return RunDemo();
#ifdef HS_HAVE_DESKTOP
  return hs::desktop::RunDesktop(rest, assets, HS_VERSION);
#else
  if (rest.empty()) {
    std::puts("hoopsiege: no window in this build; playing the level headless (see `hoopsiege --help`)");
    return hs::sim::RunSim({"--trace", "-", "--script", contentDir + "/demo.jsonl"}, contentDir);
  }
  if (rest[0] == "--help" || rest[0] == "-h") {
    PrintHelp();
    return 0;
  }
  if (rest[0] == "--version") {
    std::printf("hoopsiege %s\n%s\n", HS_VERSION, hs::frontend::kLicenceLine);
    return 0;
  }
  std::fprintf(stderr, "hoopsiege: unknown command '%s' (try --help)\n", argv[1]);
  return 2;
#endif
}
