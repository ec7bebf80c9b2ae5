#pragma once
// AvatarContentPath: the checks every avatar text from a peer or a file passes before
// it becomes part of a URL, an asset key or a cache path. Collection ids, custom ids
// and size texts are single ids; model keys and thumbnail paths are relative paths of
// such ids joined by "/". Anything else (dot segments, percent escapes, back-slashes,
// absolute paths, empty parts, over-long texts) is refused, so hostile master data or
// room records cannot reach outside the content folder or the cache root.
//
//   if (!hv::AvatarContentPath::IsSafeId(collectionId)) co_return nullptr;
//   hv::AvatarContentPath::RequireSafePath(thumbnail.thum_path);   // FormatException
//
// Plain functions; any thread.

#include <string>
#include <string_view>

namespace hv {

class AvatarContentPath {
 public:
  AvatarContentPath() = delete;

  static constexpr size_t kMaxIdLength = 128;
  static constexpr size_t kMaxPathLength = 512;

  // Letters, digits, '_', '-' and '.', starting with a letter or digit, no "..", at most
  // kMaxIdLength bytes.
  static bool IsSafeId(std::string_view id);
  // Safe ids joined by single '/' (no leading or trailing one), at most kMaxPathLength.
  static bool IsSafePath(std::string_view path);

  // engine::FormatException naming `what` and the text when the check fails.
  static void RequireSafeId(std::string_view id, std::string_view what);
  static void RequireSafePath(std::string_view path, std::string_view what);
};

}  // namespace hv
