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
// Each failed check prints the scenario line and what was found instead.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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

bool Parse(const fs::path& file, Scenario& s) {
  std::ifstream in(file);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line.rfind('#', 0) == 0) continue;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      std::fprintf(stderr, "%s:%d: not a JSON object\n", file.c_str(), n);
      return false;
    }
    if (j.contains("do")) s.script += line + "\n";
    else if (j.contains("args")) for (auto& a : j["args"]) s.args.push_back(a.get<std::string>());
    else if (j.contains("save")) s.save = j["save"];
    else if (j.contains("same_trace_twice")) s.twice = true;
    else s.checks.emplace_back(n, j);
  }
  return true;
}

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

bool Has(const json& line, const json& fields) {
  for (auto& [k, v] : fields.items()) {
    auto it = line.find(k);
    if (it == line.end()) return false;
    if (v.is_object() && it->is_number() && (v.contains("min") || v.contains("max"))) {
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
  const std::string traceText = ReadText(work / "trace-a.jsonl");
  std::vector<json> trace;
  std::istringstream lines(traceText);
  for (std::string l; std::getline(lines, l);) trace.push_back(json::parse(l, nullptr, false));
  const json dump = json::parse(ReadText(work / "dump-a.json"), nullptr, false);

  int failures = 0;
  size_t cursor = 0;
  double lastG = 0;  // game time of the last expected line
  for (const auto& [lineNo, c] : s.checks) {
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
      if (!Has(dump, c["dump"])) fail("dump is " + dump.dump());
    } else {
      fail("unknown check");
    }
  }
  if (s.twice) {
    if (RunSim(exe, s, work, "b") != 0 || ReadText(work / "trace-b.jsonl") != traceText) {
      ++failures;
      std::fprintf(stderr, "%s: a second run gave a different trace\n", file.c_str());
    }
  }
  if (failures == 0) fs::remove_all(work);
  else std::fprintf(stderr, "trace and dump kept in %s\n", work.c_str());
  return failures == 0 ? 0 : 1;
}
