#include "app/autoplay/autoplay_main.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/report.h"
#include "app/autoplay/run_pool.h"

namespace hs::autoplay {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hoopsiege autoplay: %s\n", message.c_str());
  return 2;
}

bool WriteFile(const std::string& name, const std::string& text, std::string& error) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + name + "'";
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) error = "cannot write '" + name + "'";
  return error.empty();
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
  if (auto* err = std::get_if<AutoplayOptionError>(&parsed)) return Fail(err->message);
  const AutoplayOptions opts = std::get<AutoplayOptions>(parsed);
  if (opts.help) {
    std::fputs(AutoplayUsage(), stdout);
    return 0;
  }
  auto loaded = game::LoadContent(opts.content.value_or(defaultContentDir));
  if (auto* err = std::get_if<game::ContentError>(&loaded)) return Fail("bad content: " + err->message);
  auto content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  if (opts.campaign.fromSave && access(opts.campaign.fromSave->c_str(), R_OK) != 0)
    return Fail("--save-dir: cannot read '" + *opts.campaign.fromSave + "'");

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
      });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  const Report report = Summarise(runs, *content, opts.campaign.levels, opts.campaign.attemptCap);
  std::fputs(FormatTable(report).c_str(), stdout);
  double slowest = 0, sum = 0;
  for (const RunResult& r : runs) {
    slowest = std::max(slowest, r.wallSeconds);
    sum += r.wallSeconds;
  }
  std::printf("\n%zu runs in %.1f s of wall time, %d side by side (a run: %.1f s on average, %.1f s at most)\n",
              runs.size(), wall, jobs, runs.empty() ? 0.0 : sum / static_cast<double>(runs.size()), slowest);

  std::string error;
  if (opts.csv && !WriteFile(*opts.csv, FormatCsv(report), error)) return Fail(error);
  if (opts.svg && !WriteFile(*opts.svg, FormatSvg(report), error)) return Fail(error);
  if (opts.runsJson) {
    std::string lines;
    for (const RunResult& r : runs) lines += ResultToJson(r) + "\n";
    if (!WriteFile(*opts.runsJson, lines, error)) return Fail(error);
  }

  int status = 0;
  for (const RunResult& r : runs)
    if (!r.error.empty()) {
      std::fprintf(stderr, "hoopsiege autoplay: %s seed %llu: %s\n", r.policy.c_str(),
                   static_cast<unsigned long long>(r.seed), r.error.c_str());
      status = 1;
    }
  if (opts.maxLosses) {
    for (const std::string& line : TooManyLosses(runs, *opts.maxLosses)) {
      std::fprintf(stderr, "hoopsiege autoplay: %s (more than %d)\n", line.c_str(), *opts.maxLosses);
      status = 1;
    }
  }
  return status;
}

}  // namespace hs::autoplay
