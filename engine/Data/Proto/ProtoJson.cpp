/*
 * Converts protobuf messages to JSON text and back by reflection. Writer walks a message and
 * appends to the output string, while Reader walks a parsed JSON tree and sets fields on the
 * target message. In both, MessageValue is the hub: it asks SpecialKind for types with a form of
 * their own, otherwise handles the fields one by one, and is reached again for nested messages.
 * Reader passes a count of open objects down through its calls to enforce the nesting limit.
 * Exceptions of the JSON library are translated in Format and Parse, so they leave as the same
 * FormatException as other conversion failures.
 */
#include "engine/Data/Proto/ProtoJson.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Base64.h"
#include "engine/Data/JsonErrors.h"
#include "engine/Data/JsonText.h"
#include "engine/Text/CivilDate.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::OneofDescriptor;
using google::protobuf::Reflection;
// Ordered so that members are visited in document order: of two names for the
// same field, the later one wins.
using Json = nlohmann::ordered_json;

// Every failure of this file is raised here, so that moving to the engine's
// exception family is a one-line change.
[[noreturn]] void FailConversion(const std::string& what) { throw FormatException("ProtoJson: " + what); }

// ---------------------------------------------------------------------------
// Well-known types with a JSON form of their own.

enum class Special { None, Timestamp, Struct, Value, ListValue, Library };

// Classifies by full name. The prefix test comes first, so ordinary messages leave after one
// comparison. A google.protobuf type named nowhere below, such as Empty, gets None and is handled
// as a plain message.
Special SpecialKind(const Descriptor* d) {
  const std::string& n = d->full_name();
  if (n.rfind("google.protobuf.", 0) != 0) return Special::None;
  if (n == "google.protobuf.Timestamp") return Special::Timestamp;
  if (n == "google.protobuf.Struct") return Special::Struct;
  if (n == "google.protobuf.Value") return Special::Value;
  if (n == "google.protobuf.ListValue") return Special::ListValue;
  // No schema of ours uses these; the library's converter gives their standard
  // forms, at its own cost, rather than writing them as plain messages.
  static const char* const kLibrary[] = {
      "google.protobuf.Any",        "google.protobuf.Duration",    "google.protobuf.FieldMask",
      "google.protobuf.DoubleValue", "google.protobuf.FloatValue", "google.protobuf.Int64Value",
      "google.protobuf.UInt64Value", "google.protobuf.Int32Value", "google.protobuf.UInt32Value",
      "google.protobuf.BoolValue",   "google.protobuf.StringValue", "google.protobuf.BytesValue"};
  for (const char* name : kLibrary) {
    if (n == name) return Special::Library;
  }
  return Special::None;
}

// NullValue has the single number 0, and its JSON form is null instead of a number, so both
// directions have to single it out.
bool IsNullValueEnum(const FieldDescriptor* f) {
  return f->cpp_type() == FieldDescriptor::CPPTYPE_ENUM &&
         f->enum_type()->full_name() == "google.protobuf.NullValue";
}

// Fields whose JSON null is a value rather than "leave at default".
bool TakesNull(const FieldDescriptor* f) {
  // This answers for one value. A repeated field given null as a whole is cleared whatever the
  // answer here; a null inside the list is what this decides.
  return IsNullValueEnum(f) || (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE &&
                                f->message_type()->full_name() == "google.protobuf.Value");
}

// ---------------------------------------------------------------------------
// Timestamps, on the engine's calendar (engine/Text/CivilDate.h).

constexpr std::int64_t kMinTimestampSeconds = -62135596800;  // 0001-01-01T00:00:00Z
constexpr std::int64_t kMaxTimestampSeconds = 253402300799;  // 9999-12-31T23:59:59Z

// Nanos must not be negative, even before 1970, so the fraction counts forward from the second.
// Half a second before the epoch is seconds -1 with nanos 500000000, written
// 1969-12-31T23:59:59.500Z.
std::string FormatTimestamp(std::int64_t seconds, std::int32_t nanos) {
  if (seconds < kMinTimestampSeconds || seconds > kMaxTimestampSeconds || nanos < 0 ||
      nanos > 999999999) {
    FailConversion(fmt::format("timestamp {}s {}ns lies outside years 1 to 9999", seconds, nanos));
  }
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // C++ division rounds toward zero, so a time before 1970 has to be moved down to the day that
  // contains it. For -1 the division gives day 0 and rest -1, corrected to day -1 and rest 86399,
  // which is 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const civil::Date date = civil::CivilFromDays(days);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day,
                                 rest / 3600, rest / 60 % 60, rest % 60);
  // 0, 3, 6 or 9 fraction digits, the fewest that keep the value.
  if (nanos != 0) {
    // 500000000 gives .500, 1000 gives .000001 and 1500 gives .000001500. The zero padding carries
    // the value: without it 1000000 would come out as .1 instead of .001.
    if (nanos % 1000000 == 0) {
      text += fmt::format(".{:03}", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      text += fmt::format(".{:06}", nanos / 1000);
    } else {
      text += fmt::format(".{:09}", nanos);
    }
  }
  text += 'Z';
  return text;
}

