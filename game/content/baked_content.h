// baked_content.h: the content as the build bakes it for the browser, and its reader.
//
// The browser build reads no JSON content: the build's content tool (tools/content_bake) loads the
// content folder with every check of LoadContent and writes it in this binary form, which the
// browser's download carries instead of the folder. The native programs keep reading the JSON, which
// designers edit; `hoopsiege sim --content FILE` plays a baked file, so that both forms can be shown
// to give the same game.
//
// The file: a 16-byte header, then the content.
//   bytes 0-3    "HSCB"
//   bytes 4-7    the format version (kBakedContentVersion), little-endian
//   bytes 8-11   the length of the content in bytes, little-endian
//   bytes 12-15  the CRC-32 of the content (the one of zip and PNG), little-endian
// The content stores the fields in the order of baked_layout.h: whole numbers as LEB128 (signed
// ones zig-zag), floats as their four bytes, strings and lists as a length and their items, an
// optional or shared value as a flag and the value.
//
// The reader checks only that the file is whole: its mark, its version, its length and its
// checksum, and that the content ends where the header says. The rules of the content were checked
// when it was baked and are not checked again. Each fault gives one message naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/content/content.h"

namespace hs::game {

inline constexpr char kBakedContentMagic[4] = {'H', 'S', 'C', 'B'};
// Raised with every change of the layout (baked_layout.h): a file of another version is refused.
inline constexpr uint32_t kBakedContentVersion = 1;
inline constexpr size_t kBakedContentHeaderBytes = 16;

// The content baked into `bytes`, or one message that begins with `source` (the file's name).
[[nodiscard]] std::variant<GameContent, ContentError> ReadBakedContent(std::string_view bytes, std::string_view source);

// The same from a file; its path names it in messages.
[[nodiscard]] std::variant<GameContent, ContentError> ReadBakedContentFile(const std::string& path);

// The CRC-32 of `bytes`, as the header stores it.
[[nodiscard]] uint32_t BakedChecksum(std::string_view bytes) noexcept;

}  // namespace hs::game
