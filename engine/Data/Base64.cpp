/*
 * Turns bytes into Base64 text and back through one shared encoder and one shared decoder, which
 * the public methods steer by alphabet, lookup table and padding rule. Decoding settles length and
 * padding first, then maps characters to six-bit values and gathers those into bytes. Each lookup
 * table is built on first use and only read afterwards.
 */
#include "engine/Data/Base64.h"

#include "engine/Data/DataErrors.h"

#include <array>

namespace engine {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeWith(ByteView data, const char* alphabet, bool pad) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += alphabet[n & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    // data[i + 1] is read only when two bytes remain, as with one left it lies past the end. For
    // "f" (0x66) n is 0x660000, the indices are 25 and 32, and the result is "Zg" plus two '='.
    const std::uint32_t n = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    if (rest == 2) out += alphabet[(n >> 6) & 63];
    if (pad) out.append(3 - rest, '=');
  }
  return out;
}

std::array<int, 256> ReverseTable(const char* alphabet) {
  std::array<int, 256> table;
  table.fill(-1);
  // Stops at 64, so the terminating NUL keeps -1. So does '=', which makes padding in the middle
  // of a text fail the lookup.
  for (int k = 0; k < 64; ++k) table[static_cast<unsigned char>(alphabet[k])] = k;
  return table;
}

// Both alphabets: '+' and '-' are 62, '/' and '_' are 63.
std::array<int, 256> LenientTable() {
  std::array<int, 256> table = ReverseTable(kStandard);
  table[static_cast<unsigned char>('-')] = 62;
  table[static_cast<unsigned char>('_')] = 63;
  return table;
}

// Padding, when present, must make the length a multiple of four; when
// `paddingRequired`, it must be present wherever that length needs it.
Bytes DecodeWith(std::string_view text, const std::array<int, 256>& table, bool paddingRequired) {
  std::size_t padding = 0;
  while (padding < 2 && !text.empty() && text.back() == '=') {
    text.remove_suffix(1);
    ++padding;
  }
  const std::size_t rest = text.size() % 4;
  // One leftover character carries six bits, too few for a byte.
  if (rest == 1) internal::ThrowFormatError("Base64: the text has a bad length");
  if (padding > 0 || paddingRequired) {
    // Two leftover characters need two '=' and three need one, so "Zg=" is refused: rest is 2 but
    // padding is 1.
    const std::size_t expected = rest == 0 ? 0 : 4 - rest;
    if (padding != expected) internal::ThrowFormatError("Base64: bad padding");
  }
  Bytes out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int v = table[static_cast<unsigned char>(c)];
    if (v < 0) internal::ThrowFormatError("Base64: a character outside the alphabet");
    // At most 12 bits are pending, so older bits can fall off the top of the unsigned buffer. "Zg"
    // gives 25 * 64 + 32 = 1632, and 1632 >> 4 is 0x66, 'f'; the last four bits are dropped.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  return out;
}

}  // namespace

std::string Base64::Encode(ByteView data) { return EncodeWith(data, kStandard, true); }
std::string Base64::EncodeUrl(ByteView data) { return EncodeWith(data, kUrl, false); }

Bytes Base64::Decode(std::string_view text) {
  static const auto table = ReverseTable(kStandard);
  return DecodeWith(text, table, true);
}

Bytes Base64::DecodeUrl(std::string_view text) {
  static const auto table = ReverseTable(kUrl);
  return DecodeWith(text, table, false);
}

Bytes Base64::DecodeLenient(std::string_view text) {
  static const auto table = LenientTable();
  return DecodeWith(text, table, false);
}

}  // namespace engine