// RFC 3339: YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM).
void ParseTimestamp(std::string_view s, std::int64_t& seconds, std::int32_t& nanos) {
  // Does not return, because FailConversion throws; the code after each call relies on that.
  const auto bad = [&]() { FailConversion(fmt::format("a text of {} bytes is not an RFC 3339 time", s.size())); };
  std::size_t pos = 0;
  // Takes exactly count digits and steps past them, so a sign or a one-digit month is refused. The
  // calls ask for four digits at most, so the value cannot overflow.
  const auto digits = [&](std::size_t count) -> unsigned {
    if (pos + count > s.size()) bad();
    unsigned value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = s[pos + i];
      if (c < '0' || c > '9') bad();
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    pos += count;
    return value;
  };
  const auto expect = [&](char c) {
    if (pos >= s.size() || s[pos] != c) bad();
    ++pos;
  };
  const unsigned year = digits(4);
  expect('-');
  const unsigned month = digits(2);
  expect('-');
  const unsigned day = digits(2);
  expect('T');
  const unsigned hour = digits(2);
  expect(':');
  const unsigned minute = digits(2);
  expect(':');
  const unsigned second = digits(2);
  // The month is tested before DaysInMonth receives it, since || stops at the first true test.
  // Year 0000 and second 60, a leap second, are refused.
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      static_cast<int>(day) > civil::DaysInMonth(year, static_cast<int>(month)) || hour > 23 || minute > 59 ||
      second > 59) {
    bad();
  }
  nanos = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t count = 0;
    // The first digit is worth 100000000 nanoseconds and each later one a tenth of that before it,
    // down to 1 for the ninth. For .25 the loop adds 2 * 100000000 and 5 * 10000000, which is
    // 250000000.
    std::int32_t scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // A tenth digit is refused, not dropped, so precision is never lost silently.
      if (++count > 9) bad();
      nanos += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (count == 0) bad();
  }
  std::int64_t offset = 0;
  if (pos < s.size() && s[pos] == 'Z') {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const int sign = s[pos] == '-' ? -1 : 1;
    ++pos;
    const unsigned oh = digits(2);
    expect(':');
    const unsigned om = digits(2);
    if (oh > 23 || om > 59) bad();
    offset = sign * static_cast<std::int64_t>(oh * 3600 + om * 60);
  } else {
    bad();
  }
  // Text left over after the zone makes the whole value invalid, even a single space.
  if (pos != s.size()) bad();
  const std::int64_t days = civil::DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
  // The offset says how far local time runs ahead of UTC, so it is subtracted:
  // 1970-01-01T01:00:00+01:00 gives 3600 - 3600 = 0.
  seconds = days * 86400 + hour * 3600 + minute * 60 + second - offset;
  // The date and time fields are in range by now, but the offset can still carry the result out:
  // 9999-12-31T23:59:59-00:01 lands a minute past the last second allowed.
  if (seconds < kMinTimestampSeconds || seconds > kMaxTimestampSeconds) bad();
}

// ---------------------------------------------------------------------------
// Bytes fields: Base64, the standard alphabet with padding when writing, either
// alphabet with or without padding when reading.

std::string DecodeBase64(std::string_view text) {
  // The decoder's own exception is replaced, so the error has the prefix of this converter and
  // shows nothing of the value.
  try {
    return AsText(Base64::DecodeLenient(text));
  } catch (const FormatException&) {
    FailConversion("bytes value is not Base64");
  }
}

// A descriptor lists its fields in the order of declaration. Sorting by number keeps the output
// the same when declarations are moved around in the schema.
std::vector<const FieldDescriptor*> FieldsByNumber(const Descriptor* d) {
  std::vector<const FieldDescriptor*> fields;
  fields.reserve(static_cast<std::size_t>(d->field_count()));
  for (int i = 0; i < d->field_count(); ++i) fields.push_back(d->field(i));
  std::sort(fields.begin(), fields.end(),
            [](const FieldDescriptor* a, const FieldDescriptor* b) { return a->number() < b->number(); });
  return fields;
}

// ---------------------------------------------------------------------------
// Writing.

class Writer {
 public:
  // The output string is held by reference and appended to, so it must outlive the Writer.
  Writer(const ProtoJsonFormatOptions& options, std::string& out)
      : spaced_(options.layout == ProtoJsonLayout::Spaced),
        defaults_(options.formatDefaultValues),
        out_(out) {}

