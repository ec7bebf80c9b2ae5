#pragma once
// RecordJson: the one JSON mapper for plain records (game records on the room
// channel, saved settings, master files read as records). Peers and the server read
// what it writes, so the form is fixed:
//   - one object per record, every declared field, keys in declaration order,
//     compact text without blanks: {"a":1,"b":"x"};
//   - nested records as objects, vectors/quaternions/colours as {"x":..,"y":..,..},
//     enums as their integer values, std::vector as arrays, 64-bit integers as numbers;
//   - texts as JSON strings, ill-formed UTF-8 as U+FFFD (JsonText's rule);
//   - floats as the shortest text that reads back to the same float ("0.1", "1.0");
//     a non-finite float has no JSON form and is written as null;
//   - map fields are not written and not read;
//   - an empty std::optional / std::shared_ptr record is written as a default record.
// Reading ignores unknown keys, leaves fields whose key is missing (or null) at their
// current values, and reports malformed JSON or a value of the wrong type by throwing
// (a std::exception; never a crash, never a half-parsed silent success).
//
//   struct Point { int x = 0; float y = 0; std::string label; };
//   HV_RECORD(Point, x, y, label)                      // same namespace, after the struct
//   std::string text = engine::RecordJson::ToJson(Point{1, 0.5f, "a"});
//   Point p = engine::RecordJson::FromJson<Point>(text);     // throws on bad text
//   engine::RecordJson::FromJsonOverwrite(text, p);          // fills an existing record
//
// Class templates (and records with private fields) declare their fields inside the
// body instead: `HV_RECORD_FIELDS(ua, uid, time, data)`. A base class's fields are
// listed first, as the derived record writes them. Value types whose namespace we do
// not own (math types) opt in at global scope with one line:
//   HV_RECORD_COMPONENTS(engine::Vector3, x, y, z)
//
// Stateless and thread-safe. FromJsonOverwrite may leave the record partly filled
// when it throws; FromJson never hands out a partly filled record.

#include "engine/Data/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Opt-in trait for small value types written as an object of their components
// (vectors, quaternions, colours). Specialise through HV_RECORD_COMPONENTS.
template <class T>
struct RecordJsonComponents;

namespace internal::record_json {

// Do not use directly: the pieces the HV_RECORD macros expand to.
template <class Getter>
struct Field {
  std::string_view name;
  Getter get;
};
template <class Getter>
constexpr Field<Getter> MakeField(std::string_view name, Getter get) {
  return {name, get};
}
template <class... F>
constexpr std::tuple<F...> MakeFields(int, F... fields) {
  return std::tuple<F...>(fields...);
}

void HvRecordJsonFields() = delete;  // gives the ADL look-up below a name to start from

template <class T>
concept HasComponents = requires { RecordJsonComponents<T>::Fields(); };
template <class T>
concept HasMemberFields = requires { T::HvRecordJsonFields(); };
template <class T>
concept HasFreeFields = requires(const T* p) { HvRecordJsonFields(p); };
template <class T>
concept Record = HasComponents<T> || HasMemberFields<T> || HasFreeFields<T>;

template <class T>
auto FieldsOf() {
  if constexpr (HasComponents<T>) {
    return RecordJsonComponents<T>::Fields();
  } else if constexpr (HasMemberFields<T>) {
    return T::HvRecordJsonFields();
  } else {
    return HvRecordJsonFields(static_cast<const T*>(nullptr));
  }
}

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T>
concept MapLike = requires {
  typename T::key_type;
  typename T::mapped_type;
};
template <class>
inline constexpr bool kUnsupported = false;

using Json = nlohmann::json;

// Writing primitives (RecordJson.cpp).
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
void AppendInt(std::string& out, std::int64_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);

// Reading primitives (RecordJson.cpp); they throw on a value of the wrong kind.
Json ParseObject(std::string_view text);
[[noreturn]] void ThrowWrongType(std::string_view field, const char* expected);
std::int64_t ReadSigned(const Json& j, std::string_view field, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& j, std::string_view field, std::uint64_t max);
// A double outside float's range has no float value (the cast would be undefined).
float ReadFloat(const Json& j, std::string_view field);

template <class T>
void WriteValue(std::string& out, const T& value);

template <class T>
void WriteRecord(std::string& out, const T& record) {
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          using M = std::remove_cvref_t<decltype(f.get(record))>;
          if constexpr (!MapLike<M>) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += f.name;
            out += "\":";
            WriteValue(out, f.get(record));
          }
        };
        (one(field), ...);
      },
      FieldsOf<T>());
  out += '}';
}

template <class T>
void WriteValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    AppendInt(out, value);
  } else if constexpr (std::is_integral_v<T>) {
    AppendUnsigned(out, value);
  } else if constexpr (std::is_same_v<T, float>) {
    AppendFloat(out, value);
  } else if constexpr (std::is_same_v<T, double>) {
    AppendDouble(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    JsonText::AppendQuoted(out, value);
  } else if constexpr (Record<T>) {
    WriteRecord(out, value);
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      WriteValue<typename T::value_type>(out, element);
    }
    out += ']';
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    // A record that is not there is written as a default one, so peers always see
    // every key.
    if (value) {
      WriteValue(out, *value);
    } else {
      WriteValue(out, std::remove_cvref_t<decltype(*value)>{});
    }
  } else {
    static_assert(kUnsupported<T>, "RecordJson: field type not supported");
  }
}

template <class T>
void ReadValue(const Json& j, T& value, std::string_view field);

template <class T>
void ReadRecord(const Json& object, T& record) {
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          using M = std::remove_cvref_t<decltype(f.get(record))>;
          if constexpr (!MapLike<M>) {
            auto it = object.find(f.name);
            if (it != object.end()) ReadValue(*it, f.get(record), f.name);
          }
        };
        (one(field), ...);
      },
      FieldsOf<T>());
}

