/*
 * Turns the JSON text of a node's extras into an ExtraOptions record, and maps words from such
 * records to enums, vectors and colours. FromExtras parses the text, then ReadOptions, ReadEntry
 * and ReadData each descend one level, wrapping their JSON object in an ObjectReader that carries
 * the key path for error messages. Targets are filled in place, so an absent key leaves whatever
 * the target already holds. No converter runs during parsing: the record keeps its raw words, and
 * an unknown word shows up only when a caller converts it.
 */
#include "Core/Records/Area/ExtraOptions.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/Transform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace hv {

namespace {

using json = nlohmann::json;

// Reads the members of one JSON object into a record. A null value reads as absent,
// as the document's other optional values do; any other wrong type is an error that
// names the key's path, so that a log line says which node value is wrong.
class ObjectReader {
 public:
  // Checking here means that a constructed reader always wraps an object, so the getters need no
  // check of their own.
  ObjectReader(const json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) Fail(path_, "an object");
  }

  void Text(const char* key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_string()) Fail(PathOf(key), "a text");
      out = v->get<std::string>();
    }
  }
  void Bool(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) Fail(PathOf(key), "true or false");
      out = v->get<bool>();
    }
  }
  void Float(const char* key, float& out) const {
    if (const json* v = Find(key)) out = ToFloat(*v, PathOf(key));
  }
  void Int(const char* key, int32_t& out) const {
    if (const json* v = Find(key)) out = ToInt(*v, PathOf(key));
  }
  void FloatArray(const char* key, std::vector<float>& out) const {
    const json* v = Find(key);
    if (v == nullptr) return;
    if (!v->is_array()) Fail(PathOf(key), "an array of numbers");
    // Elements are gathered in a local list and moved to `out` only at the end, so [1, "2"] throws
    // at index 1 and leaves `out` as it was. An empty array does replace the old content.
    std::vector<float> values;
    values.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) values.push_back(ToFloat((*v)[i], fmt::format("{}[{}]", PathOf(key), i)));
    out = std::move(values);
  }
  void TextArray(const char* key, std::vector<std::string>& out) const {
    const json* v = Find(key);
    if (v == nullptr) return;
    if (!v->is_array()) Fail(PathOf(key), "an array of texts");
    std::vector<std::string> values;
    values.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_string()) Fail(fmt::format("{}[{}]", PathOf(key), i), "a text");
      values.push_back((*v)[i].get<std::string>());
    }
    out = std::move(values);
  }
  // Merges "no such key" and "null" into nullptr, which is how every getter comes to keep the
  // default for both. The pointer refers into the parsed document and is valid only while that
  // lives.
  const json* Find(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }
  // The root path is empty, so top-level keys get no leading dot; nested ones join up as in
  // "ovra_data[0].data.speed".
  std::string PathOf(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

  // Static, so that FromExtras can report a bad root before any reader exists; the empty path then
  // reads "extras". Being [[noreturn]] lets ToInt end in a call to it without a return value.
  [[noreturn]] static void Fail(const std::string& path, const char* expected) {
    throw engine::FormatException(fmt::format("node options: {} must be {}", path.empty() ? "extras" : path, expected));
  }

 private:
  static float ToFloat(const json& v, const std::string& path) {
    if (!v.is_number()) Fail(path, "a number");
    // Integers are converted too, so a plain 3 is accepted for a float field.
    const double d = v.get<double>();
    // Beyond float range the value would not survive the narrowing.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      Fail(path, "a 32-bit float");
    }
    return static_cast<float>(d);
  }
  static int32_t ToInt(const json& v, const std::string& path) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Unsigned values must be handled first, because is_number_integer() is true for them as well.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(hi)) Fail(path, "a 32-bit integer");
      return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
      const auto i = v.get<int64_t>();
      if (i < lo || i > hi) Fail(path, "a 32-bit integer");
      return static_cast<int32_t>(i);
    }
    // Writers that keep every number as a double give 30.0 for 30.
    if (v.is_number_float()) {
      const double d = v.get<double>();
      // The range is tested before the cast because converting an out-of-range double to an
      // integer is undefined. 30.0 gives 30; 30.5 fails the trunc test and 2147483648.0 the upper
      // bound, and both fall through to Fail.
      if (std::isfinite(d) && std::trunc(d) == d && d >= lo && d <= hi) return static_cast<int32_t>(d);
    }
    Fail(path, "a 32-bit integer");
  }

  // A reference, not a copy: the JSON object has to outlive the reader.
  const json& object_;
  std::string path_;
};