  // Special types return from inside the switch, because their fields must not appear as members.
  // Struct, Value and ListValue come back here through FieldValue for the messages they hold.
  void MessageValue(const Message& m) {
    const Reflection* r = m.GetReflection();
    const Descriptor* d = m.GetDescriptor();
    switch (SpecialKind(d)) {
      case Special::Timestamp:
        String(FormatTimestamp(r->GetInt64(m, d->FindFieldByName("seconds")),
                               r->GetInt32(m, d->FindFieldByName("nanos"))));
        return;
      case Special::Struct:
        MapValue(m, r, d->FindFieldByName("fields"));
        return;
      case Special::Value:
        ValueValue(m, r, d);
        return;
      case Special::ListValue:
        ListValue(m, r, d->FindFieldByName("values"));
        return;
      case Special::Library:
        LibraryValue(m);
        return;
      case Special::None:
        break;
    }
    bool first = true;
    Begin('{');
    for (const FieldDescriptor* f : FieldsByNumber(d)) {
      if (!ShouldWrite(m, r, f)) continue;
      Member(first, f->json_name());
      // is_map has to be asked first: a map field is also a repeated one and would otherwise be
      // written as a list of entries.
      if (f->is_map()) {
        MapValue(m, r, f);
      } else if (f->is_repeated()) {
        ListValue(m, r, f);
      } else {
        FieldValue(m, r, f, -1);
      }
    }
    End('}');
  }

 private:
  // A field with presence is written exactly when it is set: an optional count set to 0 appears,
  // and an unset one does not, even with formatDefaultValues. For other singular fields HasField
  // means "not at the default"; for those, and for empty lists and maps, the option decides.
  bool ShouldWrite(const Message& m, const Reflection* r, const FieldDescriptor* f) const {
    if (f->is_repeated()) return defaults_ || r->FieldSize(m, f) > 0;
    if (f->has_presence()) return r->HasField(m, f);
    return defaults_ || r->HasField(m, f);
  }

  void Begin(char c) { out_ += c; }
  void End(char c) {
    if (spaced_) out_ += ' ';
    out_ += c;
  }
  // Runs before each member or element, and clears first for the next call. Spaced, two members
  // give { "a": 1, "b": 2 } and an empty object gives { }; otherwise the output is {"a":1,"b":2}
  // and {}.
  void Separator(bool& first) {
    if (!first) out_ += ',';
    if (spaced_) out_ += ' ';
    first = false;
  }
  void Member(bool& first, std::string_view name) {
    Separator(first);
    String(name);
    out_ += ':';
    if (spaced_) out_ += ' ';
  }

  // Ill-formed UTF-8 becomes U+FFFD, as in every JSON writer of the engine.
  void String(std::string_view s) { JsonText::AppendQuoted(out_, s); }

  template <class T>
  void Integer(T value, bool quoted) {
    // The longest 64-bit integers take 20 characters, so to_chars cannot run out of room and its
    // error code needs no test.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    if (quoted) out_ += '"';
    out_.append(buf, result.ptr);
    if (quoted) out_ += '"';
  }

  // The shortest text that reads back to the same value of the field's own width.
  template <class T>
  void Floating(T value) {
    // JSON has no literals for NaN and the infinities, so they become texts, in the spellings that
    // ToFloating takes back.
    if (std::isnan(value)) {
      out_ += "\"NaN\"";
    } else if (std::isinf(value)) {
      out_ += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
      char buf[40];
      // T keeps the width of the field: the float 0.1F gives 0.1, while the same value widened to
      // double would give 0.10000000149011612.
      const auto result = std::to_chars(buf, buf + sizeof buf, value);
      out_.append(buf, result.ptr);
    }
  }

