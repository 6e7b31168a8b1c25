#include "app/autoplay/autoplay_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/report.h"
#include "app/autoplay/run_pool.h"
#include "app/common/cli_output.h"
#include "app/common/exit_status.h"
#include "app/common/save_dir_check.h"
#include "app/common/stop_signal.h"

namespace hs::autoplay {

namespace {

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "hoopsiege autoplay: %s\n", message.c_str());
  return status;
}

// Where the table goes: standard output, unless one of the outputs was sent there.
std::FILE* TableStream(const AutoplayOptions& o) {
  for (const std::optional<std::string>* output : {&o.csv, &o.svg, &o.runsJson, &o.campaign.trace})
    if (*output == "-") return stderr;
  return stdout;
}

// Writes the outputs asked for; gives the first problem, or "".
std::string WriteOutputs(const AutoplayOptions& opts, const Report& report, const std::vector<RunResult>& runs) {
  std::string problem;
  if (opts.csv) problem = frontend::WriteOutput("the CSV table", *opts.csv, FormatCsv(report));
  if (problem.empty() && opts.svg) problem = frontend::WriteOutput("the picture", *opts.svg, FormatSvg(report));
  if (problem.empty() && opts.runsJson) {
    std::string lines;
    for (const RunResult& r : runs) lines += ResultToJson(r) + "\n";
    problem = frontend::WriteOutput("the runs", *opts.runsJson, lines);
  }
  return problem;
}

// The levels some run lost more than `limit` times, as "casual seed 3: level 4 lost 3 times".
std::vector<std::string> TooManyLosses(const std::vector<RunResult>& runs, int limit) {
  std::vector<std::string> out;
  for (const RunResult& r : runs) {
    std::vector<int> losses;
    for (const Attempt& a : r.attempts) {
      if (a.outcome == Outcome::Won) continue;
      if (static_cast<int>(losses.size()) <= a.level) losses.resize(static_cast<size_t>(a.level) + 1, 0);
      ++losses[static_cast<size_t>(a.level)];
    }
    for (size_t level = 0; level < losses.size(); ++level)
      if (losses[level] > limit)
        out.push_back(r.policy + " seed " + std::to_string(r.seed) + ": level " + std::to_string(level + 1) +
                      " lost (or stuck) " + std::to_string(losses[level]) + " times");
  }
  return out;
}

}  // namespace

int RunAutoplay(const std::vector<std::string>& args, const std::string& defaultContentDir) {
  auto parsed = ParseAutoplayOptions(args);
  if (auto* err = std::get_if<AutoplayOptionError>(&parsed)) return Fail(err->message, frontend::kExitBadInput);
  const AutoplayOptions opts = std::get<AutoplayOptions>(parsed);
  if (opts.help) {
    std::fputs(AutoplayUsage(), stdout);  // checked with the rest of standard output at the end
    return frontend::kExitDone;
  }
  auto loaded = game::LoadContent(opts.content.value_or(defaultContentDir));
  if (auto* err = std::get_if<game::ContentError>(&loaded))
    return Fail("bad content: " + err->message, frontend::kExitBadInput);
  auto content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  if (opts.campaign.fromSave) {
    const std::string why = frontend::CheckSaveDir(*opts.campaign.fromSave, frontend::SaveDirUse::ReadOnly);
    if (!why.empty()) return Fail(why, frontend::kExitBadInput);
  }

  std::vector<RunTask> tasks;
  for (const Policy& p : opts.policies)
    for (int i = 0; i < opts.runs; ++i) tasks.push_back({p, opts.firstSeed + static_cast<uint64_t>(i)});
  const int jobs = opts.jobs > 0 ? opts.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  const auto began = std::chrono::steady_clock::now();
  size_t done = 0;
  const std::vector<RunResult> runs = PlayAll(
      tasks, jobs, [&](const RunTask& t) { return PlayCampaign(content, opts.campaign, t.policy, t.seed); },
      [&](const RunResult& r) {
        ++done;
        if (!opts.quiet)
          std::fprintf(stderr, "[%zu/%zu] %s seed %llu: %d levels, %zu attempts, %.1f s%s%s\n", done, tasks.size(),
                       r.policy.c_str(), static_cast<unsigned long long>(r.seed), r.levelsPlayed, r.attempts.size(),
                       r.wallSeconds, r.error.empty() ? "" : ", ", r.error.c_str());
      },
      frontend::StopRequested);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (frontend::StopRequested()) {
    // Half a campaign's table would read as a finished one.
    const auto finished = std::count_if(runs.begin(), runs.end(), [](const RunResult& r) { return r.error.empty(); });
    std::fprintf(stderr, "hoopsiege autoplay: %zu of %zu runs had finished when the stop came; no table\n",
                 static_cast<size_t>(finished), tasks.size());
    return frontend::kExitFailed;
  }

  const Report report = Summarise(runs, *content, opts.campaign.levels, opts.campaign.attemptCap);
  std::FILE* table = TableStream(opts);
  std::fputs(FormatTable(report).c_str(), table);
  double slowest = 0, sum = 0;
  for (const RunResult& r : runs) {
    slowest = std::max(slowest, r.wallSeconds);
    sum += r.wallSeconds;
  }
  std::fprintf(table, "\n%zu runs in %.1f s of wall time, %d side by side (a run: %.1f s on average, %.1f s at most)\n",
              runs.size(), wall, jobs, runs.empty() ? 0.0 : sum / static_cast<double>(runs.size()), slowest);

  if (std::string problem = WriteOutputs(opts, report, runs); !problem.empty())
    return Fail(problem, frontend::kExitFailed);

  int status = frontend::kExitDone;
  for (const RunResult& r : runs)
    if (!r.error.empty()) {
      std::fprintf(stderr, "hoopsiege autoplay: %s seed %llu: %s\n", r.policy.c_str(),
                   static_cast<unsigned long long>(r.seed), r.error.c_str());
      status = frontend::kExitFailed;
    }
  if (opts.maxLosses) {
    for (const std::string& line : TooManyLosses(runs, *opts.maxLosses)) {
      std::fprintf(stderr, "hoopsiege autoplay: %s (more than %d)\n", line.c_str(), *opts.maxLosses);
      status = frontend::kExitFailed;
    }
  }
  return status;
}

}  // namespace hs::autoplay
