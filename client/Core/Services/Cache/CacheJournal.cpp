/*
 * Turns a text into a framed record and walks such records back out of a byte buffer. Writer and
 * reader share the 12-byte header layout and the hash, so a change to one side needs the same
 * change in the other.
 */
#include "Core/Services/Cache/CacheJournal.h"

#include "engine/Core/Exception.h"

#include <cstdint>

namespace hv {
namespace {

constexpr size_t kHeaderBytes = 12;

uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    // The cast keeps a negative char from being sign-extended into the upper bits of the hash.
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

uint64_t LittleEndian(engine::ByteView bytes, size_t at, int count) {
  uint64_t v = 0;
  // Goes from the highest byte down: 02 01 00 00 gives 258.
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<size_t>(i)];
  return v;
}

void Put(engine::Bytes& out, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

engine::Bytes CacheJournal::Frame(std::string_view text) {
  if (text.size() > kMaxRecordBytes) throw engine::ArgumentException("cache journal record too long");
  engine::Bytes out;
  out.reserve(kHeaderBytes + text.size());
  Put(out, text.size(), 4);
  Put(out, Fnv1a(text), 8);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::vector<std::string> CacheJournal::Records(engine::ByteView bytes) {
  std::vector<std::string> records;
  size_t at = 0;
  while (bytes.size() - at >= kHeaderBytes) {
    const uint64_t length = LittleEndian(bytes, at, 4);
    // The loop condition has shown that a header fits, so the subtraction cannot wrap; with 20
    // bytes left, a length above 8 ends the reading.
    if (length > kMaxRecordBytes || length > bytes.size() - at - kHeaderBytes) break;
    std::string text(reinterpret_cast<const char*>(bytes.data() + at + kHeaderBytes), static_cast<size_t>(length));
    if (Fnv1a(text) != LittleEndian(bytes, at + 4, 8)) break;
    records.push_back(std::move(text));
    at += kHeaderBytes + static_cast<size_t>(length);
  }
  return records;
}

}  // namespace hv