  // One value of field f: the singular value when index < 0, else element index.
  void FieldValue(const Message& m, const Reflection* r, const FieldDescriptor* f, int index) {
    // Reflection has separate getters for singular and repeated fields, and using the wrong kind
    // is a fatal error, hence the choice in each case.
    const bool rep = index >= 0;
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32:
        Integer(rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f), false);
        break;
      case FieldDescriptor::CPPTYPE_UINT32:
        Integer(rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f), false);
        break;
      case FieldDescriptor::CPPTYPE_INT64:
        // 64-bit integers are quoted because many JSON readers hold numbers as doubles, which are
        // exact only up to 2^53.
        Integer(rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f), true);
        break;
      case FieldDescriptor::CPPTYPE_UINT64:
        Integer(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f), true);
        break;
      case FieldDescriptor::CPPTYPE_FLOAT:
        Floating(rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f));
        break;
      case FieldDescriptor::CPPTYPE_DOUBLE:
        Floating(rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f));
        break;
      case FieldDescriptor::CPPTYPE_BOOL:
        out_ += (rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f)) ? "true" : "false";
        break;
      case FieldDescriptor::CPPTYPE_ENUM:
        if (IsNullValueEnum(f)) {
          out_ += "null";
        } else {
          // The number is read without looking up a name, so a value that an open enum does not
          // declare is still written.
          Integer(rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f), false);
        }
        break;
      case FieldDescriptor::CPPTYPE_STRING: {
        // The getters return a reference into the message or, where it does not store a plain
        // std::string, into scratch. So scratch must live as long as s.
        std::string scratch;
        const std::string& s = rep ? r->GetRepeatedStringReference(m, f, index, &scratch)
                                   : r->GetStringReference(m, f, &scratch);
        if (f->type() == FieldDescriptor::TYPE_BYTES) {
          out_ += '"';
          out_ += Base64::Encode(AsBytes(s));
          out_ += '"';
        } else {
          String(s);
        }
        break;
      }
      case FieldDescriptor::CPPTYPE_MESSAGE:
        MessageValue(rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f));
        break;
    }
  }

  void ListValue(const Message& m, const Reflection* r, const FieldDescriptor* f) {
    bool first = true;
    Begin('[');
    const int size = r->FieldSize(m, f);
    for (int i = 0; i < size; ++i) {
      Separator(first);
      FieldValue(m, r, f, i);
    }
    End(']');
  }

  // Entries sorted by key: the library's map has no order of its own.
  void MapValue(const Message& m, const Reflection* r, const FieldDescriptor* f) {
    const FieldDescriptor* keyField = f->message_type()->map_key();
    const FieldDescriptor* valueField = f->message_type()->map_value();
    std::vector<const Message*> entries;
    const int size = r->FieldSize(m, f);
    entries.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) entries.push_back(&r->GetRepeatedMessage(m, f, i));
    // Integer keys compare as numbers, so 2 comes before 10 although both are written as texts.
    std::stable_sort(entries.begin(), entries.end(), [keyField](const Message* a, const Message* b) {
      const Reflection* ra = a->GetReflection();
      switch (keyField->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: return ra->GetInt32(*a, keyField) < ra->GetInt32(*b, keyField);
        case FieldDescriptor::CPPTYPE_UINT32: return ra->GetUInt32(*a, keyField) < ra->GetUInt32(*b, keyField);
        case FieldDescriptor::CPPTYPE_INT64: return ra->GetInt64(*a, keyField) < ra->GetInt64(*b, keyField);
        case FieldDescriptor::CPPTYPE_UINT64: return ra->GetUInt64(*a, keyField) < ra->GetUInt64(*b, keyField);
        case FieldDescriptor::CPPTYPE_BOOL: return ra->GetBool(*a, keyField) < ra->GetBool(*b, keyField);
        default: return ra->GetString(*a, keyField) < ra->GetString(*b, keyField);
      }
    });
    bool first = true;
    Begin('{');
    for (const Message* entry : entries) {
      const Reflection* er = entry->GetReflection();
      Separator(first);
      // Member names in JSON are texts, so keys are quoted here even where the same type is
      // unquoted as a value, such as int32 and bool.
      switch (keyField->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: Integer(er->GetInt32(*entry, keyField), true); break;
        case FieldDescriptor::CPPTYPE_UINT32: Integer(er->GetUInt32(*entry, keyField), true); break;
        case FieldDescriptor::CPPTYPE_INT64: Integer(er->GetInt64(*entry, keyField), true); break;
        case FieldDescriptor::CPPTYPE_UINT64: Integer(er->GetUInt64(*entry, keyField), true); break;
        case FieldDescriptor::CPPTYPE_BOOL: out_ += er->GetBool(*entry, keyField) ? "\"true\"" : "\"false\""; break;
        default: String(er->GetString(*entry, keyField)); break;
      }
      out_ += ':';
      if (spaced_) out_ += ' ';
      // An entry is a message with one key and one value field, so its value goes through the
      // singular path, index -1.
      FieldValue(*entry, er, valueField, -1);
    }
    End('}');
  }

  void ValueValue(const Message& m, const Reflection* r, const Descriptor* d) {
    const FieldDescriptor* kind = r->GetOneofFieldDescriptor(m, d->FindOneofByName("kind"));
    // Writing null here would not round-trip: Reader would turn it into a Value with null_value
    // set.
    if (kind == nullptr) FailConversion("a google.protobuf.Value holds no value");
    // Floating would write these as texts such as "NaN", and Reader would take them back as a
    // string_value.
    if (kind->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE && !std::isfinite(r->GetDouble(m, kind))) {
      FailConversion("a google.protobuf.Value cannot hold NaN or infinity");
    }
    FieldValue(m, r, kind, -1);
  }

  void LibraryValue(const Message& m) {
    google::protobuf::util::JsonPrintOptions options;
    // Both settings carry over the choices of this writer: the caller's wish for default values,
    // and enums as numbers.
    options.always_print_primitive_fields = defaults_;
    options.always_print_enums_as_ints = true;
    std::string text;
    const auto status = google::protobuf::util::MessageToJsonString(m, &text, options);
    if (!status.ok()) FailConversion(fmt::format("cannot write {}: {}", m.GetTypeName(), status.ToString()));
    // The library's text is parsed and written again, so that it gets the layout and escaping of
    // the rest of the output.
    JsonValue(Json::parse(text));
  }

  // Re-emits a JSON tree through the same helpers as messages. Members keep the order of the
  // library's text, because Json is the ordered type.
  void JsonValue(const Json& v) {
    if (v.is_object()) {
      bool first = true;
      Begin('{');
      for (const auto& [key, value] : v.items()) {
        Member(first, key);
        JsonValue(value);
      }
      End('}');
    } else if (v.is_array()) {
      bool first = true;
      Begin('[');
      for (const Json& value : v) {
        Separator(first);
        JsonValue(value);
      }
      End(']');
    } else if (v.is_string()) {
      String(v.get_ref<const std::string&>());
    } else {
      out_ += v.dump();
    }
  }

  bool spaced_;
  bool defaults_;
  std::string& out_;
};

