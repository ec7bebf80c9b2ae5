/*
 * Turns 16 random bytes into UUID text, fixing the version and variant bits before the digits are
 * written.
 */
#include "engine/Data/Uuid.h"

#include "engine/Data/Crypto.h"

namespace engine {

std::string Uuid::NewV4() {
  static constexpr char kHex[] = "0123456789abcdef";
  Bytes b = Crypto::RandomBytes(16);
  // 0xFF becomes 0x4F here and 0xBF in byte 8.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[b[i] >> 4];
    text += kHex[b[i] & 0xF];
  }
  return text;
}

}  // namespace engine
