#include "game/content/content_bake.h"

#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/content/baked_content.h"
#include "game/content/baked_layout.h"

namespace hs::game {

namespace baked {

// Appends each field in the encoding baked_content.h describes.
class Writer {
 public:
  template <class... T>
  void operator()(const T&... fields) {
    (Put(fields), ...);
  }

  [[nodiscard]] std::string& bytes() noexcept { return bytes_; }

 private:
  void Unsigned(uint64_t v) {
    do {
      const auto low = static_cast<uint8_t>(v & 0x7f);
      v >>= 7;
      bytes_.push_back(static_cast<char>(v ? low | 0x80 : low));
    } while (v);
  }

  template <class T>
  void Put(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      bytes_.push_back(v ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
      Unsigned(static_cast<uint64_t>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      const auto wide = static_cast<int64_t>(v);
      Unsigned((static_cast<uint64_t>(wide) << 1) ^ static_cast<uint64_t>(wide >> 63));
    } else if constexpr (std::is_integral_v<T>) {
      Unsigned(v);
    } else if constexpr (std::is_same_v<T, float>) {
      const auto bits = std::bit_cast<uint32_t>(v);
      for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((bits >> shift) & 0xff));
    } else {
      Fields(*this, v);
    }
  }

  void Put(const std::string& s) {
    Unsigned(s.size());
    bytes_.append(s);
  }
  template <class T>
  void Put(const std::vector<T>& list) {
    Unsigned(list.size());
    for (const T& item : list) Put(item);
  }
  template <class T>
  void Put(const std::optional<T>& v) {
    Put(v.has_value());
    if (v) Put(*v);
  }
  template <class K, class V, class C>
  void Put(const std::map<K, V, C>& map) {
    Unsigned(map.size());
    for (const auto& [key, value] : map) (*this)(key, value);
  }
  template <class T>
  void Put(const std::shared_ptr<const T>& p) {
    Put(p != nullptr);
    if (p) Put(*p);
  }
  void Put(const AnimatorController& c) {
    Put(AnimatorController::Parts{c.name(), c.parameters(), c.states(), c.anyStateTransitions(), c.defaultState()});
  }
  void Put(const ParticlePresetLibrary& library) {
    const std::vector<std::string> names = library.Names();
    Unsigned(names.size());
    for (const std::string& name : names) (*this)(name, *library.Find(name));
  }

  std::string bytes_;
};

void PutLittleEndian(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace baked

std::string BakeContent(const GameContent& content) {
  baked::Writer writer;
  std::string& out = writer.bytes();
  out.assign(kBakedContentHeaderBytes, '\0');
  writer(content);
  const std::string_view body = std::string_view(out).substr(kBakedContentHeaderBytes);
  const auto size = static_cast<uint32_t>(body.size());
  const uint32_t checksum = BakedChecksum(body);
  for (size_t i = 0; i < 4; ++i) out[i] = kBakedContentMagic[i];
  baked::PutLittleEndian(out, 4, kBakedContentVersion);
  baked::PutLittleEndian(out, 8, size);
  baked::PutLittleEndian(out, 12, checksum);
  return std::move(out);
}

}  // namespace hs::game
