// The build's content tool: `hs_content_tool CONTENT_DIR OUT_FILE` loads the content folder with
// every check the native programs run (LoadContent) and writes it in the baked form the browser
// build reads instead (game/content/baked_content.h). Before writing, it reads its own bytes back and
// compares them with the content they came from, field by field: a field the layout misses stops the
// build here rather than changing the browser's game.
//
// Exit status: 0 written; 1 bad content, a baked form that does not read back, or a file that cannot
// be written (the old file is then left as it was); 2 a bad command line.
#include <cstdio>
#include <string>
#include <variant>

#include "game/content/baked_content.h"
#include "game/content/content.h"
#include "game/content/content_bake.h"
#include "game/content/content_compare.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hs_content_tool: %s\n", message.c_str());
  return 1;
}

// Written beside the target and renamed over it, so that a build stopped half-way never leaves a
// torn file behind.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hs_content_tool CONTENT_DIR OUT_FILE\n");
    return 2;
  }
  const std::string dir = argv[1], out = argv[2];
  auto loaded = hs::game::LoadContent(dir);
  if (auto* error = std::get_if<hs::game::ContentError>(&loaded)) return Fail("bad content: " + error->message);
  const hs::game::GameContent& content = std::get<hs::game::GameContent>(loaded);

  const std::string bytes = hs::game::BakeContent(content);
  auto back = hs::game::ReadBakedContent(bytes, out);
  if (auto* error = std::get_if<hs::game::ContentError>(&back))
    return Fail("the baked form does not read back: " + error->message);
  if (!hs::game::SameContent(content, std::get<hs::game::GameContent>(back)))
    return Fail("the baked form reads back as other content than " + dir +
                ": a field is missing from game/content/baked_layout.h, or read other than it is written");
  if (!WriteWhole(out, bytes)) return Fail("cannot write " + out);
  std::printf("hs_content_tool: %s baked into %s, %zu bytes\n", dir.c_str(), out.c_str(), bytes.size());
  return 0;
}
