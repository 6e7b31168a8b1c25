// sim_options.h: the command line of `hoopsiege sim`, the headless program.
//
// Parsing never exits or prints: it gives either the options or one message naming the bad
// argument, and main() prints it and exits with status 2.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hs::sim {

// The frame time's range: at most a quarter second, at least a tenth of
// a millisecond, so a run's frame count stays bounded (600 s is at most 6 million frames).
inline constexpr double kMinDt = 0.0001;
inline constexpr double kMaxDt = 0.25;

struct SimOptions {
  std::optional<std::string> saveDir;  // unset: a fresh temporary directory
  uint64_t seed = 1;
  bool seedGiven = false;              // --seed was on the command line
  double dt = 1.0 / 60;                // real seconds per frame
  bool dtGiven = false;
  std::optional<std::string> script;   // a file, or "-" for standard input
  std::optional<double> seconds;       // stop after this much real time
  std::optional<std::string> trace;    // a file, or "-" for standard output
  std::optional<std::string> dump;     // a file, or "-" for standard output
  std::optional<std::string> content;  // the content folder or a baked file; default: the program's folder
  bool help = false;
};

struct OptionError {
  std::string message;
};

// `args` are the arguments after "sim".
[[nodiscard]] std::variant<SimOptions, OptionError> ParseSimOptions(const std::vector<std::string>& args);

[[nodiscard]] const char* SimUsage() noexcept;

}  // namespace hs::sim
