/*
 * Reads room frames and relayed records from JSON text and writes frames back out as text. Each
 * read goes through ParseChecked, which drives CheckedTreeBuilder; for records, FaultOf then turns
 * a failed read into a RecordFault. A relay payload is either one record or an object whose "data"
 * is a non-empty array of strings, each string being a record read on its own. ParseRelayPayload
 * makes each record carry the sender's uid, while ParseAIRelayPayload leaves records unchanged and
 * keeps those whose uid mayOwn accepts. In a batch, a refused record does not stop the others.
 */
#include "devserver/rooms/RoomFrames.h"

#include "devserver/transport/BoundedJson.h"

#include <algorithm>
#include <utility>

namespace hv::devserver {

namespace {

// The parser's tree, built as its own is, that notes an object naming a key twice as
// it goes (the object does not grow by the second one): one read of the text, where a
// parse and a search for repeated keys (JsonHasRepeatedKeys) read it twice.
class CheckedTreeBuilder {
 public:
  using number_integer_t = RoomFrame::number_integer_t;
  using number_unsigned_t = RoomFrame::number_unsigned_t;
  using number_float_t = RoomFrame::number_float_t;
  using string_t = RoomFrame::string_t;
  using binary_t = RoomFrame::binary_t;

  explicit CheckedTreeBuilder(RoomFrame& root) : root_(root) {}

  bool null() {
    Put(nullptr);
    return true;
  }
  bool boolean(bool value) {
    Put(value);
    return true;
  }
  bool number_integer(number_integer_t value) {
    Put(value);
    return true;
  }
  bool number_unsigned(number_unsigned_t value) {
    Put(value);
    return true;
  }
  bool number_float(number_float_t value, const string_t& /*text*/) {
    Put(value);
    return true;
  }
  bool string(string_t& value) {
    Put(value);
    return true;
  }
  // JSON text has no binary values; the parser's SAX interface still asks for this handler.
  bool binary(binary_t& value) {
    Put(std::move(value));
    return true;
  }
  bool start_object(std::size_t /*size*/) {
    open_.push_back(Put(RoomFrame::value_t::object));
    return true;
  }
  // operator[] adds a null member for a new key and finds the old one for a repeat, so an
  // unchanged size means a repeat. For {"a":1,"a":2} the size goes 0 to 1, then stays 1 and sets
  // the flag. Reading goes on, with the later value replacing the earlier one.
  bool key(string_t& key) {
    auto& object = open_.back()->get_ref<RoomFrame::object_t&>();
    const std::size_t before = object.size();
    member_ = &object[key];
    repeatedKey = repeatedKey || object.size() == before;
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*size*/) {
    open_.push_back(Put(RoomFrame::value_t::array));
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  // Returning false makes sax_parse return false, so malformed text is reported without an
  // exception.
  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& /*error*/) {
    return false;
  }

  bool repeatedKey = false;

 private:
  template <class Value>
  RoomFrame* Put(Value&& value) {
    // Nothing is open only for the outermost value, which becomes the root.
    if (open_.empty()) {
      root_ = RoomFrame(std::forward<Value>(value));
      return &root_;
    }
    RoomFrame& parent = *open_.back();
    if (parent.is_array()) {
      auto& array = parent.get_ref<RoomFrame::array_t&>();
      array.emplace_back(std::forward<Value>(value));
      return &array.back();
    }
    *member_ = RoomFrame(std::forward<Value>(value));
    return member_;
  }

