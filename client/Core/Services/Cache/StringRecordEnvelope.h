#pragma once
// StringRecordEnvelope: the binary envelope of the cache's list file: one root string in
// the records of the published binary serialisation format [MS-NRBF], padded with zero
// bytes to the 256-byte buffer (doubled as often as needed) it was written into.

#include "engine/Data/Bytes.h"

#include <string>
#include <string_view>

namespace hv {

class StringRecordEnvelope {
 public:
  static engine::Bytes Wrap(std::string_view text);
  // The root string; throws engine::FormatException when the bytes are not an envelope
  // or the root object is not a string. Bytes after the message end are ignored.
  static std::string Unwrap(engine::ByteView bytes);
};

}  // namespace hv
