#pragma once
// VoxelStreamReader: cuts the byte buffers of one AI voxel stream (a server-sent event
// answer) into chunk texts. Lines end at LF or CR LF; a line cut between two buffers,
// and a character whose UTF-8 bytes are cut between them, wait for the next buffer
// (LF is never part of a multi-byte sequence, so keeping bytes keeps characters whole).
// A line holding "data:" yields what follows the first "data:", trimmed; any other
// line yields itself only when it could be a JSON object (its first non-blank byte is
// '{'). "event:", "id:" lines and ": comments" are dropped here: handing them to the
// JSON reader only to fail cost two exceptions a line, two for every streamed voxel.
//
//   hv::VoxelStreamReader reader;
//   for (std::string& chunk : reader.Feed(bytes)) Handle(chunk);
//   reader.End();   // the stream is over: a kept line without line break is dropped
//
// A line longer than kMaxLineBytes is dropped whole (up to its line break) instead of
// growing without bound. Plain value; one per stream; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class VoxelStreamReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  // The chunk texts of the lines this buffer completes, in order; empty lines skipped.
  std::vector<std::string> Feed(std::string_view bytes);
  void End();

  // The chunk text of one whole line (without its line break); empty for a blank line
  // and for a line that is neither "data:" nor an object.
  static std::string ChunkText(std::string_view line);
  // Bytes kept for the next buffer.
  std::size_t Pending() const { return pending_.size(); }

 private:
  std::string pending_;
  bool overlong_ = false;  // dropping the rest of a line that outgrew kMaxLineBytes
};

}  // namespace hv