// Fields are bound to keys by hand, so a field added to Data stays at its default until it gets a
// line here. The getter must match the member's type, and it also decides which JSON types are
// accepted.
void ReadData(const json& j, ExtraOptions::OvraData::Data& d, const std::string& path) {
  const ObjectReader r(j, path);
  r.Text("type", d.type);
  r.Text("name", d.name);
  r.Text("id", d.id);
  r.Float("speed", d.speed);
  r.Bool("loop", d.loop);
  r.Text("tag", d.tag);
  r.Float("scale", d.scale);
  r.FloatArray("xyz_scale", d.xyz_scale);
  r.Float("delay", d.delay);
  r.Float("power", d.power);
  r.Bool("is_synchro", d.is_synchro);
  r.Text("color", d.color);
  r.TextArray("platform", d.platform);
  r.Int("count", d.count);
  r.Int("number", d.number);
  r.Bool("camera", d.camera);
  r.Bool("player", d.player);
  r.Bool("see_through", d.see_through);
  r.Bool("block_audience", d.block_audience);
  r.Bool("auto_close", d.auto_close);
  r.Text("direction", d.direction);
  r.Float("distance", d.distance);
  r.Bool("turn", d.turn);
  r.Float("mass", d.mass);
  r.Bool("on_touch", d.on_touch);
  r.Text("axis", d.axis);
  r.Int("angle", d.angle);
  r.Int("max_angle", d.max_angle);
  r.Text("stop_behavior", d.stop_behavior);
  r.Bool("twist", d.twist);
  r.Bool("fade", d.fade);
  r.Bool("immediate", d.immediate);
  r.Bool("default_status", d.default_status);
  r.Float("toggle_angle", d.toggle_angle);
  r.Float("push_depth", d.push_depth);
  r.Text("shortcut_key", d.shortcut_key);
  r.Float("cycle", d.cycle);
  r.Text("additional_effect", d.additional_effect);
  r.Float("collider_size", d.collider_size);
  r.Text("timer_control", d.timer_control);
  r.Text("timer_type", d.timer_type);
  r.Float("time", d.time);
  r.Bool("is_yesterday", d.is_yesterday);
  r.Bool("is_last_month", d.is_last_month);
}

// Without "code" the entry keeps INT32_MIN, the value of OptionType::None; without "data" it keeps
// every default.
void ReadEntry(const json& j, ExtraOptions::OvraData& entry, const std::string& path) {
  const ObjectReader r(j, path);
  r.Int("code", entry.code);
  if (const json* data = r.Find("data")) ReadData(*data, entry.data, r.PathOf("data"));
}

void ReadOptions(const json& j, ExtraOptions& options, const std::string& path) {
  const ObjectReader r(j, path);
  const json* list = r.Find("ovra_data");
  if (list == nullptr) return;
  if (!list->is_array()) ObjectReader::Fail(r.PathOf("ovra_data"), "an array of option entries");
  // The entries are built aside and moved in once all have been read, so a bad entry leaves
  // options.ovra_data unchanged. Unlike a null member, a null element is an error: [null] fails
  // with "ovra_data[0] must be an object".
  std::vector<ExtraOptions::OvraData> entries(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    ReadEntry((*list)[i], entries[i], fmt::format("{}[{}]", r.PathOf("ovra_data"), i));
  }
  options.ovra_data = std::move(entries);
}

}  // namespace

// These overloads let nlohmann::json convert to the records through get<T>(). Read on its own, a
// part has no enclosing path, so messages start at "data" or "entry", as in "data.speed must be a
// number".
void from_json(const nlohmann::json& j, ExtraOptions::OvraData::Data& data) { ReadData(j, data, "data"); }
void from_json(const nlohmann::json& j, ExtraOptions::OvraData& entry) { ReadEntry(j, entry, "entry"); }
// Leaves the record as it is when the list is absent or null; only FromExtras reports that case
// separately.
void from_json(const nlohmann::json& j, ExtraOptions& options) { ReadOptions(j, options, ""); }