// ---------------------------------------------------------------------------
// Reading.

const char* KindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::binary: return "binary";
    case Json::value_t::discarded: return "nothing";
    default: return "a number";
  }
}

// A value as error messages show it: numbers and literals as they are, texts by their
// size only, since a text may be a secret.
std::string Shown(const Json& v) {
  // Strings must be caught first: is_primitive is true for them too, and dump would show their
  // content.
  if (v.is_string()) return fmt::format("a text of {} bytes", v.get_ref<const std::string&>().size());
  if (v.is_primitive()) return v.dump();
  return KindName(v);
}

[[noreturn]] void WrongKind(const FieldDescriptor* f, const Json& v) {
  FailConversion(fmt::format("field {} cannot take {}", f->full_name(), KindName(v)));
}

// A double that is a whole number within T's range.
template <class T>
std::optional<T> WholeNumber(double d) {
  if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
  // Both bounds are exact doubles: -2^(bits-1) or 0, and 2^bits or 2^(bits-1).
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  // The numeric maximum itself would not do as a bound: for int64 it rounds up to 2^63 as a
  // double, and a test with <= would let 2^63 through to a cast that cannot hold it.
  const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
  if (d < lo || d >= hi) return std::nullopt;
  return static_cast<T>(d);
}

template <class T>
std::optional<T> IntegerFromText(std::string_view s) {
  T value{};
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // The integer pass comes first because it is exact over all 64 bits, while a double rounds above
  // 2^53.
  auto result = std::from_chars(begin, end, value);
  // The whole text has to be used up. For "1e3" the integer pass stops after the 1, so the second
  // pass reads it as 1000; "12x" fails both.
  if (result.ec == std::errc() && result.ptr == end) return value;
  // Exponent or fraction forms such as "1e3" or "5.0".
  double d = 0;
  auto fresult = std::from_chars(begin, end, d);
  if (fresult.ec == std::errc() && fresult.ptr == end) return WholeNumber<T>(d);
  return std::nullopt;
}

template <class T>
T ToInteger(const Json& v, const FieldDescriptor* f) {
  std::optional<T> value;
  // This test comes first, because is_number_integer is true for unsigned values as well. The
  // comparison is made in 64 bits before the cast: 4294967296 is refused for a uint32 instead of
  // turning into 0.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) value = static_cast<T>(u);
  } else if (v.is_number_integer()) {
    // nlohmann keeps only negative numbers here; positive ones are unsigned.
    const auto i = v.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (i >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
          i <= static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        value = static_cast<T>(i);
      }
    } else if (i >= 0 && static_cast<std::uint64_t>(i) <= std::numeric_limits<T>::max()) {
      value = static_cast<T>(i);
    }
  } else if (v.is_number_float()) {
    // The JSON parser makes 1.0 and 1e3 floats, yet they are whole, so they are accepted; 1.5 is
    // not.
    value = WholeNumber<T>(v.get<double>());
  } else if (v.is_string()) {
    // Texts have to be accepted, since Writer quotes 64-bit integers.
    value = IntegerFromText<T>(v.get_ref<const std::string&>());
  } else {
    WrongKind(f, v);
  }
  if (!value) FailConversion(fmt::format("field {} cannot take {}: not a whole number in range", f->full_name(), Shown(v)));
  return *value;
}

// Returns a double for float fields too; Set narrows it after the range check at the end here.
double ToFloating(const Json& v, const FieldDescriptor* f) {
  double d = 0;
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    // The text must be a number from end to end. A trailing blank fails, and so does a value past
    // the double range, such as "1e400".
    const auto result = std::from_chars(s.data(), s.data() + s.size(), d);
    // from_chars also takes "inf" and "nan"; the mapping knows only the three above.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(d)) {
      FailConversion(fmt::format("field {} cannot take {}: not a number", f->full_name(), Shown(v)));
    }
  } else {
    WrongKind(f, v);
  }
  // Converting a double beyond the float range is undefined behaviour, so it is refused before the
  // cast in Set: 1e39 fails for a float field and passes for a double one.
  if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT && std::isfinite(d) &&
      std::fabs(d) > std::numeric_limits<float>::max()) {
    FailConversion(fmt::format("field {} cannot take {}: out of range for a float", f->full_name(), Shown(v)));
  }
  return d;
}

