/*
 * Packs and unpacks whole buffers by running zlib in a loop, adding one 64 KiB chunk to the output
 * on each pass. Both directions keep their position in `consumed`, point zlib at the input again
 * each time, then trim the chunk to what was really written. Failures found inside the loops
 * release the zlib state before they throw.
 */
#include "engine/Data/Gzip.h"

#include "engine/Data/DataErrors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

constexpr int kGzipWindow = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr std::size_t kChunk = 64 * 1024;

// zlib counts input in `uInt`, so larger buffers go in slices: with a 32-bit `uInt`, 5 GiB is
// offered as 4294967295 bytes first and the rest on later passes.
uInt ChunkOf(std::size_t remaining) { return static_cast<uInt>(std::min<std::size_t>(remaining, UINT_MAX)); }

}  // namespace

Bytes Gzip::Compress(ByteView data, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    internal::ThrowFormatError("gzip: bad compression level");
  }
  Bytes out;
  out.reserve(deflateBound(&z, static_cast<uLong>(data.size())));
  std::size_t consumed = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z.next_in = const_cast<Bytef*>(data.data() + consumed);
    z.avail_in = ChunkOf(data.size() - consumed);
    const std::size_t before = out.size();
    out.resize(before + kChunk);
    z.next_out = out.data() + before;
    z.avail_out = static_cast<uInt>(kChunk);
    const uInt inBefore = z.avail_in;
    // Z_FINISH may be given only once the slice reaches the end of the data, because it closes the
    // stream. Empty input finishes on the first pass and still yields a valid gzip stream.
    const bool last = consumed + inBefore == data.size();
    status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    consumed += inBefore - z.avail_in;
    out.resize(before + kChunk - z.avail_out);
    if (status == Z_STREAM_ERROR) {
      deflateEnd(&z);
      internal::ThrowFormatError("gzip: compression failed");
    }
  }
  deflateEnd(&z);
  return out;
}

Bytes Gzip::Decompress(ByteView data, std::size_t maxOutput) {
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) internal::ThrowFormatError("gzip: out of memory");
  Bytes out;
  out.reserve(std::min<std::size_t>(data.size() * 4, 64 * 1024 * 1024));
  std::size_t consumed = 0;
  const char* error = nullptr;
  bool inMember = true;
  while (error == nullptr) {
    if (!inMember) {
      if (consumed == data.size()) break;  // clean end after the last member
      inflateReset(&z);
      inMember = true;
    }
    z.next_in = const_cast<Bytef*>(data.data() + consumed);
    z.avail_in = ChunkOf(data.size() - consumed);
    const std::size_t before = out.size();
    out.resize(before + kChunk);
    z.next_out = out.data() + before;
    z.avail_out = static_cast<uInt>(kChunk);
    const uInt inBefore = z.avail_in;
    const int status = inflate(&z, Z_NO_FLUSH);
    consumed += inBefore - z.avail_in;
    out.resize(before + kChunk - z.avail_out);
    if (status == Z_STREAM_END) {
      inMember = false;
    } else if (status == Z_BUF_ERROR) {
      // No progress possible: all input is used and the member is not finished.
      if (consumed == data.size()) error = "gzip: the stream is truncated";
    } else if (status != Z_OK) {
      error = "gzip: the stream is corrupt";
    }
    // Z_OK with room left in the chunk means inflate stopped for lack of input. If the chunk is
    // full, output may still be pending inside zlib, so the loop goes round again.
    if (status == Z_OK && consumed == data.size() && z.avail_out != 0) error = "gzip: the stream is truncated";
    // Checked after each chunk, so `out` passes the cap by at most 64 KiB before the loop stops.
    if (error == nullptr && out.size() > maxOutput) error = "gzip: the unpacked data is too large";
  }
  inflateEnd(&z);
  if (error != nullptr) internal::ThrowFormatError(error);
  return out;
}

}  // namespace engine