std::optional<ExtraOptions> ExtraOptions::FromExtras(std::string_view extrasJson) {
  json extras;
  try {
    extras = json::parse(extrasJson.begin(), extrasJson.end());
  } catch (const json::exception& e) {  // syntax, and numbers beyond a double (1e400)
    throw engine::FormatException(fmt::format("node options: extras are not JSON: {}", e.what()));
  }
  // find() on a non-object just returns end(), so without this check [1, 2] would pass for extras
  // without options.
  if (!extras.is_object()) ObjectReader::Fail("", "an object");
  auto it = extras.find("ovra_data");
  // Decided here because ReadOptions returns silently for a missing list, and the result would
  // look the same as an empty array.
  if (it == extras.end() || it->is_null()) return std::nullopt;
  ExtraOptions options;
  ReadOptions(extras, options, "");
  return options;
}

/* CONVERTERS */

ExtraOptions::ColliderType::ShapeType ExtraOptions::ColliderType::ToEnum(std::string_view text) {
  if (text == "box") return ShapeType::Box;
  if (text == "mesh") return ShapeType::Mesh;
  if (text == "sphere") return ShapeType::Sphere;
  if (text == "capsule") return ShapeType::Capsule;
  return ShapeType::None;
}

ExtraOptions::Move::Type ExtraOptions::Move::ToEnum(std::string_view text) {
  if (text == "straight") return Type::Straight;
  if (text == "parabolic") return Type::Parabolic;
  return Type::None;
}

// None and unnamed values give the empty text, which ToEnum maps back to None.
std::string ExtraOptions::Move::ToString(Type value) {
  switch (value) {
    case Type::Straight: return "straight";
    case Type::Parabolic: return "parabolic";
    default: return {};
  }
}

namespace {

using AxisType = ExtraOptions::Axis::AxisType;

// The world's axis words against the engine's axes (see Axis in the header).
constexpr std::pair<std::string_view, AxisType> kAxisWords[] = {
    {"x-reverse", AxisType::X}, {"z", AxisType::Y},         {"y-reverse", AxisType::Z},
    {"x", AxisType::X_Reverse}, {"z-reverse", AxisType::Y_Reverse}, {"y", AxisType::Z_Reverse},
};

}  // namespace

// Shares kAxisWords with ToString, which keeps the two inverse as long as each word and each axis
// occurs once. For example, "x" gives X_Reverse, and X_Reverse gives "x" again.
ExtraOptions::Axis::AxisType ExtraOptions::Axis::ToEnum(std::string_view text) {
  for (const auto& [word, axis] : kAxisWords) {
    if (word == text) return axis;
  }
  return AxisType::None;
}

std::string ExtraOptions::Axis::ToString(AxisType value) {
  for (const auto& [word, axis] : kAxisWords) {
    if (axis == value) return std::string(word);
  }
  return {};
}

// The direction is ignored: X and X_Reverse both return euler.x with its sign unchanged. Test the
// result with isnan, since NaN compares unequal even to itself.
float ExtraOptions::Axis::ToEulerAngles(const engine::Transform& transform, AxisType value) {
  const engine::Vector3 euler = transform.eulerDegrees();
  switch (value) {
    case AxisType::X:
    case AxisType::X_Reverse: return euler.x;
    case AxisType::Y:
    case AxisType::Y_Reverse: return euler.y;
    case AxisType::Z:
    case AxisType::Z_Reverse: return euler.z;
    default: return std::numeric_limits<float>::quiet_NaN();
  }
}

// The sign of the axis appears here. Following ToEnum, the word "y" becomes Z_Reverse and so {0,
// 0, -1}; None gives the zero vector, which has no direction.
engine::Vector3 ExtraOptions::Axis::ToVector(AxisType value) {
  switch (value) {
    case AxisType::X: return {1.f, 0.f, 0.f};
    case AxisType::Y: return {0.f, 1.f, 0.f};
    case AxisType::Z: return {0.f, 0.f, 1.f};
    case AxisType::X_Reverse: return {-1.f, 0.f, 0.f};
    case AxisType::Y_Reverse: return {0.f, -1.f, 0.f};
    case AxisType::Z_Reverse: return {0.f, 0.f, -1.f};
    default: return {0.f, 0.f, 0.f};
  }
}

ExtraOptions::Door::DoorType ExtraOptions::Door::ToEnum(std::string_view text) {
  // The move_ words follow the same axis mapping as kAxisWords ("z" is Y, so "move_z" is MoveY),
  // so a change to one table has to be made in the other.
  static constexpr std::pair<std::string_view, DoorType> kWords[] = {
      {"move_x-reverse", DoorType::MoveX}, {"move_x", DoorType::MoveX_Reverse},
      {"move_z", DoorType::MoveY},         {"move_z-reverse", DoorType::MoveY_Reverse},
      {"move_y-reverse", DoorType::MoveZ}, {"move_y", DoorType::MoveZ_Reverse},
      {"hide", DoorType::Hide},            {"rotate_right", DoorType::RotateRight},
      {"rotate_left", DoorType::RotateLeft},
  };
  for (const auto& [word, door] : kWords) {
    if (word == text) return door;
  }
  return DoorType::None;
}

