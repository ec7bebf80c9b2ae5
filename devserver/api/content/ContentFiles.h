#pragma once
// ContentFiles: the pieces of static file serving that decide something: which file a
// request path names (confined to the content directory), which byte range a Range
// header asks for (and whether its If-Range still holds), and the validators (ETag,
// Last-Modified) of a file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

enum class ContentLookup { Found, NotFound, Refused };

struct ContentFile {
  ContentLookup lookup = ContentLookup::NotFound;
  std::filesystem::path path;  // canonical, set when Found
};

struct ByteRange {
  enum class Kind { Whole, Partial, Unsatisfiable };
  Kind kind = Kind::Whole;
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

class ContentFiles {
 public:
  // `root` must exist; it is made canonical so that symlinks inside it can be checked.
  explicit ContentFiles(const std::filesystem::path& root);

  const std::filesystem::path& Root() const { return root_; }

  // `relative` is the still percent-encoded path after the "/content/" prefix, without
  // the query. Refused: "." or ".." segments, empty segments, encoded or literal
  // backslashes, encoded slashes, NUL, bad escapes, and anything whose real path (after
  // symlinks) lies outside the root. Directories are NotFound.
  ContentFile Resolve(std::string_view relative) const;

  // A single "bytes=" range; several ranges or a malformed header give Whole, as the
  // header may then be ignored.
  static ByteRange ParseRange(std::string_view header, std::uint64_t size);

  static std::string EntityTag(std::uint64_t size, std::filesystem::file_time_type modified);
  static std::string HttpDate(std::filesystem::file_time_type modified);
  // True when an If-None-Match value lists `tag` (weak comparison) or is "*".
  static bool MatchesNoneMatch(std::string_view header, std::string_view tag);
  // True when an If-Range value names the current file: its entity tag (compared
  // strongly, so a weak tag never matches) or exactly its Last-Modified date. A Range
  // that comes with an If-Range that does not match gets the whole file.
  static bool MatchesIfRange(std::string_view header, std::string_view tag, std::string_view lastModified);
  static std::string_view ContentType(const std::filesystem::path& path);

 private:
  std::filesystem::path root_;
};

}  // namespace hv::devserver
