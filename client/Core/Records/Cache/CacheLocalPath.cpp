/*
 * Maps a model's remote address to a file path below the cache folder and decides which local
 * paths the cache may touch. ForModel checks the raw address, builds the folder from the parsed
 * parts, and passes the result through IsAllowed. Refusal is an empty string or false, not an
 * exception.
 */
#include "Core/Records/Cache/CacheLocalPath.h"

#include "Core/Records/Cache/Constants.h"

#include "engine/App/Application.h"
#include "engine/Text/Uri.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace hv {
namespace {

bool ContainsNoCase(std::string_view text, std::string_view needle) {
  // The casts matter because tolower is undefined for negative char values.
  auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
  return it != text.end();
}

bool IsBelow(std::string_view path, const std::string& folder) {
  // At least one character must follow the slash, so the folder itself does not count. With folder
  // "/d/cache", "/d/cachex/a" fails the slash test.
  if (folder.empty() || path.size() <= folder.size() + 1) return false;
  return path.starts_with(folder) && path[folder.size()] == '/';
}

// The address as written, between "://" and the path: user information, host, port.
std::string_view RawAuthority(std::string_view text) {
  const auto start = text.find("://");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start + 3);
  return text.substr(0, text.find_first_of("/?#"));
}

}  // namespace

bool CacheLocalPath::HasOnlyPlainSegments(std::string_view path) {
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  for (std::string_view encoded : {"%2f", "%5c", "%2e", "%00"}) {
    if (ContainsNoCase(path, encoded)) return false;
  }
  size_t start = 0;
  // Using <= also checks the part after the last slash, so "a/.." is caught. When no slash is
  // left, end is the text's size and the loop stops.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string CacheLocalPath::ForModel(std::string_view remotePath) {
  const auto uri = engine::Uri::TryParse(remotePath);
  if (!uri || uri->Host().empty()) return {};
  // Checked on the text as written: the parser already drops dot segments, which would
  // hide an address that tries to climb.
  std::string_view rawPath = remotePath.substr(0, remotePath.find_first_of("?#"));
  if (!HasOnlyPlainSegments(rawPath)) return {};
  const std::string& path = uri->Path();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return {};

  std::string authority;
  const std::string_view raw = RawAuthority(remotePath);
  // The last "@" ends the user information, which stays in the folder name and so keeps addresses
  // that differ in it apart.
  if (const auto at = raw.rfind('@'); at != std::string_view::npos) authority = std::string(raw.substr(0, at + 1));
  authority += uri->Host();
  const bool defaultPort = (uri->Scheme() == "http" && uri->Port() == 80) || (uri->Scheme() == "https" && uri->Port() == 443);
  if (uri->HasExplicitPort() && !defaultPort) authority += ":" + std::to_string(uri->Port());

  std::string folder = uri->Scheme() + "://" + authority + path.substr(0, slash);
  std::erase(folder, ':');
  // Checked again because removing colons can create a dot segment: ".:." becomes "..".
  if (!HasOnlyPlainSegments(folder)) return {};
  std::string local = Cache::Constants::BaseDirectory() + "/model/" + folder + "/" + path.substr(slash + 1);
  return IsAllowed(local, true) ? local : std::string();
}

bool CacheLocalPath::IsAllowed(std::string_view localPath, bool insideCache) {
  if (localPath.empty() || localPath.front() != '/' || !HasOnlyPlainSegments(localPath)) return false;
  const std::string root = insideCache ? Cache::Constants::BaseDirectory()
                                       : engine::Application::Instance().PersistentDataPath().generic_string();
  // Trailing slashes go first, since IsBelow expects the slash right after the folder.
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return IsBelow(localPath, base);
}

}  // namespace hv
