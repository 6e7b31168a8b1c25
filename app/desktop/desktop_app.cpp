// desktop_app.cpp: the desktop program's start: its options, its content and font, GLFW, and the
// choice between the window (window_run.cpp) and a scripted run (scripted_run.cpp).
#include "app/desktop/desktop_app.h"

#include "app/desktop/glfw_window.h"  // GLFW with the ES 3 header

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/common/about.h"
#include "app/desktop/desktop_options.h"
#include "app/desktop/desktop_runs.h"
#include "game/content/content.h"
#include "platform/render/gl_context.h"

namespace hs::desktop {

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "hoopsiege: %s\n", message.c_str());
  return status;
}

namespace {

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The content, and the HUD font as the build baked it (tools/font_bake): no glyph work at start-up.
std::variant<DesktopAssets, std::string> LoadAssets(const std::string& contentDir, const std::filesystem::path& fontFile) {
  auto loaded = game::LoadContent(contentDir);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) return "bad content: " + err->message;
  DesktopAssets out;
  out.content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  out.font = ReadFile(fontFile);
  if (out.font.empty())
    return "cannot read the baked font " + fontFile.string() + " (installed beside the content; in a build tree, build the hs_baked_font target)";
  return out;
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args, const frontend::AssetPaths& assetPaths, const char* version) {
  const auto started = std::chrono::steady_clock::now();
  auto parsed = ParseDesktopOptions(args);
  if (auto* err = std::get_if<DesktopOptionError>(&parsed)) return Fail(err->message, 2);
  const DesktopOptions o = std::get<DesktopOptions>(parsed);
  if (o.help) {
    std::fputs(DesktopUsage(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("hoopsiege %s\n%s\n", version, frontend::kLicenceLine);
    return 0;
  }
  auto assets = LoadAssets(o.content.value_or(assetPaths.content.string()), assetPaths.font);
  if (auto* err = std::get_if<std::string>(&assets)) return Fail(*err, 2);

  glfwSetErrorCallback([](int, const char* description) { std::fprintf(stderr, "hoopsiege: window: %s\n", description); });
  if (!glfwInit()) return Fail("no display to open a window on (set DISPLAY, or run `hoopsiege sim`)", 1);
  render::KeepFreedHeapMapped();
  const DesktopAssets& loaded = std::get<DesktopAssets>(assets);
  const int status = o.scripted() ? RunScripted(o, loaded) : RunWindow(o, loaded, version, started);
  glfwTerminate();
  return status;
}

}  // namespace hs::desktop
