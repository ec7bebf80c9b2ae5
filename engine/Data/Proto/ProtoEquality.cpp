/*
 * Compares and hashes protobuf messages by value through descriptors and reflection, without code
 * for particular message types. Both walks visit the plain fields, then the real oneofs, then the
 * unknown fields, and go down into sub-messages through Slot, which lets singular values, list
 * elements and map values share one switch. The two walks must stay in step: whatever
 * MessageEquals treats as equal has to give the same MessageHash, so a change to a rule in one
 * needs its counterpart in the other.
 */
#include "engine/Data/Proto/ProtoEquality.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::OneofDescriptor;
using google::protobuf::Reflection;
using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

// One value of a field: the singular value when index < 0, else list element index.
struct Slot {
  // Held by reference: a Slot is valid only as long as the message it points into, which is why
  // they are made on the spot and not stored.
  const Message& m;
  const Reflection* r;
  const FieldDescriptor* f;
  int index;
};

Slot SingularSlot(const Message& m, const FieldDescriptor* f) { return {m, m.GetReflection(), f, -1}; }

std::uint32_t FloatBits(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::uint64_t DoubleBits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Folds the upper 32 bits into the lower, so both count even where size_t has 32 bits:
// 0x0000000100000002 gives 1 ^ 2 = 3. Zero stays zero, which SlotHash relies on for default
// values.
std::size_t Halves(std::uint64_t v) { return static_cast<std::size_t>(static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32)); }

// Spreads the input over the whole word: the shifts carry high bits down and the multiplication
// carries low bits up. Zero maps to zero.
std::size_t Mix(std::size_t h) {
  auto x = static_cast<std::uint64_t>(h);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}

// Declared ahead because the recursion is mutual: the slot functions call these for sub-messages,
// and these call the slot functions for each field.
bool MessageEquals(const Message& a, const Message& b);
std::size_t MessageHash(const Message& m);

// Both slots must name the same field and be of the same kind: the field and the choice between
// singular and list access are taken from `a` alone and applied to `b`.
bool SlotEquals(const Slot& a, const Slot& b) {
  const bool rep = a.index >= 0;
  const FieldDescriptor* f = a.f;
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return (rep ? a.r->GetRepeatedInt32(a.m, f, a.index) : a.r->GetInt32(a.m, f)) ==
             (rep ? b.r->GetRepeatedInt32(b.m, f, b.index) : b.r->GetInt32(b.m, f));
    case FieldDescriptor::CPPTYPE_UINT32:
      return (rep ? a.r->GetRepeatedUInt32(a.m, f, a.index) : a.r->GetUInt32(a.m, f)) ==
             (rep ? b.r->GetRepeatedUInt32(b.m, f, b.index) : b.r->GetUInt32(b.m, f));
    case FieldDescriptor::CPPTYPE_INT64:
      return (rep ? a.r->GetRepeatedInt64(a.m, f, a.index) : a.r->GetInt64(a.m, f)) ==
             (rep ? b.r->GetRepeatedInt64(b.m, f, b.index) : b.r->GetInt64(b.m, f));
    case FieldDescriptor::CPPTYPE_UINT64:
      return (rep ? a.r->GetRepeatedUInt64(a.m, f, a.index) : a.r->GetUInt64(a.m, f)) ==
             (rep ? b.r->GetRepeatedUInt64(b.m, f, b.index) : b.r->GetUInt64(b.m, f));
    case FieldDescriptor::CPPTYPE_FLOAT:
      return FloatBits(rep ? a.r->GetRepeatedFloat(a.m, f, a.index) : a.r->GetFloat(a.m, f)) ==
             FloatBits(rep ? b.r->GetRepeatedFloat(b.m, f, b.index) : b.r->GetFloat(b.m, f));
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return DoubleBits(rep ? a.r->GetRepeatedDouble(a.m, f, a.index) : a.r->GetDouble(a.m, f)) ==
             DoubleBits(rep ? b.r->GetRepeatedDouble(b.m, f, b.index) : b.r->GetDouble(b.m, f));
    case FieldDescriptor::CPPTYPE_BOOL:
      return (rep ? a.r->GetRepeatedBool(a.m, f, a.index) : a.r->GetBool(a.m, f)) ==
             (rep ? b.r->GetRepeatedBool(b.m, f, b.index) : b.r->GetBool(b.m, f));
    // Enums are compared as plain numbers, so a value that has no name in the enum still compares
    // correctly.
    case FieldDescriptor::CPPTYPE_ENUM:
      return (rep ? a.r->GetRepeatedEnumValue(a.m, f, a.index) : a.r->GetEnumValue(a.m, f)) ==
             (rep ? b.r->GetRepeatedEnumValue(b.m, f, b.index) : b.r->GetEnumValue(b.m, f));
    case FieldDescriptor::CPPTYPE_STRING: {
      // Reflection may return a reference to the field's own string or fill the scratch string and
      // return that. Each side needs its own scratch, or the second read could overwrite the first
      // before they are compared.
      std::string sa;
      std::string sb;
      return (rep ? a.r->GetRepeatedStringReference(a.m, f, a.index, &sa) : a.r->GetStringReference(a.m, f, &sa)) ==
             (rep ? b.r->GetRepeatedStringReference(b.m, f, b.index, &sb) : b.r->GetStringReference(b.m, f, &sb));
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return MessageEquals(rep ? a.r->GetRepeatedMessage(a.m, f, a.index) : a.r->GetMessage(a.m, f),
                           rep ? b.r->GetRepeatedMessage(b.m, f, b.index) : b.r->GetMessage(b.m, f));
  }
  return false;
}

