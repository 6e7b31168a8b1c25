// cli_args.h: the words of a command line read as options, the same way by every program.
//
// Each program gives the table of its options; ReadArgs walks the words once against it:
//   --name value, --name=value   a valued option; the next word is its value whatever it is, so
//                                `--trace -` and `--seed --` give "-" and "--" (to be judged by the
//                                option); `--name=` gives an empty value
//   --flag                       an option without a value; `--flag=x` is refused
//   -h                           --help, which every program has
//   --                           ends the options: every later word is an operand
//   any other word               an operand, "-" alone included
// Options may come in any order and again (the parser decides what a repeat means; the programs
// let the last one win). A word such as "-x" or "--nosuch" is refused, with one message naming it.
// Reading never prints or exits.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hs::frontend {

struct OptionSpec {
  std::string_view name;  // with its dashes: "--seed"
  bool takesValue = false;
};

struct ReadOption {
  std::string_view name;  // the table's own name ("--help" for "-h")
  std::string value;      // empty for an option without a value
};

struct ReadArgs {
  std::vector<ReadOption> options;    // in command-line order
  std::vector<std::string> operands;  // the words that are not options
};

struct ArgError {
  std::string message;
};

[[nodiscard]] std::variant<ReadArgs, ArgError> ReadCommandLine(const std::vector<std::string>& args,
                                                               std::span<const OptionSpec> table);

}  // namespace hs::frontend
