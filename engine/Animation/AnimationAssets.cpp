/*
 * Turns JSON text into clips and override controllers and hooks those parsers up to the asset
 * registry. Small typed readers at the top fetch one member each: an absent or null optional
 * member gives a fallback or an empty result, while one of the wrong type or range ends the parse
 * through Bad. CurveFrom, ClipFrom and ParseOverrideController are built from them, from the
 * inside out. Nothing is returned half built, as a malformed text leaves as a FormatException
 * before the caller gets a pointer.
 */
#include "engine/Animation/AnimationAssets.h"

#include "engine/Animation/HumanoidBone.h"
#include "engine/Core/Exception.h"
#include "engine/Data/JsonErrors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

Json ParseRoot(std::string_view text, const char* what) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // Never the library's own text: it quotes the input.
    throw FormatException(std::string(what) + ": not a JSON text " + DescribeJsonParseError(e));
  }
  if (!root.is_object()) throw FormatException(std::string(what) + ": not a JSON object");
  return root;
}

// Being noreturn, it lets callers use a pointer after a failed check, and lets ParameterTypeOf end
// without a return value.
[[noreturn]] void Bad(const std::string& what) { throw FormatException("animation asset: " + what); }

// The member `key` of `object`, or null when absent or null.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  // The pointer reaches into the parsed tree, so it is good only while the root object lives.
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string TextOf(const Json& object, const char* key, std::string fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_string()) Bad(std::string("\"") + key + "\" is not a text");
  return value->get<std::string>();
}

float NumberOf(const Json& object, const char* key, float fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_number()) Bad(std::string("\"") + key + "\" is not a number");
  const double number = value->get<double>();
  // Tested as a double, before narrowing, so 1e300 is refused here and never becomes an infinite
  // float. The bound also keeps the later cast of intParameter within a 32-bit int.
  if (!std::isfinite(number) || std::fabs(number) > 1e9) Bad(std::string("\"") + key + "\" is out of range");
  return static_cast<float>(number);
}

bool FlagOf(const Json& object, const char* key) {
  const Json* value = Member(object, key);
  if (!value) return false;
  if (!value->is_boolean()) Bad(std::string("\"") + key + "\" is not true or false");
  return value->get<bool>();
}

const Json& ObjectOf(const Json& object, const char* key) {
  const Json* value = Member(object, key);
  if (!value || !value->is_object()) Bad(std::string("\"") + key + "\" is missing or not an object");
  return *value;
}

// An absent array reads as an empty one, so callers simply loop. One entry that is not an object
// fails the whole file.
std::vector<const Json*> ArrayOf(const Json& object, const char* key) {
  std::vector<const Json*> items;
  const Json* value = Member(object, key);
  if (!value) return items;
  if (!value->is_array()) Bad(std::string("\"") + key + "\" is not an array");
  for (const Json& item : *value) {
    if (!item.is_object()) Bad(std::string("an entry of \"") + key + "\" is not an object");
    items.push_back(&item);
  }
  return items;
}

// Bounds on what one clip may carry: a clip arrives from a content server.
constexpr size_t kMaxCurves = 512;
constexpr size_t kMaxKeys = 4096;

std::vector<float> NumbersOf(const Json& object, const char* key, size_t limit) {
  std::vector<float> numbers;
  const Json* value = Member(object, key);
  if (!value) return numbers;
  // The size is compared with the limit before anything is reserved, so an oversized array costs
  // no second buffer.
  if (!value->is_array() || value->size() > limit) Bad(std::string("\"") + key + "\" is not an array of its size");
  numbers.reserve(value->size());
  for (const Json& item : *value) {
    if (!item.is_number()) Bad(std::string("an entry of \"") + key + "\" is not a number");
    const double number = item.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 1e6) Bad(std::string("an entry of \"") + key + "\" is out of range");
    numbers.push_back(static_cast<float>(number));
  }
  return numbers;
}

AnimationCurve CurveFrom(const Json& object) {
  AnimationCurve curve;
  const std::string bone = TextOf(object, "humanBone", {});
  // With a bone named, "path" is not read at all; without one, humanBone keeps its -1 and an
  // absent path means the animated object itself.
  if (!bone.empty()) {
    const std::optional<HumanoidBone> parsed = ParseHumanoidBone(bone);
    if (!parsed) Bad("a curve names \"" + bone + "\", which is no humanoid bone");
    curve.humanBone = static_cast<int>(*parsed);
  } else {
    curve.path = TextOf(object, "path", {});
  }
  const std::string property = TextOf(object, "property", "rotation");
  if (property == "translation") {
    curve.property = AnimatedProperty::Translation;
  } else if (property == "rotation") {
    curve.property = AnimatedProperty::Rotation;
    // Translation and scale keep the default of 3 floats a key; the value count below is checked
    // against this number.
    curve.components = 4;
  } else if (property == "scale") {
    curve.property = AnimatedProperty::Scale;
  } else {
    Bad("unknown curve property \"" + property + "\"");
  }
  const std::string interpolation = TextOf(object, "interpolation", "linear");
  if (interpolation == "linear") {
    curve.interpolation = CurveInterpolation::Linear;
  } else if (interpolation == "step") {
    curve.interpolation = CurveInterpolation::Step;
  } else {
    Bad("unknown curve interpolation \"" + interpolation + "\"");
  }
  curve.times = NumbersOf(object, "times", kMaxKeys);
  if (curve.times.empty()) Bad("a curve has no keys");
  for (size_t i = 1; i < curve.times.size(); ++i) {
    // Strictly ascending: equal times are refused too, and AnimationCurve::SampleInto relies on
    // the order for its binary search.
    if (!(curve.times[i] > curve.times[i - 1])) Bad("a curve's times do not ascend");
  }
  curve.values = NumbersOf(object, "values", kMaxKeys * 4);
  // Two rotation keys need 2 * 4 = 8 values, two translation keys 6. SampleInto would return
  // nothing for a curve whose counts disagree.
  if (curve.values.size() != curve.times.size() * static_cast<size_t>(curve.components)) {
    Bad("a curve's values do not match its times");
  }
  return curve;
}

