// The JSON field reader every loader reads through: one wording of faults, the first fault kept,
// the values that pass and the ones at the edges of their kinds.
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace hs {
namespace {

struct Fault {
  const char* name;
  const char* document;
  std::function<void(JsonReader&)> read;  // reads from the document's root
  const char* message;                    // after "f.json: "
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class JsonReaderFault : public ::testing::TestWithParam<Fault> {};

TEST_P(JsonReaderFault, NamesTheFieldAndTheRule) {
  JsonReader r("f.json", GetParam().document);
  GetParam().read(r);
  EXPECT_EQ(r.error(), std::string("f.json: ") + GetParam().message);
}

using J = JsonReader;
INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaderFault,
    ::testing::Values(
        Fault{"NotJson", "{\"a\": ", [](J&) {}, "not valid JSON (error at byte 7)"},
        Fault{"NotAnObject", "[1]", [](J&) {}, "must hold a JSON object at the top"},
        Fault{"Missing", "{}", [](J& r) { (void)r.Number(r.root(), "", "speed"); }, "speed: is missing"},
        Fault{"NotANumber", R"({"speed": "fast"})", [](J& r) { (void)r.Number(r.root(), "", "speed"); },
              "speed: must be a number"},
        Fault{"OutOfItsRange", R"({"speed": 12.5})", [](J& r) { (void)r.Number(r.root(), "", "speed", 0, 10); },
              "speed: must be a number >= 0 and <= 10 (found 12.5)"},
        // The text's own bounds (bounded_json.h) refuse it before any getter runs.
        Fault{"BeyondAFloat", R"({"speed": 1e39})", [](J& r) { (void)r.Float(r.root(), "", "speed"); },
              "speed: the number 1e39 is out of range for a float"},
        Fault{"NotWhole", R"({"count": 2.5})", [](J& r) { (void)r.Int(r.root(), "", "count"); },
              "count: must be a whole number"},
        Fault{"WholeBelowItsRange", R"({"count": -4})", [](J& r) { (void)r.Int(r.root(), "", "count", 1); },
              "count: must be a whole number >= 1 (found -4)"},
        Fault{"WholeBeyondAnInt", R"({"count": 3000000000})", [](J& r) { (void)r.Int(r.root(), "", "count"); },
              "count: must be a whole number <= 2147483647 (found 3000000000)"},
        Fault{"NotABool", R"({"loop": 1})", [](J& r) { (void)r.Bool(r.root(), "", "loop"); },
              "loop: must be true or false"},
        Fault{"NotAText", R"({"name": 7})", [](J& r) { (void)r.String(r.root(), "", "name"); },
              "name: must be a text"},
        Fault{"NotAList", R"({"list": {}})", [](J& r) { (void)r.Array(r.root(), "", "list"); },
              "list: must be a list"},
        Fault{"ShortList", R"({"list": [1]})", [](J& r) { (void)r.Array(r.root(), "", "list", 2); },
              "list: must hold at least 2 entries (found 1)"},
        Fault{"NotAChoice", R"({"mode": "fast"})",
              [](J& r) { (void)r.Choice(r.root(), "", "mode", {"slow", "quick"}); },
              R"(mode: must be one of "slow", "quick" (found "fast"))"},
        Fault{"UnknownField", R"({"a": {"spede": 1}})",
              [](J& r) { (void)r.Known(*r.Object(r.root(), "", "a"), "a", {"speed", "size"}); },
              "a.spede: unknown field (known: speed, size)"},
        Fault{"DeepPath", R"({"levels": [{}, {"range": true}]})",
              [](J& r) {
                r.Each(r.root(), "", "levels", true, [&](const JsonReader::json& e, const std::string& at) {
                  (void)r.Int(e, at, "range", 1, std::nullopt, 60);
                });
              },
              "levels[1].range: must be a whole number"},
        // Only the first fault is kept: the second read finds the first one recorded.
        Fault{"FirstFaultKept", R"({"a": "x", "b": "y"})",
              [](J& r) {
                (void)r.Number(r.root(), "", "a");
                (void)r.Number(r.root(), "", "b");
              },
              "a: must be a number"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(JsonReader, FallbacksMakeFieldsOptionalAndValuesAtTheEdgesPass) {
  JsonReader r("f.json", R"({"max": 3.4028235e38, "big": 2147483647, "seed": 4294967295, "on": false})");
  EXPECT_EQ(r.Number(r.root(), "", "absent", 0, 1, 0.5), 0.5);
  EXPECT_EQ(r.Float(r.root(), "", "max"), std::numeric_limits<float>::max());  // its shortest text reads back
  EXPECT_EQ(r.Int(r.root(), "", "big"), std::numeric_limits<int>::max());
  EXPECT_EQ(r.Int64(r.root(), "", "seed", 0, 4294967295), 4294967295);
  EXPECT_FALSE(r.Bool(r.root(), "", "on", true));
  EXPECT_EQ(r.Choice(r.root(), "", "absent", {"a", "b"}, 1), 1);
  EXPECT_EQ(r.Find(r.root(), "", "absent"), nullptr);
  EXPECT_FALSE(r.failed()) << r.error();
}

TEST(JsonReader, OverValuesParsedElsewhereTheSourcePrefixesEveryMessage) {
  const nlohmann::json embedded = nlohmann::json::parse(R"({"length": -1})");
  JsonReader r("content/characters.json: roster[1].animator");
  (void)r.Float(embedded, "states[0].clip", "length", 0.001);
  EXPECT_EQ(r.error(), "content/characters.json: roster[1].animator: states[0].clip.length: must be a number >= 0.001 (found -1)");
  // A value made in memory has not been through the text's bounds: the getter checks the float.
  JsonReader big("preset");
  (void)big.Float(nlohmann::json{{"size", 1e39}}, "", "size");
  EXPECT_EQ(big.error(), "preset: size: is out of range for a float (found 1e+39)");
}

}  // namespace
}  // namespace hs
