#pragma once
// RecordText: reading the game-record texts the room channel delivers, from outside
// input, without building a JSON tree: a delivered text is either one record or a batch
// {"data":["<record>",...]}, and of a record only its header ("ua", "uid", "time") is
// read; subscribers read the payload themselves (WSSyncData<T>::ConvertTo).
//
//   std::vector<std::string> records;
//   switch (hv::SplitRecordText(text, records)) { ... }     // Batch: records filled
//   if (auto header = hv::ReadRecordHeader(records[0])) use(header->ua, header->uid);
//
// The whole text is checked as JSON (strings, escapes, numbers, nesting up to
// kMaxRecordDepth levels); keys named twice keep the last value, as the JSON reader of
// the payloads does. Strings are not checked for well-formed UTF-8 here: the payload's
// reader refuses those. Pure functions, thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr int kMaxRecordDepth = 32;

enum class RecordTextKind {
  Invalid,  // not a JSON object, malformed, or nested too deeply
  Record,   // one record: the text itself
  Batch,    // a non-empty list of texts under "data"
};

// Clears `records`, then fills it with the texts of a batch (decoded, in order).
RecordTextKind SplitRecordText(std::string_view text, std::vector<std::string>& records);

struct RecordHeader {
  int32_t ua = 0;
  uint32_t uid = 0;   // 0 when the text names none
  int64_t time = 0;
};

// None when the text is not a well-formed JSON object within the depth limit, has no
// "ua", or has a header member of the wrong type or out of its range (a fraction, a
// negative uid, a kind beyond 32 bits).
std::optional<RecordHeader> ReadRecordHeader(std::string_view text);

// The record with every string member `key` of its "data" object that decodes to more
// than `maxBytes` replaced by an empty string, and `longest` the decoded size of the
// longest of them; none when there is no such member or the text is not a well-formed
// record. Found by one pass over the text, so a record with a long text in it can be
// cut before the payload's reader builds a tree of it.
std::optional<std::string> WithoutLongDataString(std::string_view text, std::string_view key, std::size_t maxBytes,
                                                 std::size_t& longest);

}  // namespace hv