std::shared_ptr<AnimationClip> ClipFrom(const Json& object, const std::string& fallbackName) {
  // Asked for separately, since NumberOf would quietly read a missing length as 0, which is itself
  // an accepted length.
  if (!Member(object, "length")) Bad("a clip has no \"length\"");
  const float length = NumberOf(object, "length", 0);
  if (length < 0) Bad("a clip's length is negative");
  const float frameRate = NumberOf(object, "frameRate", 60.f);
  if (frameRate <= 0) Bad("a clip's frame rate is not positive");
  auto clip = std::make_shared<AnimationClip>(TextOf(object, "name", fallbackName), length, FlagOf(object, "loop"),
                                              frameRate);
  // Events may stand in any order in the file, as AddEvent sorts them in by time.
  for (const Json* event : ArrayOf(object, "events")) {
    AnimationEvent e;
    e.time = NumberOf(*event, "time", 0);
    e.functionName = TextOf(*event, "functionName", {});
    e.stringParameter = TextOf(*event, "stringParameter", {});
    e.floatParameter = NumberOf(*event, "floatParameter", 0);
    // Read as a number, so a fraction is cut off: 3.7 becomes 3.
    e.intParameter = static_cast<int>(NumberOf(*event, "intParameter", 0));
    clip->AddEvent(std::move(e));
  }
  const std::vector<const Json*> curves = ArrayOf(object, "curves");
  if (curves.size() > kMaxCurves) Bad("a clip has too many curves");
  for (const Json* curve : curves) clip->AddCurve(CurveFrom(*curve));
  return clip;
}

AnimatorParameterType ParameterTypeOf(const std::string& name) {
  if (name == "float") return AnimatorParameterType::Float;
  if (name == "int") return AnimatorParameterType::Int;
  if (name == "bool") return AnimatorParameterType::Bool;
  if (name == "trigger") return AnimatorParameterType::Trigger;
  Bad("unknown parameter type \"" + name + "\"");
}

// "a/b/wave.clip.json" -> "wave".
std::string StemOf(std::string_view file) {
  // Both separators count, and the name is cut at its first dot, so "set.aoc.json" gives "set";
  // without a dot the whole name stays.
  const size_t slash = file.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  return std::string(name.substr(0, name.find('.')));
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationAssets::ParseClip(std::string_view json, std::string fallbackName) {
  // The temporary root lives until the end of this statement, which outlasts every pointer
  // ClipFrom takes into it.
  return ClipFrom(ParseRoot(json, "animation clip"), fallbackName);
}

// Reads the base in the order its checks need: states before the default state, which must name
// one of them, and before the overrides, which must name one of their clips.
std::shared_ptr<AnimatorOverrideController> AnimationAssets::ParseOverrideController(std::string_view json) {
  const Json root = ParseRoot(json, "animator override controller");
  const Json& base = ObjectOf(root, "base");
  auto controller = std::make_shared<AnimatorController>(TextOf(base, "name", {}));
  std::set<std::string> parameters;
  for (const Json* p : ArrayOf(base, "parameters")) {
    const std::string name = TextOf(*p, "name", {});
    if (name.empty() || !parameters.insert(name).second) Bad("a parameter has no name or a duplicate one");
    controller->AddParameter(name, ParameterTypeOf(TextOf(*p, "type", "float")), NumberOf(*p, "default", 0));
  }
  std::set<std::string> baseClips;
  for (const Json* s : ArrayOf(base, "states")) {
    const std::string name = TextOf(*s, "name", {});
    if (name.empty() || controller->FindState(name)) Bad("a state has no name or a duplicate one");
    auto clip = ClipFrom(ObjectOf(*s, "clip"), name);
    // Clip names, not state names, are what overrides refer to. A clip without a name takes its
    // state's, so for an unnamed clip in "Idle" the two are the same.
    baseClips.insert(clip->name());
    controller->AddState(name, std::move(clip), NumberOf(*s, "speed", 1.f));
  }
  if (const std::string first = TextOf(base, "defaultState", {}); !first.empty()) {
    if (!controller->FindState(first)) Bad("the default state \"" + first + "\" is not a state");
    controller->SetDefaultState(first);
  }
  auto overrides = std::make_shared<AnimatorOverrideController>(controller);
  for (const Json* o : ArrayOf(root, "overrides")) {
    const std::string original = TextOf(*o, "original", {});
    if (!baseClips.count(original)) Bad("an override names \"" + original + "\", which the base does not play");
    // A replacement without a name of its own is named after the clip it replaces.
    overrides->SetOverride(original, ClipFrom(ObjectOf(*o, "clip"), original));
  }
  return overrides;
}

void AnimationAssets::RegisterLoaders(AssetRegistry& registry) {
  registry.RegisterLoader<AnimationClip>(kClipType, [](const Bytes& data, const AssetEntry& entry) {
    return ParseClip(AsText(data), StemOf(entry.file));
  });
  registry.RegisterLoader<AnimatorOverrideController>(
      kOverrideControllerType,
      [](const Bytes& data, const AssetEntry&) { return ParseOverrideController(AsText(data)); });
}

}  // namespace engine