// Zero for every default scalar, so that an `optional` set to its default hashes
// like an unset one.
std::size_t SlotHash(const Slot& s) {
  const bool rep = s.index >= 0;
  const FieldDescriptor* f = s.f;
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      // Going through uint32 keeps a negative number from being sign-extended: -1 becomes
      // 4294967295 also where size_t has 64 bits.
      return static_cast<std::uint32_t>(rep ? s.r->GetRepeatedInt32(s.m, f, s.index) : s.r->GetInt32(s.m, f));
    case FieldDescriptor::CPPTYPE_UINT32:
      return rep ? s.r->GetRepeatedUInt32(s.m, f, s.index) : s.r->GetUInt32(s.m, f);
    case FieldDescriptor::CPPTYPE_INT64:
      return Halves(static_cast<std::uint64_t>(rep ? s.r->GetRepeatedInt64(s.m, f, s.index) : s.r->GetInt64(s.m, f)));
    case FieldDescriptor::CPPTYPE_UINT64:
      return Halves(rep ? s.r->GetRepeatedUInt64(s.m, f, s.index) : s.r->GetUInt64(s.m, f));
    case FieldDescriptor::CPPTYPE_FLOAT:
      return FloatBits(rep ? s.r->GetRepeatedFloat(s.m, f, s.index) : s.r->GetFloat(s.m, f));
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return Halves(DoubleBits(rep ? s.r->GetRepeatedDouble(s.m, f, s.index) : s.r->GetDouble(s.m, f)));
    case FieldDescriptor::CPPTYPE_BOOL:
      return (rep ? s.r->GetRepeatedBool(s.m, f, s.index) : s.r->GetBool(s.m, f)) ? 1 : 0;
    case FieldDescriptor::CPPTYPE_ENUM:
      return static_cast<std::uint32_t>(rep ? s.r->GetRepeatedEnumValue(s.m, f, s.index) : s.r->GetEnumValue(s.m, f));
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      const std::string& text =
          rep ? s.r->GetRepeatedStringReference(s.m, f, s.index, &scratch) : s.r->GetStringReference(s.m, f, &scratch);
      // std::hash promises no particular value for empty text, so the zero for a default string is
      // set by hand.
      return text.empty() ? 0 : std::hash<std::string_view>{}(text);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return MessageHash(rep ? s.r->GetRepeatedMessage(s.m, f, s.index) : s.r->GetMessage(s.m, f));
  }
  return 0;
}

// A map's entries by key; of two entries with the same key the later one counts,
// as it does for the map itself.
std::map<std::string, const Message*> MapEntries(const Message& m, const FieldDescriptor* f) {
  // Reflection shows a map field as a list of entry messages. The result points at those entries,
  // so the message must stay alive and unchanged while it is used.
  const Reflection* r = m.GetReflection();
  const FieldDescriptor* keyField = f->message_type()->map_key();
  std::map<std::string, const Message*> entries;
  const int size = r->FieldSize(m, f);
  for (int i = 0; i < size; ++i) {
    const Message& entry = r->GetRepeatedMessage(m, f, i);
    const Reflection* er = entry.GetReflection();
    // Keys of all types become text so that one map type serves them all. Within a field the key
    // type is fixed, so different keys cannot end up as the same text.
    std::string key;
    switch (keyField->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: key = std::to_string(er->GetInt32(entry, keyField)); break;
      case FieldDescriptor::CPPTYPE_UINT32: key = std::to_string(er->GetUInt32(entry, keyField)); break;
      case FieldDescriptor::CPPTYPE_INT64: key = std::to_string(er->GetInt64(entry, keyField)); break;
      case FieldDescriptor::CPPTYPE_UINT64: key = std::to_string(er->GetUInt64(entry, keyField)); break;
      case FieldDescriptor::CPPTYPE_BOOL: key = er->GetBool(entry, keyField) ? "1" : "0"; break;
      default: key = er->GetString(entry, keyField); break;
    }
    entries.insert_or_assign(std::move(key), &entry);
  }
  return entries;
}

