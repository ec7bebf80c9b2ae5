#pragma once
// AnimationAssets: the asset-catalog loaders of animation data, so that catalogs can
// list clips and animator override controllers in our own JSON format:
//
//   { "address": "Emote/Wave/Clip", "type": "animationclip", "file": "emote/wave.clip.json" }
//   { "address": "Motion/Sword/Set", "type": "animatoroverridecontroller", "file": "motion/sword.aoc.json" }
//
//   engine::AnimationAssets::RegisterLoaders(engine::AssetRegistry::Instance());
//   auto clip = co_await assets.LoadAsync<engine::AnimationClip>("Emote/Wave/Clip", ct);
//
// A clip file:
//   {"name": "Wave", "length": 1.5, "loop": false, "frameRate": 30,
//    "events": [{"time": 0.5, "functionName": "OnEmote", "stringParameter": "",
//                "floatParameter": 0, "intParameter": 0}],
//    "curves": [{"humanBone": "LeftUpperArm", "property": "rotation", "interpolation": "linear",
//                "times": [0, 0.5], "values": [0, 0, 0, 1, 0, 0, 0.38, 0.92]}]}
// A curve names a humanoid bone (its keys relative to the bone's bind pose, played on any
// rig by bone) or an object "path" below the animated object; "property" is "rotation"
// (x, y, z, w a key, the default), "translation" or "scale" (x, y, z); "interpolation"
// "linear" (the default) or "step". Times ascend; a clip holds at most 512 curves of
// 4096 keys.
// An override controller file holds its base machine (parameters and states with their
// clips; the first state is the default unless "defaultState" says otherwise) and the
// clips it replaces, by the name of the base's clip (the controller takes the base's name):
//   {"base": {"name": "Player", "parameters": [{"name": "Speed", "type": "float", "default": 0}],
//                              "states": [{"name": "Idle", "clip": {clip}, "speed": 1}]},
//    "overrides": [{"original": "Idle", "clip": {clip}}]}
// Only "length" of a clip and "clip" of a state or override are required; a clip's name
// defaults to its file's name without extensions. Unknown keys are ignored; anything
// else malformed (a negative length, a duplicate state, an override of a clip the base
// does not play) is a FormatException. Registering again replaces the loaders with the
// same ones, so callers may register before every use. Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Assets/AssetRegistry.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AnimationAssets {
  static constexpr const char* kClipType = "animationclip";
  static constexpr const char* kOverrideControllerType = "animatoroverridecontroller";
  static void RegisterLoaders(AssetRegistry& registry);

  // The parsers behind the loaders; `fallbackName` names a clip that has no "name".
  static std::shared_ptr<AnimationClip> ParseClip(std::string_view json, std::string fallbackName);
  static std::shared_ptr<AnimatorOverrideController> ParseOverrideController(std::string_view json);
};

}  // namespace engine
