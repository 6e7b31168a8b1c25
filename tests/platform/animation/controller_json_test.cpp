// Controller files: a well-formed file loads with its names resolved; each fault is reported with the
// file and the path of the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "animation_fixture.h"

namespace hs::testing {
namespace {

// Loads controller descriptions from JSON text and checks either the resolved controller or the
// exact error string. A good file is read back through its parameters, states and transitions,
// where names of states have become indices. The faulty ones run through one parameterized test
// that compares the whole message, so changing a word of an error, or the order in which faults
// are found, breaks a case here. A last test hands over an already parsed value, as a file that
// embeds a controller would, and checks the prefix it supplies.
TEST(ControllerJson, LoadsTheEnemyController) {
  AnimatorControllerResult r = LoadAnimatorController(kEnemyController, "controllers/enemy.json");
  ASSERT_TRUE(r.ok()) << r.error;
  const AnimatorController& c = *r.controller;
  EXPECT_EQ(c.name(), "controllers/enemy.json");
  // The sizes are asserted, not just expected, because the lines after them index into the lists;
  // a short list ends the test here instead of reading past its end.
  ASSERT_EQ(c.parameters().size(), 5u);
  EXPECT_EQ(c.parameters()[1].type, ParameterType::Bool);
  EXPECT_EQ(c.defaultState(), c.FindState("Walk"));
  // FindState gives a signed index into states(), hence the cast before it is used as a subscript.
  const AnimatorState& attack = c.states()[static_cast<size_t>(c.FindState("Attack"))];
  EXPECT_EQ(attack.clipName, "Attack");
  ASSERT_EQ(attack.events.size(), 2u);
  EXPECT_EQ(attack.events[0].function, "Windup");  // sorted by time
  ASSERT_EQ(attack.transitions.size(), 1u);
  EXPECT_TRUE(attack.transitions[0].hasExitTime);
  EXPECT_EQ(attack.transitions[0].conditions[0].mode, ConditionMode::IfNot);
  ASSERT_EQ(c.anyStateTransitions().size(), 3u);
  // The target is compared as an index, the same form FindState returns, so the check holds even
  // if the states in the file are reordered.
  EXPECT_EQ(c.anyStateTransitions()[2].to, c.FindState("Hit"));
  EXPECT_TRUE(c.anyStateTransitions()[2].canTransitionToSelf);
}

// One faulty file. `name` becomes the test's suffix, so it may hold only letters and digits and
// must be unique in the table; `error` leaves out the file name, which the test puts in front.
struct BadFile {
  const char* name;
  const char* json;
  const char* error;
};

// Makes a failing case show its short name; without it GoogleTest would print the struct's raw
// bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class ControllerJsonError : public ::testing::TestWithParam<BadFile> {};

TEST_P(ControllerJsonError, NamesTheFileAndTheField) {
  AnimatorControllerResult r = LoadAnimatorController(GetParam().json, "controllers/enemy.json");
  EXPECT_FALSE(r.ok());
  // Equality with the full text means that one fault is reported per load, the first one found,
  // even where the file holds several.
  EXPECT_EQ(r.error, std::string("controllers/enemy.json: ") + GetParam().error);
}

// Three states for the reference faults: Walk, Attack, Hit.
#define THREE_STATES(hitTransitions)                                                       \
  R"({"parameters": [{"name": "Shoot", "type": "bool"}, {"name": "WalkType", "type": "int"}],)" \
  R"("states": [{"name": "Walk", "clip": {"length": 1}}, {"name": "Attack", "clip": {"length": 1}},)" \
  R"({"name": "Hit", "clip": {"length": 1}, "transitions": [)" hitTransitions R"(]}]})"

// Some cases also fix which fault comes first: UnknownParameterType has an empty state list too,
// yet the parameter is reported, and UnknownField lacks its length, yet the misspelt key is.
// NotJson counts bytes from 1: its text is 12 bytes long, so the parser fails at byte 13, just
// past the end. Cases built with THREE_STATES put their transitions into Hit, the third state,
// which is why their paths begin with states[2]. Each passes one raw string, so the commas inside
// it do not split the macro's argument.
INSTANTIATE_TEST_SUITE_P(
    Faults, ControllerJsonError,
    ::testing::Values(
        BadFile{"NotJson", "{\"states\": [", "not valid JSON (error at byte 13)"},
        BadFile{"NotAnObject", "[]", "must hold a JSON object at the top"},
        BadFile{"NoStates", "{}", "states: is missing"},
        BadFile{"EmptyStates", R"({"states": []})", "states: a controller needs at least one state"},
        BadFile{"UnknownField", R"({"states": [{"name": "A", "clip": {"lenght": 1}}]})",
                "states[0].clip.lenght: unknown field (known: name, length, loop, events)"},
        BadFile{"NoLength", R"({"states": [{"name": "A", "clip": {}}]})", "states[0].clip.length: is missing"},
        BadFile{"ZeroLength", R"({"states": [{"name": "A", "clip": {"length": 0}}]})",
                "states[0].clip.length: must be a number > 0"},
        BadFile{"LoopNotBool", R"({"states": [{"name": "A", "clip": {"length": 1, "loop": 1}}]})",
                "states[0].clip.loop: must be true or false"},
        BadFile{"EventPastTheEnd",
                R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 1.5, "function": "Hit"}]}}]})",
                "states[0].clip.events[0].time: 1.5 is outside the clip (0 to 1 s)"},
        BadFile{"EventWithoutFunction",
                R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0.5}]}}]})",
                "states[0].clip.events[0].function: is missing"},
        BadFile{"DuplicateState", R"({"states": [{"name": "A", "clip": {"length": 1}}, {"name": "A", "clip": {"length": 1}}]})",
                "states[1].name: 'A' is already states[0]"},
        BadFile{"NegativeSpeed", R"({"states": [{"name": "A", "clip": {"length": 1}, "speed": -1}]})",
                "states[0].speed: must be a number >= 0"},
        BadFile{"UnknownDefaultState", R"({"defaultState": "Start", "states": [{"name": "A", "clip": {"length": 1}}]})",
                "defaultState: no state named 'Start'"},
        BadFile{"UnknownParameterType", R"({"parameters": [{"name": "Speed", "type": "float"}], "states": []})",
                R"(parameters[0].type: must be one of "int", "bool", "trigger" (found "float"))"},
        BadFile{"TriggerWithDefault", R"({"parameters": [{"name": "Hit", "type": "trigger", "default": true}], "states": []})",
                "parameters[0].default: a trigger starts unset and has no default"},
        BadFile{"DuplicateParameter",
                R"({"parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Hit", "type": "bool"}], "states": [{"name": "A", "clip": {"length": 1}}]})",
                "parameters[1].name: 'Hit' is already parameters[0]"},
        BadFile{"UnknownTarget", THREE_STATES(R"({"to": "Attak", "conditions": [{"parameter": "Shoot"}]})"),
                "states[2].transitions[0].to: no state named 'Attak'"},
        BadFile{"UnknownParameter", THREE_STATES(R"({"to": "Walk", "conditions": [{"parameter": "Shot"}]})"),
                "states[2].transitions[0].conditions[0].parameter: no parameter named 'Shot'"},
        BadFile{"ComparisonOnABool",
                THREE_STATES(R"({"to": "Walk", "conditions": [{"parameter": "Shoot", "mode": "greater", "value": 0}]})"),
                "states[2].transitions[0].conditions[0].mode: 'greater' does not apply to 'Shoot', a bool"},
        BadFile{"TruthOfAnInt", THREE_STATES(R"({"to": "Walk", "conditions": [{"parameter": "WalkType"}]})"),
                "states[2].transitions[0].conditions[0].mode: 'if' does not apply to 'WalkType', an int"},
        BadFile{"ComparisonWithoutValue",
                THREE_STATES(R"({"to": "Walk", "conditions": [{"parameter": "WalkType", "mode": "equals"}]})"),
                "states[2].transitions[0].conditions[0].value: is missing: 'equals' compares with it"},
        BadFile{"UnknownMode", THREE_STATES(R"({"to": "Walk", "conditions": [{"parameter": "Shoot", "mode": "is"}]})"),
                R"(states[2].transitions[0].conditions[0].mode: must be one of "if", "ifNot", "equals", )"
                R"("notEquals", "greater", "less" (found "is"))"},
        BadFile{"NeitherConditionNorExitTime", THREE_STATES(R"({"to": "Walk"}, {"to": "Attack", "duration": 0.1})"),
                "states[2].transitions[0].conditions: a transition needs a condition or an exit time"},
        BadFile{"NegativeDuration", THREE_STATES(R"({"to": "Walk", "exitTime": 1, "duration": -0.1})"),
                "states[2].transitions[0].duration: must be a number >= 0"},
        BadFile{"SelfFlagOnAStateTransition",
                THREE_STATES(R"({"to": "Walk", "exitTime": 1, "canTransitionToSelf": true})"),
                "states[2].transitions[0].canTransitionToSelf: only transitions from any state take it"},
        BadFile{"AnyStateWithExitTime",
                R"({"states": [{"name": "A", "clip": {"length": 1}}], "anyStateTransitions": [{"to": "A", "exitTime": 1}]})",
                "anyStateTransitions[0].exitTime: a transition from any state has no exit time"}),
    [](const auto& c) { return std::string(c.param.name); });

#undef THREE_STATES

// The prefix already contains a path of its own, roster[1].animator, and is used unchanged: the
// loader adds a colon and continues with the path inside the embedded value. The length of -1
// draws the same message as the 0 in the table above.
TEST(ControllerJson, EmbeddedControllerErrorsCarryTheCallersPrefix) {
  // The last two arguments pass no callback and turn exceptions off, so malformed text would give
  // a discarded value instead of a throw.
  const nlohmann::json value = nlohmann::json::parse(R"({"states": [{"name": "A", "clip": {"length": -1}}]})", nullptr, false);
  AnimatorControllerResult r = ParseAnimatorController(value, "characters.json: roster[1].animator");
  EXPECT_EQ(r.error, "characters.json: roster[1].animator: states[0].clip.length: must be a number > 0");
}

}  // namespace
}  // namespace hs::testing
