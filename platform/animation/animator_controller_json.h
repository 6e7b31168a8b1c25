// animator_controller_json.h: reading animation state machines from content files.
//
// The file is one JSON object. Fields in [brackets] are optional, with the default given:
//
//   {
//     ["parameters": [                       every parameter the states and the game use
//       {"name": "WalkType", "type": "int", ["default": 0]},
//       {"name": "Shoot", "type": "bool", ["default": false]},
//       {"name": "Hit", "type": "trigger"}   triggers start unset and take no default
//     ],]
//     ["defaultState": "Walk",]              the first state when left out
//     "states": [                            at least one; names unique
//       {"name": "Attack",
//        "clip": {["name": "attack_loop",]   the renderer's clip; the state's name when left out
//                 "length": 1.2,             seconds, > 0
//                 ["loop": false,]
//                 ["events": [{"time": 0.45, "function": "Hit"}]]},   time in seconds, 0..length
//        ["speed": 1,]                       >= 0
//        ["transitions": [
//          {"to": "Walk",
//           ["conditions": [{"parameter": "Shoot", ["mode": "if",] ["value": 0]}],]
//           ["exitTime": 1,]                 wait for this fraction of the clip (and, when it loops,
//                                            the same point of each later loop); no wait when absent
//           ["duration": 0]}                 cross-fade seconds
//        ]]}
//     ],
//     ["anyStateTransitions": [              tried before the current state's own, from every state
//       {"to": "Die", "conditions": [{"parameter": "Die"}], ["duration": 0,]
//        ["canTransitionToSelf": false]}     true lets it restart the state already playing
//     ]]
//   }
//
// Condition modes: "if" and "ifNot" test a bool ("if" alone tests a trigger and is the default mode);
// "equals", "notEquals", "greater" and "less" compare an int with "value" (required for them). A
// transition needs at least one condition or an exit time; one from any state needs a condition and
// takes no exit time. Unknown fields are errors, so a misspelt field does not pass silently.
//
// Errors name the source and the field: "controllers/enemy.json: states[2].transitions[0].to: no
// state named 'Attak'". The controller's name is its source, for the messages of a running game.
//
// Needs: nlohmann-json (parsed without exceptions).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/animation/animator_controller.h"

namespace hs {

// Parses `text` as a controller file; `source` names it in errors (a path such as
// "controllers/enemy.json").
[[nodiscard]] AnimatorControllerResult LoadAnimatorController(std::string_view text, std::string_view source);

// The same from an already parsed value, for content files that embed a controller; `source` is
// the prefix of error paths ("characters.json: roster[1].animator").
[[nodiscard]] AnimatorControllerResult ParseAnimatorController(const nlohmann::json& value, std::string_view source);

}  // namespace hs