bool MapEquals(const Message& a, const Message& b, const FieldDescriptor* f) {
  const auto ea = MapEntries(a, f);
  const auto eb = MapEntries(b, f);
  // Sizes are counted after duplicate keys have been merged. With equal sizes, finding every key
  // of `a` in `b` proves that the key sets are the same, so no second pass from `b` is needed.
  if (ea.size() != eb.size()) return false;
  const FieldDescriptor* valueField = f->message_type()->map_value();
  for (const auto& [key, entry] : ea) {
    const auto other = eb.find(key);
    if (other == eb.end() || !SlotEquals(SingularSlot(*entry, valueField), SingularSlot(*other->second, valueField))) {
      return false;
    }
  }
  return true;
}

std::size_t MapHash(const Message& m, const FieldDescriptor* f) {
  const FieldDescriptor* valueField = f->message_type()->map_value();
  std::size_t h = 0;
  // A sum does not depend on the order of the entries.
  for (const auto& [key, entry] : MapEntries(m, f)) {
    // The outer Mix binds each key to its value before the sum. {1:2, 3:4} and {1:4, 3:2}
    // therefore add up different terms, not the same parts in another order. An empty map gives 0.
    h += Mix(std::hash<std::string>{}(key) ^ Mix(SlotHash(SingularSlot(*entry, valueField))));
  }
  return h;
}

bool ListEquals(const Message& a, const Message& b, const FieldDescriptor* f) {
  const Reflection* ra = a.GetReflection();
  const Reflection* rb = b.GetReflection();
  const int size = ra->FieldSize(a, f);
  // Also protects the loop, which uses indexes from `a` to read `b`.
  if (size != rb->FieldSize(b, f)) return false;
  for (int i = 0; i < size; ++i) {
    if (!SlotEquals({a, ra, f, i}, {b, rb, f, i})) return false;
  }
  return true;
}

std::size_t ListHash(const Message& m, const FieldDescriptor* f) {
  const Reflection* r = m.GetReflection();
  std::size_t h = 17;
  const int size = r->FieldSize(m, f);
  // Multiplying at each step makes the order count, as it does in ListEquals: [1, 2] gives
  // (17*31+1)*31+2 = 16370, while [2, 1] gives 16400.
  for (int i = 0; i < size; ++i) h = h * 31 + SlotHash({m, r, f, i});
  return h;
}

