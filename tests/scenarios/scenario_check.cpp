// scenario_check: runs one scenario through the headless program and checks its trace and dump.
//
//   scenario_check SIM_EXE SCENARIO_FILE
//
// A scenario file is JSON lines. Lines with "do" are the input script, handed to the program as they
// stand. The other lines say what to run and what must be seen:
//   {"args": ["--seconds", "10", "--seed", "3"]}   extra options for `hoopsiege sim`
//   {"save": {"level": 2, "Money": 40.0}}          the save to start from (ints and floats)
//   {"expect": {"ev": "label", "text": "00:01"}}   the next trace line, after the previous match,
//                                                  that has all these fields
//   {"never": {"ev": "gameState", "state": "FINISH"}}  no trace line after the previous match has them
//   {"count": 1, "of": {"ev": "analytics", "call": "level_completed"}}  exactly so many in the whole trace
//   {"dump": {"level": 1, "coins": 10}}            the final state holds these values
//   {"same_trace_twice": true}                     a second run gives the same trace, byte for byte
// A field's value may be a range, {"min": -10, "max": 11}, which any number within it matches
// (both ends included; either may be left out). An "expect" may add "after": SECONDS: the line must
// then come that many seconds of game time ("g") after the previous expected line (to 1e-4 s); the
// first line with the fields decides. A "count" may be a pattern instead of a number: the two
// patterns must match equally many lines, {"count": {"ev": "spawn"}, "of": {"ev": "idle"}}.
// Relative paths in "args" (a "--content" folder) are relative to the folder ctest runs the
// scenarios in, the build's tests/scenarios.
//
// The harness refuses to pass a scenario that tests nothing: a file with no check at all, a pattern
// naming an event or a field that the trace never writes (app/sim/trace_events.h lists them), a
// trace line that is not a JSON object, and a trace line using a name that list does not have. A
// bad scenario file exits with status 2 before the program runs; a failed check with status 1.
// Each failure prints the scenario line and what was found instead.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/trace_events.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kEventList = "app/sim/trace_events.h";

struct Scenario {
  std::vector<std::string> args;
  json save = json::object();
  std::string script;
  std::vector<std::pair<int, json>> checks;  // line number, check
  bool twice = false;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- what a scenario may ask for ------------------------------------------------------------------

bool IsRange(const json& v) { return v.is_object() && (v.contains("min") || v.contains("max")); }

// Why a range is malformed, or "" when it is sound: only numeric "min" and "max".
std::string RangeProblem(const json& v) {
  for (auto& [k, bound] : v.items()) {
    if (k != "min" && k != "max") return "a range has only \"min\" and \"max\", not \"" + k + "\"";
    if (!bound.is_number()) return "the range's \"" + k + "\" is not a number";
  }
  return "";
}

// Why a trace pattern can never be a real test, or "" when it is sound: every field it names must be
// one the trace writes, for its event when it names one, else for some event.
std::string TracePatternProblem(const json& pattern) {
  if (!pattern.is_object() || pattern.empty()) return "a trace pattern is an object with at least one field";
  const hs::sim::TraceEventFields* event = nullptr;
  if (auto ev = pattern.find("ev"); ev != pattern.end()) {
    if (!ev->is_string()) return "\"ev\" must be an event name";
    event = hs::sim::FindTraceEvent(ev->get<std::string>());
    if (!event) return "the trace never writes an event \"" + ev->get<std::string>() + "\" (see " + kEventList + ")";
  }
  for (auto& [field, value] : pattern.items()) {
    if (event && !hs::sim::IsTraceField(*event, field))
      return "the trace's \"" + std::string(event->event) + "\" lines have no field \"" + field + "\" (see " +
             kEventList + ")";
    if (!event) {
      bool somewhere = hs::sim::HasWord(hs::sim::kTraceLineFields, field);
      for (const auto& e : hs::sim::kTraceEvents) somewhere = somewhere || hs::sim::HasWord(e.fields, field);
      if (!somewhere) return "no trace line has a field \"" + field + "\" (see " + kEventList + ")";
    }
    if (IsRange(value))
      if (std::string why = RangeProblem(value); !why.empty()) return why;
  }
  return "";
}

// Why a check line is malformed, or "" when it is sound. A key the harness does not read (a typo
// such as "aftr") would silently weaken the check, so every key must be known.
std::string CheckProblem(const json& c) {
  auto onlyKeys = [&](std::initializer_list<const char*> allowed) -> std::string {
    for (auto& [k, v] : c.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || k == a;
      if (!known) return "unknown key \"" + k + "\" in this check";
    }
    return "";
  };
  if (c.contains("expect")) {
    if (std::string why = onlyKeys({"expect", "after"}); !why.empty()) return why;
    if (c.contains("after") && !c["after"].is_number()) return "\"after\" must be a number of seconds";
    return TracePatternProblem(c["expect"]);
  }
  if (c.contains("never")) {
    if (std::string why = onlyKeys({"never"}); !why.empty()) return why;
    return TracePatternProblem(c["never"]);
  }
  if (c.contains("count")) {
    if (std::string why = onlyKeys({"count", "of"}); !why.empty()) return why;
    if (!c.contains("of")) return "a count needs \"of\", the pattern to count";
    const json& n = c["count"];
    if (n.is_object()) {
      if (std::string why = TracePatternProblem(n); !why.empty()) return why;
    } else if (!n.is_number_unsigned()) {
      return "\"count\" must be a whole number or a trace pattern";
    }
    return TracePatternProblem(c["of"]);
  }
  if (c.contains("dump")) {
    if (std::string why = onlyKeys({"dump"}); !why.empty()) return why;
    if (!c["dump"].is_object() || c["dump"].empty()) return "a dump check is an object with at least one field";
    return "";
  }
  return "unknown check (expect, never, count, dump)";
}

bool Parse(const fs::path& file, Scenario& s) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
    return false;
  }
  bool ok = true;
  auto bad = [&](int n, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), n, why.c_str());
    ok = false;
  };
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line.rfind('#', 0) == 0) continue;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      bad(n, "not a JSON object");
      continue;
    }
    if (j.contains("do")) {
      s.script += line + "\n";
    } else if (j.contains("args")) {
      if (!j["args"].is_array()) bad(n, "\"args\" must be a list of strings");
      else
        for (auto& a : j["args"]) {
          if (a.is_string()) s.args.push_back(a.get<std::string>());
          else bad(n, "\"args\" must be a list of strings");
        }
    } else if (j.contains("save")) {
      if (j["save"].is_object()) s.save = j["save"];
      else bad(n, "\"save\" must be an object of keys and numbers");
    } else if (j.contains("same_trace_twice")) {
      s.twice = true;
    } else if (std::string why = CheckProblem(j); !why.empty()) {
      bad(n, why);
    } else {
      s.checks.emplace_back(n, j);
    }
  }
  if (ok && s.checks.empty() && !s.twice) {
    std::fprintf(stderr, "%s: checks nothing (add an expect, never, count, dump or same_trace_twice line)\n",
                 file.c_str());
    ok = false;
  }
  return ok;
}

