// main.cpp: the hoopsiege program.
//
// `hoopsiege demo` (also what runs with no arguments for now) builds a small scene headless: a ball
// that rises and falls on a tween, a routine that counts seconds, and an object destroyed after a
// delay. It steps the engine at a fixed 1/60 s and prints the trace as JSON lines, so a newcomer sees
// the engine run before the game exists.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <vector>

#include "app/sim/sim_runner.h"
#include "platform/core/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

void PrintHelp() {
  std::puts(
      "usage: hoopsiege [sim [options] | demo | --help]\n"
      "  (none)   play the level headless for a few seconds and print the trace\n"
      "  sim      run the game headless (see `hoopsiege sim --help`)\n"
      "  demo     run a small engine scene headless for 4 seconds and print what happened\n"
      "  --help   show this text");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    // No window in this build yet: play the game headless for a few seconds and show its trace.
    std::puts("hoopsiege: no window yet; playing the level headless (see `hoopsiege --help`)");
    return hs::sim::RunSim({"--trace", "-", "--script", std::string(HS_CONTENT_DIR) + "/demo.jsonl"}, HS_CONTENT_DIR);
  }
  const std::string_view cmd = argv[1];
  if (cmd == "demo") return RunDemo();
  if (cmd == "sim") return hs::sim::RunSim(std::vector<std::string>(argv + 2, argv + argc), HS_CONTENT_DIR);
  if (cmd == "--help" || cmd == "-h") {
    PrintHelp();
    return 0;
  }
  std::fprintf(stderr, "hoopsiege: unknown command '%s' (try --help)\n", argv[1]);
  return 2;
}