// The enum number, or nothing for a value name the enum does not know (skipped,
// like an unknown member).
std::optional<int> ToEnum(const Json& v, const FieldDescriptor* f) {
  const EnumDescriptor* e = f->enum_type();
  if (v.is_null() && IsNullValueEnum(f)) return 0;
  if (v.is_string()) {
    // Names match exactly, including case. A number in quotes is looked up as a name as well, so
    // "1" counts as unknown.
    const auto* value = e->FindValueByName(v.get_ref<const std::string&>());
    if (value == nullptr) return std::nullopt;
    return value->number();
  }
  if (!v.is_number()) WrongKind(f, v);
  const int number = ToInteger<std::int32_t>(v, f);
  // Closed (proto2) enums hold only declared numbers.
  if (e->file()->syntax() == FileDescriptor::SYNTAX_PROTO2 && e->FindValueByNumber(number) == nullptr) {
    return std::nullopt;
  }
  // An open enum keeps an int32 it does not declare, and FieldValue writes the same number back.
  return number;
}

// Accepts both spellings of a field, fooBar and foo_bar. The JSON names of all fields are tried
// first, so where one field's JSON name is the schema name of another, the JSON name wins. Returns
// nullptr for an unknown member.
const FieldDescriptor* FindField(const Descriptor* d, const std::string& name) {
  for (int i = 0; i < d->field_count(); ++i) {
    if (d->field(i)->json_name() == name) return d->field(i);
  }
  return d->FindFieldByName(name);
}

class Reader {
 public:
  explicit Reader(int limit) : limit_(limit) {}

  // `open` is the number of JSON objects (and Struct lists) enclosing v.
  void MessageValue(const Json& v, Message& m, int open) {
    // m is filled in place and not cleared here. Parse clears the outermost message, and nested
    // ones belong to a field that was just cleared or an element that was just added.
    const Reflection* r = m.GetReflection();
    const Descriptor* d = m.GetDescriptor();
    switch (SpecialKind(d)) {
      case Special::Timestamp: {
        if (!v.is_string()) FailConversion(fmt::format("a timestamp cannot be {}", KindName(v)));
        std::int64_t seconds = 0;
        std::int32_t nanos = 0;
        ParseTimestamp(v.get_ref<const std::string&>(), seconds, nanos);
        r->SetInt64(&m, d->FindFieldByName("seconds"), seconds);
        r->SetInt32(&m, d->FindFieldByName("nanos"), nanos);
        return;
      }
      case Special::Struct:
        BeginMessage(open);
        if (!v.is_object()) FailConversion(fmt::format("a google.protobuf.Struct cannot be {}", KindName(v)));
        // The object v is itself the map, so it adds one level and its values stand one deeper.
        MapValue(v, m, d->FindFieldByName("fields"), open + 1);
        return;
      case Special::Value:
        ValueValue(v, m, r, d, open);
        return;
      case Special::ListValue: {
        BeginMessage(open);
        if (!v.is_array()) FailConversion(fmt::format("a google.protobuf.ListValue cannot be {}", KindName(v)));
        const FieldDescriptor* values = d->FindFieldByName("values");
        // A ListValue counts as a level although it is no JSON object; otherwise arrays nested in
        // arrays would recurse without meeting the limit.
        for (const Json& element : v) MessageValue(element, *r->AddMessage(&m, values), open + 1);
        return;
      }
      case Special::Library:
        LibraryValue(v, m, open);
        return;
      case Special::None:
        break;
    }
    BeginMessage(open);
    if (!v.is_object()) FailConversion(fmt::format("message {} cannot be {}", d->full_name(), KindName(v)));
    std::set<const OneofDescriptor*> oneofs;
    for (const auto& [key, value] : v.items()) {
      const FieldDescriptor* f = FindField(d, key);
      // Unknown members are skipped, so a text written with a newer schema can still be read.
      if (f == nullptr) continue;
      // Null leaves a field at its default, except where null is itself a value.
      if (value.is_null() && (f->is_repeated() || !TakesNull(f))) {
        // For a list of Value, null in place of the whole list empties it, whereas [null] gives
        // one element that holds null.
        r->ClearField(&m, f);
        continue;
      }
      // Null members that only mean "leave at default" were passed over above, so they do not
      // count as a second member. real_containing_oneof leaves out the oneofs that protobuf makes
      // up for optional scalars.
      if (const OneofDescriptor* o = f->real_containing_oneof(); o != nullptr && !oneofs.insert(o).second) {
        FailConversion(fmt::format("more than one member of oneof {} is given", o->full_name()));
      }
      // A field may appear under both of its names. Clearing makes the later one replace the
      // earlier instead of adding to it: fooBar [1] followed by foo_bar [2] leaves [2].
      r->ClearField(&m, f);
      if (f->is_map()) {
        // Two objects enclose each value of the map: the one of this message and the map's own.
        MapValue(value, m, f, open + 2);
      } else if (f->is_repeated()) {
        if (!value.is_array()) WrongKind(f, value);
        // The array is not counted, so elements stand at the same depth as a single value would.
        for (const Json& element : value) {
          if (element.is_null() && !TakesNull(f)) FailConversion(fmt::format("list {} cannot hold null", f->full_name()));
          Set(element, m, f, true, open + 1);
        }
      } else {
        Set(value, m, f, false, open + 1);
      }
    }
  }

