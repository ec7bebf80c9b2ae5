#pragma once
// Gzip: whole-buffer gzip (RFC 1952) compression and decompression, on zlib.
//
//   engine::Bytes packed = engine::Gzip::Compress(modelBytes);
//   engine::Bytes model = engine::Gzip::Decompress(packed);   // throws on a corrupt stream
//
// Decompress reads every member of a multi-member file, checks each trailer's CRC and
// length, and throws on a truncated stream or bytes after the last member that are
// not another member. Stateless and thread-safe.

#include "engine/Data/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Gzip {
 public:
  Gzip() = delete;

  // level: 0 (store) to 9 (smallest); -1 is zlib's default.
  static Bytes Compress(ByteView data, int level = -1);
  // maxOutput caps the unpacked size (a small hostile stream can expand without
  // bound); more throws like a corrupt stream.
  static Bytes Decompress(ByteView data, std::size_t maxOutput = SIZE_MAX);
};

}  // namespace engine
