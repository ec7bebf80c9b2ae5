/*
 * Cuts a byte stream into lines and returns the chunk text of each complete one. Bytes after the
 * last line feed wait in pending_ for the next Feed, so a line may arrive in pieces of any size. A
 * line that grows past kMaxLineBytes is dropped whole, with overlong_ remembering to skip the rest
 * of it.
 */
#include "Core/Records/Voxel/VoxelStreamReader.h"

namespace hv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// A line such as "data: {}" gives "{}". Without the marker, a line counts only if its first
// non-blank character is "{"; others give an empty text, which Feed drops.
std::string VoxelStreamReader::ChunkText(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t data = line.find("data:");
  if (data != std::string_view::npos) return std::string(Trim(line.substr(data + 5)));
  const std::string_view trimmed = Trim(line);
  return std::string(!trimmed.empty() && trimmed.front() == '{' ? line : std::string_view());
}

std::vector<std::string> VoxelStreamReader::Feed(std::string_view bytes) {
  std::vector<std::string> chunks;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      if (!overlong_) {
        // Tested before appending, so pending_ never exceeds the limit.
        if (pending_.size() + bytes.size() > kMaxLineBytes) {
          pending_.clear();
          overlong_ = true;
        } else {
          pending_.append(bytes);
        }
      }
      break;
    }
    const std::string_view piece = bytes.substr(0, lf);
    bytes.remove_prefix(lf + 1);
    // This piece ends the dropped line; normal reading resumes after its line feed.
    if (overlong_) {
      overlong_ = false;
      continue;
    }
    std::string text;
    if (pending_.empty()) {
      if (piece.size() <= kMaxLineBytes) text = ChunkText(piece);
    } else {
      if (pending_.size() + piece.size() <= kMaxLineBytes) {
        pending_.append(piece);
        text = ChunkText(pending_);
      }
      pending_.clear();
    }
    if (!text.empty()) chunks.push_back(std::move(text));
  }
  return chunks;
}

// An unfinished last line is discarded, not returned, and the reader can start on a new stream.
void VoxelStreamReader::End() {
  pending_.clear();
  overlong_ = false;
}

}  // namespace hv