ExtraOptions::CharacterAnimation::AnimationType ExtraOptions::CharacterAnimation::ToEnum(std::string_view text) {
  if (text == "sit-chair") return AnimationType::SitChair;
  if (text == "sit") return AnimationType::Sit;
  return AnimationType::None;
}

ExtraOptions::Switch::SwitchType ExtraOptions::Switch::ToSwitchType(std::string_view text) {
  if (text == "toggle") return SwitchType::Toggle;
  if (text == "push") return SwitchType::Push;
  // The plain word stands for Area01; "area1" is not in the vocabulary and gives None.
  if (text == "area") return SwitchType::Area01;
  if (text == "area2") return SwitchType::Area02;
  return SwitchType::None;
}

// A vocabulary separate from ToSwitchType: "switch-on" is a condition here but None there, so
// IsSwitch is false for it.
ExtraOptions::Switch::ConditionType ExtraOptions::Switch::ToConditionType(std::string_view text) {
  if (text == "switch-on") return ConditionType::Switch_On;
  if (text == "switch-off") return ConditionType::Switch_Off;
  return ConditionType::None;
}

ExtraOptions::Switch::StopBehaviorType ExtraOptions::Switch::ToStopBehaviorType(std::string_view text) {
  // Never yields StopBehaviorType::None, so an unknown word cannot be told from a wanted Return.
  return text == "stop" ? StopBehaviorType::Stop : StopBehaviorType::Return;
}

ExtraOptions::AdditionalEffect::AdditionalEffectType ExtraOptions::AdditionalEffect::ToEnum(std::string_view text) {
  return text == "bounce" ? AdditionalEffectType::Bounce : AdditionalEffectType::None;
}

ExtraOptions::Timer::TimerControlType ExtraOptions::Timer::ToTimerControlType(std::string_view text) {
  if (text == "start") return TimerControlType::Start;
  if (text == "stop") return TimerControlType::Stop;
  if (text == "reset") return TimerControlType::Reset;
  return TimerControlType::None;
}

ExtraOptions::Timer::TimerType ExtraOptions::Timer::ToTimerType(std::string_view text) {
  if (text == "count-up") return TimerType::CountUp;
  if (text == "count-down") return TimerType::CountDown;
  return TimerType::None;
}

engine::Color ExtraOptions::ColorData::ToColor(std::string_view text) {
  static constexpr std::pair<std::string_view, engine::Color> kNames[] = {
      {"red", {1.f, 0.f, 0.f, 1.f}},
      {"green", {0.f, 1.f, 0.f, 1.f}},
      {"blue", {0.f, 0.f, 1.f, 1.f}},
      {"white", {1.f, 1.f, 1.f, 1.f}},
      {"black", {0.f, 0.f, 0.f, 1.f}},
      {"yellow", {1.f, 0.92156863f, 0.015686275f, 1.f}},
      {"cyan", {0.f, 1.f, 1.f, 1.f}},
      {"magenta", {1.f, 0.f, 1.f, 1.f}},
      {"gray", {0.5f, 0.5f, 0.5f, 1.f}},
      {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
      {"purple", {0.5f, 0.f, 0.5f, 1.f}},
  };
  for (const auto& [name, colour] : kNames) {
    if (name == text) return colour;
  }
  // Every named colour has alpha 1, so alpha 0 tells an unknown name from "black", whose red,
  // green and blue are also 0.
  return engine::Color::Transparent();
}

std::string ExtraOptions::Platform::ToString(engine::RuntimePlatform platform) {
  using engine::RuntimePlatform;
  switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhone: return "ios";
    case RuntimePlatform::Windows: return "win";
    case RuntimePlatform::MacOS: return "mac";
    case RuntimePlatform::WebBrowser: return "web";
    case RuntimePlatform::Linux: throw engine::NotSupportedException("Linux is not supported");
    case RuntimePlatform::Unknown: throw engine::NotSupportedException("Unknown is not supported");
  }
  // Reached only by values that match no case above; the message then carries the number, as in
  // "99 is not supported".
  throw engine::NotSupportedException(fmt::format("{} is not supported", static_cast<int32_t>(platform)));
}

}  // namespace hv