// Always eight bytes, in the machine's own byte order. That is enough for comparing and hashing
// within one process, but the text is not a format to store or send.
void AppendRaw(std::string& out, std::uint64_t v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Unknown fields in a form where equal sets give equal text: values grouped by
// field number and wire type, each group in the order read; the order between
// groups does not count.
std::string CanonicalUnknown(const UnknownFieldSet& set) {
  // The sorted map removes the order between groups: field 5 then field 6 gives the same text as 6
  // then 5. Two varints of field 5 stay in the order read, so 1, 2 and 2, 1 remain different.
  std::map<std::pair<int, int>, std::vector<std::string>> groups;
  for (int i = 0; i < set.field_count(); ++i) {
    const UnknownField& u = set.field(i);
    std::string value;
    switch (u.type()) {
      case UnknownField::TYPE_VARINT: AppendRaw(value, u.varint()); break;
      case UnknownField::TYPE_FIXED32: AppendRaw(value, u.fixed32()); break;
      case UnknownField::TYPE_FIXED64: AppendRaw(value, u.fixed64()); break;
      case UnknownField::TYPE_LENGTH_DELIMITED: value = u.length_delimited(); break;
      // Recursion puts the fields inside a group into the same order-free form.
      case UnknownField::TYPE_GROUP: value = CanonicalUnknown(u.group()); break;
    }
    groups[{u.number(), static_cast<int>(u.type())}].push_back(std::move(value));
  }
  std::string out;
  for (const auto& [key, values] : groups) {
    AppendRaw(out, static_cast<std::uint64_t>(key.first));
    AppendRaw(out, static_cast<std::uint64_t>(key.second));
    // The counts and lengths keep the joined text unambiguous: "ab", "c" and "a", "bc" would both
    // run together as "abc", but their lengths 2, 1 and 1, 2 tell them apart.
    AppendRaw(out, values.size());
    for (const std::string& v : values) {
      AppendRaw(out, v.size());
      out += v;
    }
  }
  return out;
}

bool MessageEquals(const Message& a, const Message& b) {
  if (&a == &b) return true;
  const Descriptor* d = a.GetDescriptor();
  // Descriptors are compared by address, so messages of different types are unequal even when
  // their fields match.
  if (d != b.GetDescriptor()) return false;
  const Reflection* ra = a.GetReflection();
  const Reflection* rb = b.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (f->real_containing_oneof() != nullptr) continue;  // compared by oneof below
    if (f->is_map()) {
      if (!MapEquals(a, b, f)) return false;
    } else if (f->is_repeated()) {
      if (!ListEquals(a, b, f)) return false;
    } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      // For sub-messages presence does count: one that is set but empty differs from one that is
      // not set. GetMessage alone would hide this, since it returns a default instance for an
      // unset field.
      const bool has = ra->HasField(a, f);
      if (has != rb->HasField(b, f)) return false;
      if (has && !SlotEquals(SingularSlot(a, f), SingularSlot(b, f))) return false;
    } else if (!SlotEquals(SingularSlot(a, f), SingularSlot(b, f))) {
      return false;  // `optional` scalars by value: presence does not count
    }
  }
  // Real oneofs come before the synthetic ones of `optional` fields.
  for (int i = 0; i < d->real_oneof_decl_count(); ++i) {
    const OneofDescriptor* o = d->oneof_decl(i);
    const FieldDescriptor* fa = ra->GetOneofFieldDescriptor(a, o);
    // The active field itself must match, so a oneof holding an int field set to 0 differs from
    // one with nothing set, unlike an `optional` scalar. Two unset oneofs both give null and pass.
    if (fa != rb->GetOneofFieldDescriptor(b, o)) return false;
    if (fa != nullptr && !SlotEquals(SingularSlot(a, fa), SingularSlot(b, fa))) return false;
  }
  const UnknownFieldSet& ua = ra->GetUnknownFields(a);
  const UnknownFieldSet& ub = rb->GetUnknownFields(b);
  // Settles the common case without building any text; the canonical form is needed only when both
  // sides have unknown fields.
  if (ua.empty() || ub.empty()) return ua.empty() == ub.empty();
  return CanonicalUnknown(ua) == CanonicalUnknown(ub);
}

// Parts are joined by XOR, so the order in which fields are visited does not affect the result.
// Starting from 1 gives a set but empty sub-message of plain scalar fields the hash 1, where an
// unset one adds nothing to its parent.
std::size_t MessageHash(const Message& m) {
  const Descriptor* d = m.GetDescriptor();
  const Reflection* r = m.GetReflection();
  std::size_t h = 1;
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (f->real_containing_oneof() != nullptr) continue;
    if (f->is_map()) {
      h ^= MapHash(m, f);
    } else if (f->is_repeated()) {
      h ^= ListHash(m, f);
    } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (r->HasField(m, f)) h ^= SlotHash(SingularSlot(m, f));
    } else {
      h ^= SlotHash(SingularSlot(m, f));
    }
  }
  for (int i = 0; i < d->real_oneof_decl_count(); ++i) {
    if (const FieldDescriptor* f = r->GetOneofFieldDescriptor(m, d->oneof_decl(i)); f != nullptr) {
      // The field number brings in which member is active: equal values in two members of the
      // oneof contribute differently, and a member numbered 3 holding 0 still changes the hash by
      // 3.
      h ^= static_cast<std::size_t>(f->number());
      h ^= SlotHash(SingularSlot(m, f));
    }
  }
  const UnknownFieldSet& unknown = r->GetUnknownFields(m);
  // Uses the same canonical text as the comparison, so sets that differ only in the order between
  // groups hash alike.
  if (!unknown.empty()) h ^= std::hash<std::string>{}(CanonicalUnknown(unknown));
  return h;
}

}  // namespace

bool ProtoEquality::Equals(const Message& a, const Message& b) { return MessageEquals(a, b); }

// Meant for hash tables in memory: std::hash may give other values with another standard library,
// so the result should not be stored or sent.
std::size_t ProtoEquality::Hash(const Message& message) { return MessageHash(message); }

}  // namespace engine
