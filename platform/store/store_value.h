// store_value.h: what the save store holds under one key, and the whole set of saved values.
//
// A key holds an int or a float, never both; the map is ordered so that the save file and any
// state dump list the keys in the same order on every run. Needs only the standard library.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace hs {

using StoreValue = std::variant<int, float>;

// std::less<> lets callers look keys up by std::string_view without building a std::string.
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

}  // namespace hs