// ---- running the program ----------------------------------------------------------------------------

void WriteSave(const fs::path& dir, const json& save) {
  fs::create_directories(dir);
  if (save.empty()) return;
  json file = {{"version", 1}, {"ints", json::object()}, {"floats", json::object()}};
  for (auto& [k, v] : save.items()) {
    if (v.is_number_integer()) file["ints"][k] = v;
    else file["floats"][k] = v;
  }
  std::ofstream(dir / "save.json") << file.dump();
}

int RunSim(const std::string& exe, const Scenario& s, const fs::path& work, const std::string& tag) {
  const fs::path save = work / ("save-" + tag);
  fs::remove_all(save);
  WriteSave(save, s.save);
  const fs::path script = work / "script.jsonl";
  std::ofstream(script) << s.script;
  std::vector<std::string> argv{exe, "sim", "--save-dir", save.string(), "--script", script.string(),
                                "--trace", (work / ("trace-" + tag + ".jsonl")).string(),
                                "--dump", (work / ("dump-" + tag + ".json")).string()};
  argv.insert(argv.end(), s.args.begin(), s.args.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(exe.c_str(), cargv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Why a trace line does not belong in the trace, or "" when it does: a JSON object that starts with
// the line fields and uses only the listed names.
std::string TraceLineProblem(const json& line) {
  if (line.is_discarded() || !line.is_object()) return "not a JSON object";
  for (const char* f : {"t", "g", "f"})
    if (!line.contains(f) || !line[f].is_number()) return std::string("no number \"") + f + "\"";
  if (!line.contains("ev") || !line["ev"].is_string()) return "no event name \"ev\"";
  const std::string ev = line["ev"].get<std::string>();
  const hs::sim::TraceEventFields* event = hs::sim::FindTraceEvent(ev);
  if (!event) return "event \"" + ev + "\" is not listed in " + kEventList;
  for (auto& [field, value] : line.items())
    if (!hs::sim::IsTraceField(*event, field))
      return "field \"" + field + "\" of event \"" + ev + "\" is not listed in " + kEventList;
  return "";
}

// The trace's lines; false (with each distinct problem printed once) when any line is unsound.
bool ReadTrace(const fs::path& file, const fs::path& scenario, std::vector<json>& trace) {
  if (!fs::exists(file)) {
    std::fprintf(stderr, "%s: the program wrote no trace\n", scenario.c_str());
    return false;
  }
  std::istringstream lines(ReadText(file));
  std::set<std::string> told;
  int n = 0;
  for (std::string l; std::getline(lines, l);) {
    ++n;
    trace.push_back(json::parse(l, nullptr, false));
    if (std::string why = TraceLineProblem(trace.back()); !why.empty() && told.insert(why).second)
      std::fprintf(stderr, "%s: trace line %d: %s: %s\n", scenario.c_str(), n, why.c_str(), l.substr(0, 200).c_str());
  }
  return told.empty();
}

// ---- checking -------------------------------------------------------------------------------------

bool Has(const json& line, const json& fields) {
  for (auto& [k, v] : fields.items()) {
    auto it = line.find(k);
    if (it == line.end()) return false;
    if (IsRange(v) && it->is_number()) {
      const double x = it->get<double>();
      if (v.contains("min") && x < v["min"].get<double>()) return false;
      if (v.contains("max") && x > v["max"].get<double>()) return false;
    } else if (v.is_object() && it->is_object()) {
      if (!Has(*it, v)) return false;
    } else if (v.is_number() && it->is_number()) {
      if (v.get<double>() != it->get<double>()) return false;
    } else if (*it != v) {
      return false;
    }
  }
  return true;
}

int CheckAll(const fs::path& file, const Scenario& s, const std::vector<json>& trace, const json& dump) {
  int failures = 0;
  size_t cursor = 0;
  double lastG = 0;  // game time of the last expected line
  for (const auto& check : s.checks) {
    // Plain variables, not a structured binding: the lambda below captures them, and clang 14
    // refuses to capture a binding (C++20 allows it).
    const int lineNo = check.first;
    const json& c = check.second;
    auto fail = [&](const std::string& why) {
      ++failures;
      std::fprintf(stderr, "%s:%d: %s\n  check: %s\n", file.c_str(), lineNo, why.c_str(), c.dump().c_str());
    };
    if (c.contains("expect")) {
      size_t i = cursor;
      while (i < trace.size() && !Has(trace[i], c["expect"])) ++i;
      if (i == trace.size()) {
        fail("no such trace line after line " + std::to_string(cursor) + " of the trace");
      } else {
        if (c.contains("after")) {
          const double dg = trace[i].value("g", 0.0) - lastG;
          if (std::abs(dg - c["after"].get<double>()) > 1e-4)
            fail("found " + std::to_string(dg) + " s after the previous line: " + trace[i].dump());
        }
        lastG = trace[i].value("g", 0.0);
        cursor = i + 1;
      }
    } else if (c.contains("never")) {
      for (size_t i = cursor; i < trace.size(); ++i)
        if (Has(trace[i], c["never"])) {
          fail("found at trace line " + std::to_string(i + 1) + ": " + trace[i].dump());
          break;
        }
    } else if (c.contains("count")) {
      int n = 0;
      for (const json& t : trace) n += Has(t, c["of"]) ? 1 : 0;
      int want = 0;
      if (c["count"].is_object()) {
        for (const json& t : trace) want += Has(t, c["count"]) ? 1 : 0;
      } else {
        want = c["count"].get<int>();
      }
      if (n != want) fail("found " + std::to_string(n) + " lines, not " + std::to_string(want));
    } else if (c.contains("dump")) {
      if (dump.is_discarded()) fail("the program wrote no readable dump");
      else if (!Has(dump, c["dump"])) fail("dump is " + dump.dump());
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scenario_check SIM_EXE SCENARIO_FILE\n");
    return 2;
  }
  const std::string exe = argv[1];
  const fs::path file = argv[2];
  Scenario s;
  if (!Parse(file, s)) return 2;
  const fs::path work = fs::temp_directory_path() / ("hs-scenario-" + file.stem().string() + "-" + std::to_string(getpid()));
  fs::create_directories(work);

  if (int rc = RunSim(exe, s, work, "a"); rc != 0) {
    std::fprintf(stderr, "%s: hoopsiege sim exited with status %d\n", file.c_str(), rc);
    return 1;
  }
  std::vector<json> trace;
  int failures = ReadTrace(work / "trace-a.jsonl", file, trace) ? 0 : 1;
  const json dump = json::parse(ReadText(work / "dump-a.json"), nullptr, false);
  failures += CheckAll(file, s, trace, dump);
  if (s.twice) {
    if (RunSim(exe, s, work, "b") != 0 || ReadText(work / "trace-b.jsonl") != ReadText(work / "trace-a.jsonl")) {
      ++failures;
      std::fprintf(stderr, "%s: a second run gave a different trace\n", file.c_str());
    }
  }
  if (failures == 0) fs::remove_all(work);
  else std::fprintf(stderr, "trace and dump kept in %s\n", work.c_str());
  return failures == 0 ? 0 : 1;
}
