/*
 * Packs one text into a binary record stream and unpacks it again. Wrap writes a 17-byte header, a
 * string record with its length and bytes, an end record and zero padding; Unwrap checks these in
 * the same order and throws FormatException at the first mismatch. The two must change together,
 * or files already written stop reading back.
 */
#include "Core/Services/Cache/StringRecordEnvelope.h"

#include "engine/Core/Exception.h"

#include <array>
#include <cstdint>

namespace hv {
namespace {

constexpr uint8_t kHeaderRecord = 0x00;
constexpr uint8_t kStringRecord = 0x06;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr size_t kInitialBuffer = 256;

void PutInt32(engine::Bytes& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  // Lowest byte first: 1 becomes 01 00 00 00, and -1 becomes four FF bytes.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

int32_t Int32At(engine::ByteView bytes, size_t at) {
  if (at + 4 > bytes.size()) throw engine::FormatException("cache list envelope is cut short");
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + i];
  return static_cast<int32_t>(v);
}

}  // namespace

engine::Bytes StringRecordEnvelope::Wrap(std::string_view text) {
  engine::Bytes out;
  out.push_back(kHeaderRecord);
  PutInt32(out, 1);   // root object id
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(kStringRecord);
  PutInt32(out, 1);   // object id
  auto length = static_cast<uint32_t>(text.size());
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // The do loop lets an empty text still write its single zero byte.
  do {
    uint8_t group = length & 0x7F;
    length >>= 7;
    if (length) group |= 0x80;
    out.push_back(group);
  } while (length);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(kMessageEnd);
  // Pads to 256 bytes or the next doubling: a 300-byte text makes 325 bytes and is stored as 512.
  size_t size = kInitialBuffer;
  while (size < out.size()) size *= 2;
  out.resize(size, 0);
  return out;
}

std::string StringRecordEnvelope::Unwrap(engine::ByteView bytes) {
  // One type byte and four 4-byte integers make 17, so the header reads below stay in range.
  if (bytes.size() < 17 || bytes[0] != kHeaderRecord) throw engine::FormatException("not a cache list envelope");
  const int32_t rootId = Int32At(bytes, 1);
  if (Int32At(bytes, 9) != 1 || Int32At(bytes, 13) != 0) throw engine::FormatException("unknown cache list envelope version");
  size_t at = 17;
  if (at >= bytes.size() || bytes[at] != kStringRecord) throw engine::FormatException("the cache list root is not a string");
  if (Int32At(bytes, at + 1) != rootId) throw engine::FormatException("the cache list root is not a string");
  at += 5;
  uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    // Five length bytes at most; they can carry 35 bits, hence the 64-bit sum.
    if (at >= bytes.size() || shift > 28) throw engine::FormatException("bad string length in cache list envelope");
    const uint8_t group = bytes[at++];
    length |= static_cast<uint64_t>(group & 0x7F) << shift;
    if (!(group & 0x80)) break;
  }
  // The extra byte is the end record. Bytes beyond it are not looked at, which lets the padding
  // through.
  if (at + length + 1 > bytes.size()) throw engine::FormatException("cache list envelope is cut short");
  std::string text(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(length));
  if (bytes[at + length] != kMessageEnd) throw engine::FormatException("cache list envelope lacks its end record");
  return text;
}

}  // namespace hv
