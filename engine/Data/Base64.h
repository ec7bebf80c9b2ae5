#pragma once
// Base64: the standard alphabet with "=" padding (RFC 4648 section 4) and the URL
// alphabet (section 5, "-" and "_", written without padding), no line breaks.
//
//   std::string text = engine::Base64::Encode(bytes);
//   engine::Bytes back = engine::Base64::Decode(text);      // throws on bad input
//   std::string token = engine::Base64::EncodeUrl(bytes);   // "a-_9", no "="
//
// Decode requires the padded form and refuses white space and foreign characters.
// DecodeUrl accepts the text with or without padding. DecodeLenient is for readers
// that take whatever a peer wrote (the protobuf JSON mapping): either alphabet, even
// mixed, with or without padding. Bits past the last whole byte are ignored by
// every decoder. Bad text is a FormatException. Stateless and thread-safe.

#include "engine/Data/Bytes.h"

#include <string>
#include <string_view>

namespace engine {

class Base64 {
 public:
  Base64() = delete;

  static std::string Encode(ByteView data);
  static Bytes Decode(std::string_view text);
  static std::string EncodeUrl(ByteView data);
  static Bytes DecodeUrl(std::string_view text);
  static Bytes DecodeLenient(std::string_view text);
};

}  // namespace engine
