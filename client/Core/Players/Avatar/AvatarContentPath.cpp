/*
 * Checks text against a list of allowed characters instead of searching for bad forms. A path is
 * split at '/' and each part must pass the id check; the Require functions turn a refusal into a
 * FormatException quoting a printable excerpt.
 */
#include "Core/Players/Avatar/AvatarContentPath.h"

#include "engine/Core/Exception.h"

namespace hv {

namespace {

bool IsIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Shown in errors: hostile texts may be long or hold control bytes.
std::string Printable(std::string_view text) {
  std::string out;
  // Bytes outside printable ASCII become '?', and an 81-byte text is shown as its first 80
  // characters plus "...".
  for (char c : text.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > 80) out += "...";
  return out;
}

}  // namespace

bool AvatarContentPath::IsSafeId(std::string_view id) {
  // The empty test must come first, as front() on an empty view is undefined.
  if (id.empty() || id.size() > kMaxIdLength || !IsAlnum(id.front())) return false;
  for (char c : id) {
    if (!IsIdChar(c)) return false;
  }
  // Single dots are allowed inside an id, so "a.b" passes while "a..b" is refused only here.
  return id.find("..") == std::string_view::npos;
}

bool AvatarContentPath::IsSafePath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  size_t start = 0;
  // "a/b.png" is checked as "a", then "b.png". A leading, trailing or doubled '/' yields an empty
  // part, which IsSafeId refuses.
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                     : slash - start);
    if (!IsSafeId(part)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void AvatarContentPath::RequireSafeId(std::string_view id, std::string_view what) {
  if (!IsSafeId(id)) throw engine::FormatException(std::string(what) + " is not a valid id: '" + Printable(id) + "'");
}

void AvatarContentPath::RequireSafePath(std::string_view path, std::string_view what) {
  if (!IsSafePath(path)) {
    throw engine::FormatException(std::string(what) + " is not a valid content path: '" + Printable(path) + "'");
  }
}

}  // namespace hv
