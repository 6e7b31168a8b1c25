#include "game/scenes/game_setup.h"

#include <cstdio>

#include "game/scenes/scenes.h"
#include "platform/ui/ui_system.h"

namespace hs::game {

namespace {

void TraceStoreWrites(Engine& engine) {
  engine.store().onWrite = [&engine](std::string_view key, const StoreValue& value) {
    Trace& trace = engine.trace();
    if (!trace.enabled()) return;
    if (const int* i = std::get_if<int>(&value)) trace.Emit("store", {{"key", key}, {"int", *i}});
    else trace.Emit("store", {{"key", key}, {"float", std::get<float>(value)}});
  };
  engine.store().onDelete = [&engine](std::string_view key) {
    if (engine.trace().enabled()) engine.trace().Emit("storeDelete", {{"key", key}});
  };
}

void TraceAnalytics(Engine& engine) {
  engine.analytics().onEvent = [&engine](std::string_view name, const std::string& fields) {
    if (engine.trace().enabled()) engine.trace().Emit("analytics", {{"call", name}, {"fields", fields}});
  };
}

}  // namespace

void InstallGame(Engine& engine, const GameSetup& setup) {
  const auto content = setup.content;
  TraceStoreWrites(engine);
  TraceAnalytics(engine);
  // The analytics log lives in the save directory too, so only the copy of the game that holds the
  // directory's lock appends to it: two copies would interleave their lines. A folder that takes no
  // file, or a full disk, is told by the store, which writes there on every save; the log says only
  // what is wrong with its own file, so each fault gets one line.
  if (!setup.saveDir.empty() && engine.store().Open(setup.saveDir))
    engine.analytics().Open(setup.saveDir, Analytics::FolderProblems::LeftToOwner);
  engine.analytics().SetInitDelay(content->settings.analyticsInitSeconds);

  UISystem& ui = UISystem::Install(engine);
  ui.TraceLabelWrites();
  InstallServices(engine, setup);

  engine.AddScene({"Boot", [content](Engine& e) { BuildBootScene(e, *content); }});
  engine.AddScene({"Level", [content](Engine& e) { BuildLevelScene(e, *content); }});
  engine.LoadScene(kBootScene);
}

bool ClickButton(Engine& engine, std::string_view name) { return UISystem::Install(engine).ClickButton(name); }

}  // namespace hs::game
