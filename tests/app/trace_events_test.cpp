// The list of trace events (app/sim/trace_events.h) and the trace table of docs/headless.md name the
// same events with the same fields, and the list is well formed: one row per event, no field twice.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/sim/trace_events.h"

namespace hs::sim {
namespace {

using EventFields = std::map<std::string, std::vector<std::string>>;

// The words in backquotes of one table cell: "`show` / `hide`" gives show and hide.
std::vector<std::string> QuotedWords(const std::string& cell) {
  std::vector<std::string> words;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    words.push_back(cell.substr(open + 1, close - open - 1));
    open = close;
  }
  return words;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  size_t start = row.find('|') + 1;
  for (size_t bar = row.find('|', start); bar != std::string::npos; bar = row.find('|', start)) {
    cells.push_back(row.substr(start, bar - start));
    start = bar + 1;
  }
  return cells;
}

// The rows of the table under "## Trace": each event of the first column with the fields of the second.
EventFields DocumentedEvents() {
  std::ifstream in(std::string(HS_DOCS_DIR) + "/headless.md");
  EventFields out;
  bool inTrace = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inTrace = line == "## Trace";
    if (!inTrace || line.rfind("| `", 0) != 0) continue;
    const std::vector<std::string> cells = Cells(line);
    const std::vector<std::string> events = cells.size() >= 2 ? QuotedWords(cells[0]) : std::vector<std::string>{};
    if (events == std::vector<std::string>{"ev"}) continue;  // the header: | `ev` | fields | when |
    for (const std::string& event : events) out[event] = QuotedWords(cells[1]);
  }
  return out;
}

EventFields ListedEvents() {
  EventFields out;
  for (const TraceEventFields& e : kTraceEvents) {
    std::vector<std::string>& fields = out[std::string(e.event)];
    std::string_view rest = e.fields;
    while (!rest.empty()) {
      const size_t space = rest.find(' ');
      fields.emplace_back(rest.substr(0, space));
      rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    }
  }
  return out;
}

TEST(TraceEvents, TheDocsTableListsTheSameEventsAndFields) {
  const EventFields docs = DocumentedEvents();
  const EventFields listed = ListedEvents();
  ASSERT_FALSE(docs.empty()) << "no trace table found in docs/headless.md";
  for (const auto& [event, fields] : listed) {
    auto it = docs.find(event);
    if (it == docs.end()) {
      ADD_FAILURE() << "docs/headless.md has no row for the event `" << event << "`";
      continue;
    }
    EXPECT_EQ(it->second, fields) << "the fields of `" << event << "` differ";
  }
  for (const auto& [event, fields] : docs)
    EXPECT_TRUE(listed.count(event)) << "docs/headless.md lists `" << event << "`, app/sim/trace_events.h does not";
}

TEST(TraceEvents, EachEventIsListedOnceWithDistinctFields) {
  std::set<std::string_view> events;
  for (const TraceEventFields& e : kTraceEvents) {
    EXPECT_TRUE(events.insert(e.event).second) << "`" << e.event << "` is listed twice";
    EXPECT_EQ(FindTraceEvent(e.event), &e);
  }
  for (const auto& [event, fields] : ListedEvents()) {
    std::set<std::string> seen;
    for (const std::string& f : fields) {
      EXPECT_FALSE(f.empty()) << "`" << event << "` has an empty field name (two spaces?)";
      EXPECT_TRUE(seen.insert(f).second) << "`" << event << "` lists `" << f << "` twice";
      EXPECT_FALSE(HasWord(kTraceLineFields, f)) << "`" << event << "` lists the line field `" << f << "`";
    }
  }
}

TEST(TraceEvents, FieldLookUpKnowsTheLineFieldsAndNoOthers) {
  const TraceEventFields* spawn = FindTraceEvent("spawn");
  ASSERT_NE(spawn, nullptr);
  for (const char* f : {"t", "g", "f", "ev", "kind", "wave"}) EXPECT_TRUE(IsTraceField(*spawn, f)) << f;
  for (const char* f : {"", "wav", "waves", "enemy", "kind wave"}) EXPECT_FALSE(IsTraceField(*spawn, f)) << f;
  EXPECT_EQ(FindTraceEvent("spawned"), nullptr);
  EXPECT_EQ(FindTraceEvent(""), nullptr);
}

}  // namespace
}  // namespace hs::sim
