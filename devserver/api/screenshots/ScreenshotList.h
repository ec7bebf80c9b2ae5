#pragma once
// ScreenshotList: the screenshots each account uploaded, behind ScreenshotUploadRequest
// and ScreenshotListRequest. An upload request hands out a fresh upload address
// (the upload store's "/upload/<token>"); once its PUT has arrived the address is
// sealed and the picture joins the account's list, newest first. A list request
// answers one page of PageSize pictures ("s" and "l" both the uploaded file), with
// `nextPageId` only when a later page exists; a page below 1 answers success false.
// An account's stored pictures may take kMaxBytesPerAccount of disk: past it an upload
// request is refused, so that one account cannot fill the server's disk.
//
//   ScreenshotList shots(dataDir);                          // "<data dir>/screenshots.db"
//   shots.Register(api, accountOfToken, {.baseUrl = ..., .createUploadAddress = ..., .sealUpload = ...});
//
// The lists are kept in SQLite (FortressStateStore, one row an account, written off the
// network thread), so that a restarted server keeps them; addresses still waiting for
// their PUT are memory only. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/FortressStateStore.h"

#include "qk-screenshot.pb.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

class ScreenshotList {
 public:
  static constexpr int PageSize = 12;
  static constexpr std::uint64_t kMaxBytesPerAccount = 64ull << 20;
  struct Uploads {
    std::function<std::string()> baseUrl;
    std::function<std::string()> createUploadAddress;   // "/upload/<token>"
    std::function<bool(std::string_view)> sealUpload;   // true once the PUT has arrived
    // Takes back an address whose PUT has not arrived; none: addresses stay open.
    std::function<void(std::string_view)> revokeUpload;
    // The bytes an address's file takes on disk (0 for none); unset: not counted.
    std::function<std::uint64_t(std::string_view)> storedBytes;
  };

  // An empty path keeps the lists in memory.
  explicit ScreenshotList(std::filesystem::path dataDirectory);
  void Register(ApiDispatcher& api, Uploads uploads);

 private:
  // Under mutex_; Refusal when refused.
  proto::ScreenshotUploadResponse Upload(std::int32_t userId);
  proto::ScreenshotListResponse List(std::int32_t userId, std::int32_t pageId);
  void Load(const std::filesystem::path& dataDirectory);
  void Save(std::int32_t userId);

  FortressStateStore store_;
  Uploads uploads_;
  std::mutex mutex_;
  std::map<std::int32_t, std::vector<std::string>> pending_;  // addresses waiting for their PUT
  std::map<std::int32_t, std::vector<std::string>> stored_;   // uploaded addresses, oldest first
};

}  // namespace hv::devserver
