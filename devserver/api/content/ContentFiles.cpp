/*
 * Turns the path of a content request into a file below one root directory, and computes the HTTP
 * values that go with serving it: byte range, entity tag, date, cache matches and media type.
 * Resolve decodes and checks the path before it touches the disk, then checks again where the file
 * really lies. The remaining methods work only on their arguments, so they need no earlier
 * Resolve. EntityTag and HttpDate produce the strings that the two Matches methods compare with
 * request headers.
 */
#include "devserver/api/content/ContentFiles.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace hv::devserver {

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one segment; nullopt for a bad escape or a character that has no place in a
// content file name.
std::optional<std::string> DecodeSegment(std::string_view segment) {
  std::string out;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    char c = segment[i];
    if (c == '%') {
      // Both hex digits must lie within the segment: "%4" has size 2, so 0 + 2 >= 2 refuses it,
      // while "%41" passes and gives 'A'.
      if (i + 2 >= segment.size()) return std::nullopt;
      int hi = HexValue(segment[i + 1]);
      int lo = HexValue(segment[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Checked after decoding, so "%2F" cannot bring in a separator that the split in Resolve did
    // not see. Decoding happens once: "%252F" becomes the plain text "%2F".
    if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

// Compares whole path components, not characters, so "/data/content2" is not inside
// "/data/content". Both paths must already be canonical, since ".." and links are not resolved
// here.
bool IsInside(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters such as "12x"; a value beyond 64 bits sets ec and is
  // refused too, not clamped.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// canonical throws if the root does not exist. Resolve relies on root_ having its links resolved
// when it compares prefixes.
ContentFiles::ContentFiles(const fs::path& root) : root_(fs::canonical(root)) {}

ContentFile ContentFiles::Resolve(std::string_view relative) const {
  fs::path path = root_;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = relative.find('/', start);
    std::string_view raw = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    auto segment = DecodeSegment(raw);
    // An empty segment covers an empty path, a leading or trailing slash and "a//b". The dot names
    // are tested in decoded form, so "%2e%2e" is refused as well.
    if (!segment || segment->empty() || *segment == "." || *segment == "..") {
      return {ContentLookup::Refused, {}};
    }
    path /= *segment;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  std::error_code ec;
  // A page is asked for without its ending (the app's legal pages: ".../terms/en").
  if (!path.has_extension() && !fs::exists(path, ec)) path += ".html";
  // Follows symbolic links, so a link below the root that points outside it is caught by the
  // IsInside check that follows. A missing file ends here with an error code instead of an
  // exception.
  fs::path real = fs::canonical(path, ec);
  if (ec) return {ContentLookup::NotFound, {}};
  if (!IsInside(root_, real)) return {ContentLookup::Refused, {}};
  if (!fs::is_regular_file(real, ec)) return {ContentLookup::NotFound, {}};
  return {ContentLookup::Found, real};
}

// The default ByteRange answers a header that is malformed or names several ranges; Unsatisfiable
// is kept for well-formed ranges that select no byte. Both ends of a Partial range are inclusive:
// with size 1000, "bytes=500-" gives 500 to 999.
ByteRange ContentFiles::ParseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  header = Trim(header);
  if (header.substr(0, kUnit.size()) != kUnit) return {};
  std::string_view rangeText = Trim(header.substr(kUnit.size()));
  if (rangeText.find(',') != std::string_view::npos) return {};
  std::size_t dash = rangeText.find('-');
  if (dash == std::string_view::npos) return {};
  std::string_view firstText = Trim(rangeText.substr(0, dash));
  std::string_view lastText = Trim(rangeText.substr(dash + 1));

  if (firstText.empty()) {  // suffix range: the last n bytes
    auto count = ParseNumber(lastText);
    if (!count) return {};
    if (*count == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable};
    // Asking for more than the file holds yields the whole file, and size - n cannot wrap. With
    // size 1000, "-200" gives 800 to 999.
    std::uint64_t n = std::min(*count, size);
    return {ByteRange::Kind::Partial, size - n, size - 1};
  }
  auto first = ParseNumber(firstText);
  if (!first) return {};
  // Size 0 is handled apart because size - 1 would wrap to the largest number.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!lastText.empty()) {
    auto parsed = ParseNumber(lastText);
    if (!parsed || *parsed < *first) return {};
    last = std::min(*parsed, last);
  }
  if (*first >= size) return {ByteRange::Kind::Unsatisfiable};
  return {ByteRange::Kind::Partial, *first, last};
}

std::string ContentFiles::EntityTag(std::uint64_t size, fs::file_time_type modified) {
  auto ticks = modified.time_since_epoch().count();
  // The tag includes its quotes, as MatchesIfRange expects. Size 255 with 16 ticks gives "ff-10";
  // the cast keeps a negative tick count from printing a minus sign.
  return fmt::format("\"{:x}-{:x}\"", size, static_cast<std::uint64_t>(ticks));
}

std::string ContentFiles::HttpDate(fs::file_time_type modified) {
  auto system = std::chrono::file_clock::to_sys(modified);
  std::time_t t = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Fixed English names keep the date independent of the locale.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", kDays[tm.tm_wday], tm.tm_mday,
                     kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Weak comparison: a W/ prefix is dropped on both sides, so W/"ff-10" matches "ff-10". An empty
// header matches nothing.
bool ContentFiles::MatchesNoneMatch(std::string_view header, std::string_view tag) {
  auto strip = [](std::string_view t) {
    t = Trim(t);
    if (t.substr(0, 2) == "W/") t.remove_prefix(2);
    return t;
  };
  std::string_view wanted = strip(tag);
  while (!header.empty()) {
    std::size_t comma = header.find(',');
    std::string_view item = strip(header.substr(0, comma));
    if (item == "*" || item == wanted) return true;
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return false;
}

// Strong comparison, since a partial body may be joined to bytes the client already holds: a weak
// tag fails even if its text agrees. A date must equal lastModified character for character; a
// later one does not match.
bool ContentFiles::MatchesIfRange(std::string_view header, std::string_view tag, std::string_view lastModified) {
  header = Trim(header);
  if (header.starts_with("W/")) return false;
  if (header.starts_with("\"")) return header == tag;
  return header == lastModified;
}

std::string_view ContentFiles::ContentType(const fs::path& path) {
  std::string ext = path.extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Entry {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr Entry kTypes[] = {
      {".json", "application/json"},  {".gltf", "model/gltf+json"}, {".glb", "model/gltf-binary"},
      {".png", "image/png"},          {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},          {".svg", "image/svg+xml"},    {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"}, {".gz", "application/gzip"}, {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},          {".mp3", "audio/mpeg"},
  };
  for (const auto& e : kTypes) {
    if (e.ext == ext) return e.type;
  }
  return "application/octet-stream";
}

}  // namespace hv::devserver