  RoomFrame& root_;
  // These pointers stay valid because a container gains no elements while one nested in it is
  // still open.
  std::vector<RoomFrame*> open_;  // the arrays and objects being read, innermost last
  RoomFrame* member_ = nullptr;   // the value of the object's key just read
};

// Parsed outside JSON, or discarded when malformed, too deep, of too many values or
// naming a key twice.
RoomFrame ParseChecked(std::string_view text, bool& repeatedKey) {
  repeatedKey = false;
  // Both limits are checked on the raw text, before any tree is built.
  if (JsonTooDeep(text) || JsonTooManyElements(text, kMaxRoomJsonElements)) return RoomFrame(RoomFrame::value_t::discarded);
  RoomFrame parsed;
  CheckedTreeBuilder builder(parsed);
  // Malformed text returns before the flag is copied out, so a text that repeats a key and then
  // breaks off counts as malformed, not as a repeat.
  if (!RoomFrame::sax_parse(text, &builder)) return RoomFrame(RoomFrame::value_t::discarded);
  repeatedKey = builder.repeatedKey;
  return repeatedKey ? RoomFrame(RoomFrame::value_t::discarded) : parsed;
}

// Why `text` gave `parsed`, when that is not an object: asked again only for a refusal.
std::optional<RecordFault> FaultOf(std::string_view text, const RoomFrame& parsed, bool repeatedKey) {
  // This has to come first: a repeated key also leaves a discarded tree, which would otherwise end
  // up as NotJson.
  if (repeatedKey) return RecordFault::RepeatedKey;
  if (!parsed.is_discarded()) return parsed.is_object() ? std::nullopt : std::optional(RecordFault::NotAnObject);
  if (JsonTooDeep(text)) return RecordFault::TooDeep;
  if (JsonTooManyElements(text, kMaxRoomJsonElements)) return RecordFault::TooManyValues;
  return RecordFault::NotJson;
}

// Compares in 64 bits, so -1 does not match uid 4294967295. A float such as 7.0 or a string "7"
// matches no uid.
bool IsUid(const RoomFrame& value, std::uint32_t uid) {
  return value.is_number_unsigned() ? value.get<std::uint64_t>() == uid
                                    : value.is_number_integer() && value.get<std::int64_t>() == static_cast<std::int64_t>(uid);
}

}  // namespace

// Compact output with non-ASCII characters left as they are. Invalid UTF-8 is replaced, where the
// default handler would throw.
std::string WriteRoomFrame(const RoomFrame& frame) {
  return frame.dump(-1, ' ', false, RoomFrame::error_handler_t::replace);
}

ParsedRoomFrame ParseRoomFrame(std::string_view text) {
  ParsedRoomFrame out;
  bool repeatedKey = false;
  RoomFrame frame = ParseChecked(text, repeatedKey);
  if (repeatedKey) {
    out.result = RoomFrameRead::RepeatedKey;
    return out;
  }
  if (frame.is_discarded() || !frame.is_object()) return out;
  auto action = frame.find("action");
  if (action == frame.end() || !action->is_string()) return out;
  // The action is copied out before the frame is moved, since the iterator points into the frame.
  out.action = action->get<std::string>();
  out.frame = std::move(frame);
  out.result = RoomFrameRead::Ok;
  return out;
}

const char* Describe(RecordFault fault) {
  switch (fault) {
    case RecordFault::NotJson: return "not JSON";
    case RecordFault::TooDeep: return "nested too deep";
    case RecordFault::TooManyValues: return "of too many values";
    case RecordFault::NotAnObject: return "not a JSON object";
    case RecordFault::RepeatedKey: return "naming a key twice";
    case RecordFault::ChatLineTooLong: return "a chat line over its bound";
    case RecordFault::UidNotOwned: return "with a uid the sender may not own";
  }
  return "refused";
}

// The index into faults is the numeric value of a RecordFault, so the two must stay in step. A
// count of 2 for NotJson alone gives "2 not JSON"; with no faults the text is empty.
std::string RelayPayload::DescribeFaults() const {
  std::string text;
  for (std::size_t i = 0; i < faults.size(); ++i) {
    if (faults[i] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(faults[i]) + " " + Describe(static_cast<RecordFault>(i));
  }
  return text;
}

namespace {

// SealRecord of a text ParseChecked has read already.
std::optional<std::string> SealParsed(std::string_view text, RoomFrame record, bool repeatedKey,
                                      std::uint32_t senderUid, RecordFault& fault) {
  // `record` must be the parse of this same `text`, since the faults, the length check and the
  // unchanged return all use the text.
  if (auto why = FaultOf(text, record, repeatedKey)) {
    fault = *why;
    return std::nullopt;
  }
  // The bound holds only for records whose "ua" is the chat kind; longer records of other kinds
  // pass.
  if (text.size() > kMaxTextChatRecordBytes) {
    auto ua = record.find("ua");
    if (ua != record.end() && ua->is_number_integer() && ua->get<std::int64_t>() == kTextChatKind) {
      fault = RecordFault::ChatLineTooLong;
      return std::nullopt;
    }
  }
  auto uid = record.find("uid");
  if (uid != record.end() && IsUid(*uid, senderUid)) return std::string(text);  // byte for byte
  // Adds the uid or overwrites the one given: from sender 7, {"uid":9} goes out as {"uid":7}. Only
  // this path writes the record anew, so spacing may change.
  record["uid"] = senderUid;
  return WriteRoomFrame(record);
}

}  // namespace

std::optional<std::string> SealRecord(std::string_view text, std::uint32_t senderUid, RecordFault& fault) {
  bool repeatedKey = false;
  RoomFrame record = ParseChecked(text, repeatedKey);
  return SealParsed(text, std::move(record), repeatedKey, senderUid, fault);
}

namespace {

std::optional<std::string> CheckAIRecord(std::string_view text, const std::function<bool(std::uint32_t)>& mayOwn,
                                         RecordFault& fault) {
  bool repeatedKey = false;
  RoomFrame record = ParseChecked(text, repeatedKey);
  if (auto why = FaultOf(text, record, repeatedKey)) {
    fault = *why;
    return std::nullopt;
  }
  // Set ahead for both refusals below. It stays set on success too, so callers may read `fault`
  // only when no record comes back.
  fault = RecordFault::UidNotOwned;
  auto uid = record.find("uid");
  if (uid == record.end() || !uid->is_number_integer()) return std::nullopt;
  // The cap keeps a huge unsigned value positive in the signed type: 18446744073709551615 becomes
  // 8589934592, still above the 32-bit limit tested next.
  const std::int64_t value = uid->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                             uid->get<std::uint64_t>(), 1ull << 33))
                                                       : uid->get<std::int64_t>();
  // The range test runs before mayOwn, so the cast loses nothing and uid 0 is refused without
  // asking.
  if (value < 1 || value > 0xFFFFFFFFll || !mayOwn(static_cast<std::uint32_t>(value))) return std::nullopt;
  return std::string(text);
}

}  // namespace