 private:
  // The limit counts the objects open when a message value begins.
  void BeginMessage(int open) const {
    // The outermost message begins with open at 0. With a limit of 1 its child, begun at 1, is
    // still accepted and a grandchild at 2 is refused. The check runs before the content is
    // visited, so it also bounds the recursion of Reader.
    if (open > limit_) FailConversion(fmt::format("messages nest deeper than the limit of {}", limit_));
  }

  // Sets field f from v (adds an element when add); `open` counts the objects
  // enclosing v.
  void Set(const Json& v, Message& m, const FieldDescriptor* f, bool add, int open) {
    const Reflection* r = m.GetReflection();
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: {
        // The value is converted before the field is touched, here and in the other scalar cases,
        // so a refused one adds no element.
        const auto x = ToInteger<std::int32_t>(v, f);
        add ? r->AddInt32(&m, f, x) : r->SetInt32(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_UINT32: {
        const auto x = ToInteger<std::uint32_t>(v, f);
        add ? r->AddUInt32(&m, f, x) : r->SetUInt32(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_INT64: {
        const auto x = ToInteger<std::int64_t>(v, f);
        add ? r->AddInt64(&m, f, x) : r->SetInt64(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_UINT64: {
        const auto x = ToInteger<std::uint64_t>(v, f);
        add ? r->AddUInt64(&m, f, x) : r->SetUInt64(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_FLOAT: {
        // ToFloating has checked the range, so the cast can only round.
        const auto x = static_cast<float>(ToFloating(v, f));
        add ? r->AddFloat(&m, f, x) : r->SetFloat(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_DOUBLE: {
        const double x = ToFloating(v, f);
        add ? r->AddDouble(&m, f, x) : r->SetDouble(&m, f, x);
        break;
      }
      case FieldDescriptor::CPPTYPE_BOOL:
        if (!v.is_boolean()) WrongKind(f, v);
        add ? r->AddBool(&m, f, v.get<bool>()) : r->SetBool(&m, f, v.get<bool>());
        break;
      case FieldDescriptor::CPPTYPE_ENUM: {
        const auto x = ToEnum(v, f);
        // An unknown name leaves a singular field cleared and adds nothing to a list: a list of
        // two names, one of them unknown, ends up with one element.
        if (!x) break;
        add ? r->AddEnumValue(&m, f, *x) : r->SetEnumValue(&m, f, *x);
        break;
      }
      case FieldDescriptor::CPPTYPE_STRING: {
        if (!v.is_string()) WrongKind(f, v);
        const std::string& s = v.get_ref<const std::string&>();
        // Text and bytes share CPPTYPE_STRING, so only the schema type tells whether the JSON text
        // is Base64.
        std::string x = f->type() == FieldDescriptor::TYPE_BYTES ? DecodeBase64(s) : s;
        add ? r->AddString(&m, f, std::move(x)) : r->SetString(&m, f, std::move(x));
        break;
      }
      case FieldDescriptor::CPPTYPE_MESSAGE:
        // The nested message is created before it is read, so an empty object {} still makes the
        // field present.
        MessageValue(v, add ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), open);
        break;
    }
  }

  // A map field from the JSON object v; `open` counts the objects enclosing the
  // values, the map's own object included.
  void MapValue(const Json& v, Message& m, const FieldDescriptor* f, int open) {
    if (!v.is_object()) WrongKind(f, v);
    const Reflection* r = m.GetReflection();
    const FieldDescriptor* keyField = f->message_type()->map_key();
    const FieldDescriptor* valueField = f->message_type()->map_value();
    // Named references, not a structured binding: clang 14 (the fuzz build) cannot
    // capture a binding in the lambda below.
    for (const auto& item : v.items()) {
      const std::string& key = item.key();
      const Json& value = item.value();
      // Unlike a null member of a message, a null in a map cannot mean "leave at default", because
      // the key is there and needs a value.
      if (value.is_null() && !TakesNull(valueField)) FailConversion(fmt::format("map {} cannot hold null", f->full_name()));
      // An enum value name the enum does not know drops the entry.
      if (valueField->cpp_type() == FieldDescriptor::CPPTYPE_ENUM && !ToEnum(value, valueField)) continue;
      // Added only after the checks above, because an added entry stays in the map.
      Message& entry = *r->AddMessage(&m, f);
      const Reflection* er = entry.GetReflection();
      // Gives the key by its size, as Shown does with texts, and does not return.
      const auto badKey = [&]() {
        FailConversion(fmt::format("map {} cannot have a key of {} bytes that is no {}", f->full_name(), key.size(),
                         keyField->cpp_type_name()));
      };
      switch (keyField->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING: er->SetString(&entry, keyField, key); break;
        case FieldDescriptor::CPPTYPE_BOOL:
          if (key != "true" && key != "false") badKey();
          er->SetBool(&entry, keyField, key == "true");
          break;
        case FieldDescriptor::CPPTYPE_INT32: {
          // Keys arrive as texts, so they go through the same parser as quoted integers, and "1e3"
          // is the key 1000.
          const auto k = IntegerFromText<std::int32_t>(key);
          if (!k) badKey();
          er->SetInt32(&entry, keyField, *k);
          break;
        }
        case FieldDescriptor::CPPTYPE_UINT32: {
          const auto k = IntegerFromText<std::uint32_t>(key);
          if (!k) badKey();
          er->SetUInt32(&entry, keyField, *k);
          break;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
          const auto k = IntegerFromText<std::int64_t>(key);
          if (!k) badKey();
          er->SetInt64(&entry, keyField, *k);
          break;
        }
        case FieldDescriptor::CPPTYPE_UINT64: {
          const auto k = IntegerFromText<std::uint64_t>(key);
          if (!k) badKey();
          er->SetUInt64(&entry, keyField, *k);
          break;
        }
        default: badKey();
      }
      // The entry has a single value field, so this sets and does not add. An enum is converted a
      // second time here and cannot come back empty after the test above.
      Set(value, entry, valueField, false, open);
    }
  }

  void ValueValue(const Json& v, Message& m, const Reflection* r, const Descriptor* d, int open) {
    switch (v.type()) {
      // Setting 0 still selects null_value in the oneof, so Writer finds a kind and writes null.
      // Left unset, the Value could not be formatted.
      case Json::value_t::null: r->SetEnumValue(&m, d->FindFieldByName("null_value"), 0); break;
      case Json::value_t::boolean: r->SetBool(&m, d->FindFieldByName("bool_value"), v.get<bool>()); break;
      case Json::value_t::string:
        r->SetString(&m, d->FindFieldByName("string_value"), v.get<std::string>());
        break;
      case Json::value_t::object:
        // open is passed on unchanged, because the Struct or ListValue counts itself in
        // MessageValue; a Value adds no level of its own.
        MessageValue(v, *r->MutableMessage(&m, d->FindFieldByName("struct_value")), open);
        break;
      case Json::value_t::array:
        MessageValue(v, *r->MutableMessage(&m, d->FindFieldByName("list_value")), open);
        break;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float:
        // A Value has one number type, double, so the integer 1 is stored as 1.0 and written as 1
        // again.
        r->SetDouble(&m, d->FindFieldByName("number_value"), v.get<double>());
        break;
      default: FailConversion(fmt::format("a google.protobuf.Value cannot be {}", KindName(v)));
    }
  }

  void LibraryValue(const Json& v, Message& m, int open) {
    // Only an object counts as a level here; the types whose form is a bare text or number, such
    // as Duration, cannot nest.
    if (v.is_object()) BeginMessage(open);
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = true;
    // The library's converter reads text, not a Json tree, so this part of the document is written
    // out again for it.
    const auto status = google::protobuf::util::JsonStringToMessage(v.dump(), &m, options);
    // The library's message may quote the value; its code says enough.
    if (!status.ok()) {
      const std::string text = status.ToString();
      // The status text starts with its code and a colon, so a typical result is INVALID_ARGUMENT
      // alone. Without a colon find returns npos and substr keeps the whole text.
      FailConversion(fmt::format("cannot read {}: {}", m.GetTypeName(), text.substr(0, text.find(':'))));
    }
  }

  int limit_;
};

}  // namespace

// The text is built in a local string, so a failure halfway reaches the caller as an exception and
// never as partial output.
std::string ProtoJson::Format(const Message& message, const ProtoJsonFormatOptions& options) {
  std::string out;
  try {
    Writer(options, out).MessageValue(message);
  } catch (const Json::exception& e) {
    FailConversion(e.what());
  }
  return out;
}

// Replaces the content of message and does not merge into it. A text that is not JSON leaves it
// cleared, while a failure during reading leaves the fields set up to that point, so after an
// exception the content is not to be used.
void ProtoJson::Parse(std::string_view text, Message& message, const ProtoJsonParseOptions& options) {
  message.Clear();
  Json document;
  try {
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    FailConversion("not a JSON text " + DescribeJsonParseError(e));
  }
  try {
    // Nothing encloses the outermost value, hence the depth of 0.
    Reader(options.recursionLimit).MessageValue(document, message, 0);
  } catch (const Json::exception& e) {
    FailConversion(e.what());
  }
}

}  // namespace engine
