#pragma once
// ProtoJson: the protobuf JSON mapping as the client speaks it to the game server
// and on the room channel, written on the library's reflection.
//
// The library's own converter prints members in declaration order, writes enums by
// name and has no nesting limit. This helper writes members in field-number order,
// enums as numbers, 64-bit integers as strings and bytes as Base64, writes fields
// without presence at their defaults when asked, and parses with unknown members
// skipped and message nesting bounded.
//
//   engine::ProtoJsonFormatOptions frame;
//   frame.layout = engine::ProtoJsonLayout::Spaced;     // { "action": "echo", ... }
//   std::string text = engine::ProtoJson::Format(request, frame);
//
//   auto reply = engine::ProtoJson::Parse<ReplyMessage>(answerText);
//
// Strings are escaped by engine::JsonText: ill-formed UTF-8 in a string field is
// written as U+FFFD, never as a failure.
//
// Failures (text that is not JSON, a value of the wrong kind, nesting past the
// limit, a value with no JSON form: a timestamp outside years 1 to 9999, a
// google.protobuf.Value that holds nothing or a non-finite number, a well-known type
// the library's converter refuses) are thrown as engine::FormatException.
// A failed Parse leaves the target message valid but with unspecified contents.
// Stateless: any thread may format or parse, as long as no other thread writes the
// message being formatted or parsed into.

#include <google/protobuf/message.h>

#include <string>
#include <string_view>

namespace engine {

enum class ProtoJsonLayout {
  Compact,  // {"a":1,"b":[1,2],"c":{}}
  Spaced,   // { "a": 1, "b": [ 1, 2 ], "c": { } }: the room-channel frame layout
};

struct ProtoJsonFormatOptions {
  // Write fields without presence (plain scalars, strings, bytes, enums, lists,
  // maps) also at their default value. Fields with presence (message fields,
  // `optional` scalars, oneof members) are written exactly when set, either way.
  // Every wire use writes defaults; diagnostics turn it off.
  bool formatDefaultValues = true;
  ProtoJsonLayout layout = ProtoJsonLayout::Compact;
};

struct ProtoJsonParseOptions {
  // A message value may begin while at most this many JSON objects are open, so
  // messages nest at most recursionLimit + 1 levels, the outermost counting as one.
  // Inside a google.protobuf.Struct its lists count like objects.
  int recursionLimit = 10;
};

class ProtoJson {
 public:
  static std::string Format(const google::protobuf::Message& message,
                            const ProtoJsonFormatOptions& options = {});

  // Clears `message`, then fills it from `text`. Members naming no field are
  // skipped, whatever their value; a field may be named by its JSON name or its
  // declared name; enums are taken by name or number, integers of any width as
  // JSON numbers or decimal strings.
  static void Parse(std::string_view text, google::protobuf::Message& message,
                    const ProtoJsonParseOptions& options = {});

  template <class T>
  static T Parse(std::string_view text, const ProtoJsonParseOptions& options = {}) {
    T message;
    Parse(text, message, options);
    return message;
  }
};

}  // namespace engine