RelayPayload ParseAIRelayPayload(std::string_view data, const std::function<bool(std::uint32_t)>& mayOwn) {
  RelayPayload payload;
  bool repeatedKey = false;
  RoomFrame parsed = ParseChecked(data, repeatedKey);
  // A fault in the outer text refuses the whole payload, while a fault inside a batch item refuses
  // that item alone.
  if (auto why = FaultOf(data, parsed, repeatedKey)) {
    payload.Refuse(*why);
    return payload;
  }
  auto list = parsed.find("data");
  // The emptiness test is needed because all_of is true for an empty list. An empty or mixed list,
  // such as ["{}",5], makes the whole object count as a single record.
  if (list != parsed.end() && list->is_array() && !list->empty() &&
      std::all_of(list->begin(), list->end(), [](const RoomFrame& item) { return item.is_string(); })) {
    payload.isBatch = true;
    for (const auto& item : *list) {
      RecordFault fault{};
      if (auto record = CheckAIRecord(item.get<std::string>(), mayOwn, fault)) {
        payload.records.push_back(std::move(*record));
      } else {
        payload.Refuse(fault);
      }
    }
    return payload;
  }
  RecordFault fault{};
  if (auto record = CheckAIRecord(data, mayOwn, fault)) {
    payload.records.push_back(std::move(*record));
  } else {
    payload.Refuse(fault);
  }
  return payload;
}

RelayPayload ParseRelayPayload(std::string_view data, std::uint32_t senderUid) {
  RelayPayload payload;
  bool repeatedKey = false;
  RoomFrame parsed = ParseChecked(data, repeatedKey);
  // Settled here, which is why SealParsed can be given false for repeatedKey at the end.
  if (repeatedKey) {
    payload.Refuse(RecordFault::RepeatedKey);
    return payload;
  }
  // Text that failed to parse, or is not an object, skips this block and gets its fault from
  // SealParsed.
  if (parsed.is_object()) {
    auto list = parsed.find("data");
    if (list != parsed.end() && list->is_array() && !list->empty()) {
      bool allTexts = true;
      for (const auto& item : *list) allTexts = allTexts && item.is_string();
      if (allTexts) {
        // Set before the items are read, so a batch with every item refused is still marked as
        // one.
        payload.isBatch = true;
        for (const auto& item : *list) {
          RecordFault fault{};
          if (auto record = SealRecord(item.get<std::string>(), senderUid, fault)) {
            payload.records.push_back(std::move(*record));
          } else {
            payload.Refuse(fault);
          }
        }
        return payload;
      }
    }
  }
  // One record: sealed from what was read above, not read again.
  RecordFault fault{};
  if (auto record = SealParsed(data, std::move(parsed), false, senderUid, fault)) {
    payload.records.push_back(std::move(*record));
  } else {
    payload.Refuse(fault);
  }
  return payload;
}

}  // namespace hv::devserver
