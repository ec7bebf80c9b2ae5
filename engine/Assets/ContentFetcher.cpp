/*
 * Resolves a plain path or "file:" URL to a file system path and reads the whole file into memory.
 * The read finishes inside the call, so the returned task is already complete, holding the bytes,
 * a cancellation or the exception.
 */
#include "engine/Assets/ContentFetcher.h"

#include "engine/Assets/AssetCatalog.h"
#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace fs = std::filesystem;

fs::path LocalFileFetcher::LocalPathOf(std::string_view location) {
  const std::string scheme = AssetCatalog::SchemeOf(location);
  if (scheme.empty()) return fs::path(std::string(location));
  if (scheme != "file") throw ArgumentException("Not a local location: " + std::string(location));
  std::string_view rest = location.substr(5);  // after "file:"
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash == std::string_view::npos ? rest.size() : slash);
    if (!host.empty() && host != "localhost") {
      throw ArgumentException("A file: URL on another host cannot be read: " + std::string(location));
    }
    rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  }
  // A query or fragment is not part of the file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Decoding follows the cut, so an escaped "%3F" or "%23" stays in the name.
  std::string path = Uri::Unescape(rest);
  if (path.find('\0') != std::string::npos) throw ArgumentException("A file: URL may not hold NUL");
  return fs::path(path);
}

Task<Bytes> LocalFileFetcher::FetchAsync(std::string location, CancellationToken ct) {
  if (ct.IsCancellationRequested()) return FromCanceled<Bytes>();
  try {
    const fs::path path = LocalPathOf(location);
    std::error_code ec;
    // With the error code this overload does not throw: a directory or a failed status query also
    // counts as not found.
    if (!fs::is_regular_file(path, ec)) {
      NotFoundException error("No file at " + location);
      error.Data().Add("Location", location);
      throw error;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("Cannot open " + location + ": " + std::strerror(errno));
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IOException("Cannot read " + location);
    return FromResult(std::move(data));
  } catch (...) {
    // Bad locations surface through the task too, not from the call itself.
    return FromException<Bytes>(std::current_exception());
  }
}

}  // namespace engine
