#include "app/common/cli_args.h"

#include <algorithm>
#include <optional>

namespace hs::frontend {

namespace {

std::optional<OptionSpec> Find(std::span<const OptionSpec> table, std::string_view name) {
  if (name == "-h") name = "--help";
  const auto it = std::find_if(table.begin(), table.end(), [name](const OptionSpec& s) { return s.name == name; });
  if (it == table.end()) return std::nullopt;
  return *it;
}

}  // namespace

std::variant<ReadArgs, ArgError> ReadCommandLine(const std::vector<std::string>& args,
                                                 std::span<const OptionSpec> table) {
  ReadArgs out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      out.operands.insert(out.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (word.size() < 2 || word[0] != '-') {
      out.operands.push_back(word);
      continue;
    }
    const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string_view name = std::string_view(word).substr(0, equals);
    const std::optional<OptionSpec> spec = Find(table, name);
    if (!spec) return ArgError{"unknown option '" + std::string(name) + "' (try --help)"};
    ReadOption option{spec->name, {}};
    if (equals != std::string::npos) {
      if (!spec->takesValue)
        return ArgError{"option " + std::string(spec->name) + " takes no value (given '" + word + "')"};
      option.value = word.substr(equals + 1);
    } else if (spec->takesValue) {
      if (i + 1 >= args.size()) return ArgError{"option " + std::string(spec->name) + " needs a value"};
      option.value = args[++i];
    }
    out.options.push_back(std::move(option));
  }
  return out;
}

}  // namespace hs::frontend