template <class T>
void ReadValue(const Json& j, T& value, std::string_view field) {
  if (j.is_null()) return;  // null reads like a missing key
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ThrowWrongType(field, "true or false");
    value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadValue(j, raw, field);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    value = static_cast<T>(ReadSigned(j, field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    value = static_cast<T>(ReadUnsigned(j, field, std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, float>) {
    value = ReadFloat(j, field);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ThrowWrongType(field, "a number");
    value = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ThrowWrongType(field, "a string");
    value = j.get_ref<const std::string&>();
  } else if constexpr (Record<T>) {
    if (!j.is_object()) ThrowWrongType(field, "an object");
    ReadRecord(j, value);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) ThrowWrongType(field, "an array");
    T items;
    items.reserve(j.size());
    for (const Json& element : j) {
      typename T::value_type item{};
      ReadValue(element, item, field);
      items.push_back(std::move(item));
    }
    value = std::move(items);
  } else if constexpr (IsOptional<T>::value) {
    if (!value) value.emplace();
    ReadValue(j, *value, field);
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!value) value = std::make_shared<typename T::element_type>();
    ReadValue(j, *value, field);
  } else {
    static_assert(kUnsupported<T>, "RecordJson: field type not supported");
  }
}

}  // namespace internal::record_json

class RecordJson {
 public:
  RecordJson() = delete;

  // Appends `text` as a quoted JSON string with the mapper's escaping (control
  // characters escaped, malformed UTF-8 replaced), for callers that build JSON by hand.
  static void AppendQuoted(std::string& out, std::string_view text) { JsonText::AppendQuoted(out, text); }

  template <class T>
  static std::string ToJson(const T& record) {
    static_assert(internal::record_json::Record<T>, "RecordJson: declare the record's fields with HV_RECORD");
    std::string out;
    out.reserve(256);
    internal::record_json::WriteRecord(out, record);
    return out;
  }

  template <class T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

  // Sets the fields present in the text; the others keep their values.
  template <class T>
  static void FromJsonOverwrite(std::string_view text, T& record) {
    static_assert(internal::record_json::Record<T>, "RecordJson: declare the record's fields with HV_RECORD");
    const internal::record_json::Json root = internal::record_json::ParseObject(text);
    internal::record_json::ReadRecord(root, record);
  }
};

}  // namespace engine

// Field-list macros (up to 256 fields).
#define HV_RJ_PARENS ()
#define HV_RJ_EXPAND(...) HV_RJ_EXPAND4(HV_RJ_EXPAND4(HV_RJ_EXPAND4(HV_RJ_EXPAND4(__VA_ARGS__))))
#define HV_RJ_EXPAND4(...) HV_RJ_EXPAND3(HV_RJ_EXPAND3(HV_RJ_EXPAND3(HV_RJ_EXPAND3(__VA_ARGS__))))
#define HV_RJ_EXPAND3(...) HV_RJ_EXPAND2(HV_RJ_EXPAND2(HV_RJ_EXPAND2(HV_RJ_EXPAND2(__VA_ARGS__))))
#define HV_RJ_EXPAND2(...) HV_RJ_EXPAND1(HV_RJ_EXPAND1(HV_RJ_EXPAND1(HV_RJ_EXPAND1(__VA_ARGS__))))
#define HV_RJ_EXPAND1(...) __VA_ARGS__
#define HV_RJ_FOR_EACH(m, ...) __VA_OPT__(HV_RJ_EXPAND(HV_RJ_FOR_EACH_STEP(m, __VA_ARGS__)))
#define HV_RJ_FOR_EACH_STEP(m, a, ...) m(a) __VA_OPT__(HV_RJ_FOR_EACH_AGAIN HV_RJ_PARENS(m, __VA_ARGS__))
#define HV_RJ_FOR_EACH_AGAIN() HV_RJ_FOR_EACH_STEP
#define HV_RJ_FIELD(f) , ::engine::internal::record_json::MakeField(#f, [](auto& r) -> auto& { return r.f; })
#define HV_RJ_FIELD_LIST(...) ::engine::internal::record_json::MakeFields(0 HV_RJ_FOR_EACH(HV_RJ_FIELD, __VA_ARGS__))

// After the struct, in the struct's namespace: HV_RECORD(Point, x, y, label)
#define HV_RECORD(Type, ...) \
  [[maybe_unused]] inline auto HvRecordJsonFields(const Type*) { return HV_RJ_FIELD_LIST(__VA_ARGS__); }

// Inside the class body (class templates, private fields): HV_RECORD_FIELDS(ua, uid, time, data)
#define HV_RECORD_FIELDS(...) \
  static auto HvRecordJsonFields() { return HV_RJ_FIELD_LIST(__VA_ARGS__); }

// At global namespace scope, for value types: HV_RECORD_COMPONENTS(engine::Vector3, x, y, z)
#define HV_RECORD_COMPONENTS(Type, ...)                                          \
  template <>                                                                    \
  struct engine::RecordJsonComponents<Type> {                                    \
    static auto Fields() { return HV_RJ_FIELD_LIST(__VA_ARGS__); }               \
  };

// The engine's math values as peers expect them: {x,y,z}, {x,y,z,w}, {r,g,b,a}.
#include "engine/Math/Color.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"

HV_RECORD_COMPONENTS(engine::Vector2, x, y)
HV_RECORD_COMPONENTS(engine::Vector3, x, y, z)
HV_RECORD_COMPONENTS(engine::Vector4, x, y, z, w)
HV_RECORD_COMPONENTS(engine::Quaternion, x, y, z, w)
HV_RECORD_COMPONENTS(engine::Color, r, g, b, a)
