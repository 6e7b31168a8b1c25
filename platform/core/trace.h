// trace.h: the engine's event trace, one JSON object per line.
//
// The headless program writes it for tests and replays; other front ends leave it off, and then
// Emit costs one branch. Each line carries the real time, the scaled game time and the frame, then
// the event name and its fields in the order given, e.g.
//   {"t":1.016667,"g":1.016667,"f":61,"ev":"label","name":"HUD/Timer","text":"00:01"}
// Numbers are printed with a fixed format, so the same run gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace hs {

class Clock;

struct TraceField {
  using Value = std::variant<int64_t, double, bool, std::string_view>;
  std::string_view key;
  Value value;

  TraceField(std::string_view k, int v) : key(k), value(static_cast<int64_t>(v)) {}
  TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, uint32_t v) : key(k), value(static_cast<int64_t>(v)) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
};

class Trace {
 public:
  using Sink = std::function<void(std::string_view line)>;

  explicit Trace(const Clock& clock) : clock_(clock) {}
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  [[nodiscard]] bool enabled() const noexcept { return static_cast<bool>(sink_); }
  void Emit(std::string_view event, std::initializer_list<TraceField> fields);

 private:
  const Clock& clock_;
  Sink sink_;
  std::string line_;
};

// Appends `text` to `out` as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);
// Appends a number in the trace's fixed format (shortest text that reads back as the same float).
void AppendJsonNumber(std::string& out, double value);

}  // namespace hs
