#pragma once
// UploadStore: upload addresses that the server hands out ("/upload/<token>") and the
// files that PUTs to them leave under "<data dir>/uploads/<token>". A token is 128
// random bits in hex; only tokens handed out are accepted, and a later PUT to the same
// address replaces the file until the address is sealed. What was stored is read back
// at the same address, also after a restart. Every upload is a picture the client
// encoded: a PNG whose chunks are whole and whose size is within engine::ImageLimits;
// anything else is refused (CheckImage), and an address may bound the picture's sides
// further (an icon's, kMaxIconSide). An address handed out and not sealed can be
// revoked, its file removed, so that an account keeps one pending address. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace hv::devserver {

class UploadStore {
 public:
  static constexpr std::string_view kPrefix = "/upload/";
  // An account's icon: the client sends a 500 × 500 picture.
  static constexpr std::int64_t kMaxIconSide = 1024;

  explicit UploadStore(std::filesystem::path dataDirectory);

  // Returns the path part of a new upload address, "/upload/<token>"; `maxSide` bounds
  // the width and the height of its picture (0: the image limits only).
  std::string CreateAddress(std::int64_t maxSide = 0);
  // Stores `body` for the token named by `target` ("/upload/<token>"); false when the
  // server never handed out that address. Throws std::filesystem::filesystem_error when
  // the file cannot be written.
  bool Store(std::string_view target, std::string_view body);
  // Where the body of an address was stored, once a PUT has arrived.
  std::optional<std::filesystem::path> StoredFile(std::string_view address) const;
  // Whether `target` takes a PUT: handed out, not sealed nor revoked.
  bool IsOpen(std::string_view target) const;
  // Why `body` is no upload (not a PNG, broken, too large a picture, a side over
  // `maxSide` when that is not 0); empty when it is.
  static std::string CheckImage(std::string_view body, std::int64_t maxSide = 0);
  // CheckImage with the bound of the address `target`.
  std::string CheckUpload(std::string_view target, std::string_view body) const;
  // Takes back an address that is not sealed: it takes no PUT and serves nothing, and
  // its file is removed. Sealed addresses stay.
  void Revoke(std::string_view address);
  // Once a body has arrived, the address takes no further PUT, so that what it serves
  // (an account's icon) cannot be replaced; true then. False, and still open, before.
  bool Seal(std::string_view address);

 private:
  std::filesystem::path directory_;
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t, std::less<>> tokens_;  // open tokens, with their side bound
  std::set<std::string, std::less<>> stored_;
};

}  // namespace hv::devserver
