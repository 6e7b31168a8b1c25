// autoplay_options.h: the command line of `hoopsiege autoplay`.
//
// Parsing never exits or prints: it gives either the options or one message naming the bad
// argument, and the caller prints it and exits with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/autoplay/campaign.h"
#include "app/autoplay/policy.h"

namespace hs::autoplay {

struct AutoplayOptions {
  std::vector<Policy> policies;             // default: all three
  int runs = 20;                            // seeds firstSeed .. firstSeed + runs - 1
  uint64_t firstSeed = 1;
  int jobs = 0;                             // 0: one per core
  CampaignOptions campaign;
  std::optional<std::string> csv;           // the table as CSV
  std::optional<std::string> svg;           // the picture
  std::optional<std::string> runsJson;      // every run's attempts, one JSON object a line
  std::optional<std::string> content;       // the content folder
  std::optional<int> maxLosses;             // fail (status 1) when a level is lost more than this
  bool quiet = false;                       // no progress lines on standard error
  bool help = false;
};

struct AutoplayOptionError {
  std::string message;
};

// `args` are the arguments after "autoplay".
[[nodiscard]] std::variant<AutoplayOptions, AutoplayOptionError> ParseAutoplayOptions(
    const std::vector<std::string>& args);

[[nodiscard]] const char* AutoplayUsage() noexcept;

}  // namespace hs::autoplay
