#pragma once
// CacheLocalPath: the local paths the file cache makes from server data, and the check
// every cached path passes before the cache reads, writes or deletes it.
//
// Model addresses and thumbnail paths come from the server, so a path that could climb
// out of its folder or mean another file once decoded (dot segments, backslashes,
// percent-encoded slashes, backslashes or dots, NUL) is refused rather than cleaned.

#include <string>
#include <string_view>

namespace hv {

class CacheLocalPath {
 public:
  // BaseDirectory + "/model/" + scheme "//" authority (":" removed) + folder of the
  // path + "/" + file name; empty when the address is refused or has no file name.
  static std::string ForModel(std::string_view remotePath);
  // True for an absolute path below the persistent data directory with none of the
  // refused segments or characters; model paths must also lie in the cache folder,
  // which the caller asks for with `insideCache`.
  static bool IsAllowed(std::string_view localPath, bool insideCache = false);
  // True when no segment is "." or "..", and there is no backslash, NUL or encoded
  // "/", "\" or "." in the text.
  static bool HasOnlyPlainSegments(std::string_view path);
};

}  // namespace hv
