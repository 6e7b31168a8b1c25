#include "game/content/baked_content.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/content/baked_layout.h"
#include "game/content/message.h"

namespace hs::game {

namespace baked {

// Reads each field in the encoding baked_content.h describes. Reading past the end fails the
// reader, and every read after that gives zeros and empty values, so that a cut content ends at
// once; no list is made longer than the bytes left could hold.
class Reader {
 public:
  explicit Reader(std::string_view bytes) noexcept : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  template <class... T>
  void operator()(T&... fields) {
    (Get(fields), ...);
  }

  [[nodiscard]] bool failed() const noexcept { return failed_; }
  [[nodiscard]] size_t left() const noexcept { return static_cast<size_t>(end_ - at_); }

 private:
  void Fail() noexcept {
    failed_ = true;
    at_ = end_;
  }

  uint8_t Byte() noexcept {
    if (at_ == end_) {
      Fail();
      return 0;
    }
    return static_cast<uint8_t>(*at_++);
  }

  uint64_t Unsigned() noexcept {
    uint64_t v = 0;
    for (unsigned shift = 0; shift < 64 && !failed_; shift += 7) {
      const uint8_t b = Byte();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail();
    return 0;
  }

  // A length: every item of a list takes at least one byte.
  size_t Count() noexcept {
    const uint64_t n = Unsigned();
    if (n <= left()) return static_cast<size_t>(n);
    Fail();
    return 0;
  }

  template <class T>
  void Get(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      v = Byte() != 0;
    } else if constexpr (std::is_enum_v<T>) {
      v = static_cast<T>(Unsigned());
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      const uint64_t u = Unsigned();
      v = static_cast<T>(static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1));
    } else if constexpr (std::is_integral_v<T>) {
      v = static_cast<T>(Unsigned());
    } else if constexpr (std::is_same_v<T, float>) {
      uint32_t bits = 0;
      for (unsigned shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(Byte()) << shift;
      std::memcpy(&v, &bits, sizeof v);  // emscripten's libc++ has no std::bit_cast
    } else {
      Fields(*this, v);
    }
  }

  void Get(std::string& s) {
    const size_t n = Count();
    s.assign(at_, n);
    at_ += n;
  }
  template <class T>
  void Get(std::vector<T>& list) {
    list.resize(Count());
    for (T& item : list) Get(item);
  }
  template <class T>
  void Get(std::optional<T>& v) {
    v.reset();
    if (Byte() != 0) Get(v.emplace());
  }
  template <class K, class V, class C>
  void Get(std::map<K, V, C>& map) {
    map.clear();
    for (size_t n = Count(); n > 0; --n) {
      K key{};
      V value{};
      (*this)(key, value);
      map.emplace(std::move(key), std::move(value));
    }
  }
  template <class T>
  void Get(std::shared_ptr<const T>& p) {
    p.reset();
    if (Byte() == 0) return;
    auto made = std::make_shared<T>();
    Get(*made);
    p = std::move(made);
  }
  void Get(AnimatorControllerRef& p) {
    p.reset();
    if (Byte() == 0) return;
    AnimatorController::Parts parts;
    Get(parts);
    p = AnimatorController::FromBuiltParts(std::move(parts));
  }
  void Get(ParticlePresetLibrary& library) {
    library = ParticlePresetLibrary{};
    for (size_t n = Count(); n > 0; --n) {
      std::string name;
      ParticlePreset preset;
      (*this)(name, preset);
      library.Set(std::move(name), preset);
    }
  }

  const char* at_;
  const char* end_;
  bool failed_ = false;
};

uint32_t LittleEndian(std::string_view bytes, size_t at) noexcept {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

// Larger than any content the game could hold: a bigger file is not one.
constexpr size_t kMaxBakedBytes = 64u << 20;

}  // namespace baked

uint32_t BakedChecksum(std::string_view bytes) noexcept {
  uint32_t crc = 0xffffffffu;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::variant<GameContent, ContentError> ReadBakedContent(std::string_view bytes, std::string_view source) {
  auto fail = [source](std::initializer_list<std::string_view> why) {
    std::string message = Message({source, ": "});
    for (std::string_view piece : why) message.append(piece);
    return ContentError{std::move(message)};
  };
  if (bytes.substr(0, 4) != std::string_view(kBakedContentMagic, 4))
    return fail({"not a baked content file (it does not begin with HSCB)"});
  if (bytes.size() < kBakedContentHeaderBytes)
    return fail({"is cut short: ", std::to_string(bytes.size()), " bytes, less than its ",
                 std::to_string(kBakedContentHeaderBytes), "-byte header"});
  if (const uint32_t version = baked::LittleEndian(bytes, 4); version != kBakedContentVersion)
    return fail({"was baked in format version ", std::to_string(version), "; this program reads version ",
                 std::to_string(kBakedContentVersion), ": bake the content again with this build's hs_content_tool"});
  const std::string_view body = bytes.substr(kBakedContentHeaderBytes);
  const uint32_t size = baked::LittleEndian(bytes, 8);
  if (body.size() != size)
    return fail({body.size() < size ? "is cut short" : "is corrupt", ": it holds ", std::to_string(body.size()),
                 " bytes of content where its header gives ", std::to_string(size)});
  if (BakedChecksum(body) != baked::LittleEndian(bytes, 12))
    return fail({"is corrupt: its checksum does not match its content"});
  GameContent content;
  baked::Reader reader(body);
  reader(content);
  if (reader.failed()) return fail({"is corrupt: its content ends inside a field"});
  if (reader.left() > 0) return fail({"is corrupt: its content goes on past its last field"});
  return content;
}

std::variant<GameContent, ContentError> ReadBakedContentFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ContentError{Message({path, ": cannot be read (missing or unreadable)"})};
  std::string bytes;
  char buf[16384];
  size_t n = 0;
  while (bytes.size() <= baked::kMaxBakedBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return ContentError{Message({path, ": cannot be read (missing or unreadable)"})};
  if (bytes.size() > baked::kMaxBakedBytes) return ContentError{Message({path, ": is larger than any baked content"})};
  return ReadBakedContent(bytes, path);
}

}  // namespace hs::game
