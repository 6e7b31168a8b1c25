// trace_events.h: the trace's vocabulary, every event `hoopsiege sim` writes and the fields it may
// carry.
//
// This is the one list. scenario_check rejects a check that names an event or a field missing here
// (a `never` or a `count` of something the program never writes would pass without testing
// anything), and fails a scenario whose trace holds a line that uses a name missing here; the
// sim_cli tests hold docs/headless.md's trace table to the same events and fields.
//
// A new event, or a new field of an event: one row (or one word) below, and the same in the
// "Trace" table of docs/headless.md. Fields are listed in the order the event writes them; a field
// that only some lines of an event carry (`id` of a blow's `wallHit`) is listed all the same.
//
// Header only, with nothing but <string_view>, so the test tools can share it with the program.
#pragma once

#include <string_view>

namespace hs::sim {

struct TraceEventFields {
  std::string_view event;
  std::string_view fields;  // space-separated field names
};

// Every line starts with these, before the event's own fields.
inline constexpr std::string_view kTraceLineFields = "t g f ev";

inline constexpr TraceEventFields kTraceEvents[] = {
    {"scene", "index name"},
    {"gameState", "state"},
    {"analytics", "call fields"},
    {"label", "name text"},
    {"show", "name"},
    {"hide", "name"},
    {"timeScale", "value"},
    {"store", "key int float"},
    {"storeDelete", "key"},
    {"wallHealth", "value"},
    {"sound", "id clip pitch volume"},
    {"popup", "style value"},
    {"wave", "index count"},
    {"spawn", "kind template id x z health wave"},
    {"damage", "id amount health"},
    {"death", "kind id"},
    {"stop", "id reason z gap"},
    {"throw", "id"},
    {"wallHit", "source id taken change health"},
    {"idle", "id"},
    {"barrel", "x"},
    {"blast", "x y z radius shapes"},
    {"burn", "id"},
    {"developerBall", "id damage time bomb fire ricochet"},
    {"touch", "name"},
    {"barrelBlast", "x z"},
    {"experience", "value need fraction"},
    {"barStart", "bar place period"},
    {"shotReady", "bar ms"},
    {"shot", "character kind balls inHand"},
    {"ballThrown", "ball kind speed damage enemy flight ricochet"},
    {"ballRicochet", "ball kind speed damage enemy flight ricochet"},
    {"ballArrives", "ball enemy"},
    {"cardsOffered", "card0 card1 card2 pool"},
    {"cardPicked", "name button pool"},
    {"input", "do x y key button kind damage bomb fire ricochet"},
    {"inputMissed", "do button kind"},
    {"attempt", "level tries"},
    {"record", "level wall time attempts stars first newWall newTime newAttempts"},
    {"stats", "levelsWon playSeconds enemiesDefeated coinsEarned barrelsBlown"},
    {"recordsView", "page pages levels"},
};

// Whether `word` is one of the space-separated words of `words`.
[[nodiscard]] constexpr bool HasWord(std::string_view words, std::string_view word) noexcept {
  while (!words.empty()) {
    const size_t end = words.find(' ');
    if (words.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
  return false;
}

// The row of `event`, or nullptr when the trace never writes it.
[[nodiscard]] constexpr const TraceEventFields* FindTraceEvent(std::string_view event) noexcept {
  for (const TraceEventFields& e : kTraceEvents)
    if (e.event == event) return &e;
  return nullptr;
}

// Whether a line of `event` may carry `field` (the leading t, g, f and ev included).
[[nodiscard]] constexpr bool IsTraceField(const TraceEventFields& event, std::string_view field) noexcept {
  return HasWord(kTraceLineFields, field) || HasWord(event.fields, field);
}

}  // namespace hs::sim
