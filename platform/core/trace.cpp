/*
 * Builds each trace event as one JSON object in a reused buffer and hands it to the sink. Emit
 * writes the clock values first, then the event name and the fields, sending all text through
 * AppendJsonString and floating-point values through AppendJsonNumber so that every line uses the
 * same escaping and number format.
 */
#include "platform/core/trace.h"

#include <cmath>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/math/format.h"

namespace hs {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the
    // control-character test below; unsigned, it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";  // JSON has no NaN or infinity
    return;
  }
  out += FormatNumber(static_cast<float>(value));
}

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
  if (!sink_) return;
  line_.clear();
  char head[96];
  std::snprintf(head, sizeof head, "{\"t\":%.6f,\"g\":%.6f,\"f\":%lld,\"ev\":", clock_.unscaledTime(),
                clock_.time(), static_cast<long long>(clock_.frameCount()));
  line_ += head;
  AppendJsonString(line_, event);
  for (const TraceField& f : fields) {
    line_ += ',';
    AppendJsonString(line_, f.key);
    line_ += ':';
    std::visit(
        [this](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Integers skip the float conversion, which would turn 16777217 into 16777216.
          if constexpr (std::is_same_v<V, int64_t>) {
            line_ += std::to_string(v);
          } else if constexpr (std::is_same_v<V, double>) {
            AppendJsonNumber(line_, v);
          } else if constexpr (std::is_same_v<V, bool>) {
            line_ += v ? "true" : "false";
          } else {
            AppendJsonString(line_, v);
          }
        },
        f.value);
  }
  line_ += '}';
  // The view has no trailing newline and points into line_, which the next Emit overwrites.
  sink_(line_);
}

}  // namespace hs
