/*
 * Keeps the addresses of each account's screenshots and hands out addresses for new uploads. A new
 * address waits in pending_ until a later upload or list request finds that its picture has
 * arrived, then moves to stored_ and is saved. Only stored_ goes to the database; pending
 * addresses live in memory. Both handlers hold mutex_, which guards the two maps.
 */
#include "devserver/api/screenshots/ScreenshotList.h"

#include "engine/Core/Debug.h"

#include <fstream>
#include <memory>
#include <system_error>

namespace hv::devserver {

ScreenshotList::ScreenshotList(std::filesystem::path dataDirectory)
    : store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "screenshots.db") {
  Load(dataDirectory);
}

// uploads_ is set before the handlers exist, as they read it on every call.
void ScreenshotList::Register(ApiDispatcher& api, Uploads uploads) {
  uploads_ = std::move(uploads);
  api.Handle<proto::ScreenshotUploadRequest, proto::ScreenshotUploadResponse>(
      [this](const Caller& caller, const proto::ScreenshotUploadRequest&) {
        std::lock_guard lock(mutex_);
        return Upload(caller.userId);
      });
  api.Handle<proto::ScreenshotListRequest, proto::ScreenshotListResponse>(
      [this](const Caller& caller, const proto::ScreenshotListRequest& request) {
        std::lock_guard lock(mutex_);
        return List(caller.userId, request.pageid());
      });
}

// Settles the waiting addresses first, then checks the space used and only then creates a new
// address, so a picture that has just arrived counts towards the limit.
proto::ScreenshotUploadResponse ScreenshotList::Upload(std::int32_t userId) {
  if (!uploads_.createUploadAddress || !uploads_.baseUrl) throw Refusal("uploads are not served here");
  // One address waits for its picture at a time: an earlier one that got its PUT joins
  // the list, one that did not is taken back, so that requests cannot pile up space.
  auto& waiting = pending_[userId];
  bool changed = false;
  for (const std::string& earlier : waiting) {
    if (uploads_.sealUpload && uploads_.sealUpload(earlier)) {
      stored_[userId].push_back(earlier);
      changed = true;
    } else if (uploads_.revokeUpload) {
      uploads_.revokeUpload(earlier);
    }
  }
  waiting.clear();
  // Saved before the space check, because a refusal there throws and the pictures just moved would
  // be in memory only.
  if (changed) Save(userId);
  if (uploads_.storedBytes) {
    std::uint64_t used = 0;
    for (const std::string& stored : stored_[userId]) used += uploads_.storedBytes(stored);
    // Only stored pictures count, not the one to come, so an account one byte below the limit
    // still gets an address.
    if (used >= kMaxBytesPerAccount) {
      engine::Debug::Log("devserver: screenshot upload of user {} refused: {} bytes stored", userId, used);
      throw Refusal("the screenshot storage of this account is full");
    }
  }
  const std::string address = uploads_.createUploadAddress();
  waiting.push_back(address);
  auto answer = Succeeded<proto::ScreenshotUploadResponse>();
  answer.set_uploadurl(uploads_.baseUrl() + address);
  return answer;
}

// Pages start at 1. A page past the end is no error: it answers with no pictures and no next page.
proto::ScreenshotListResponse ScreenshotList::List(std::int32_t userId, std::int32_t pageId) {
  if (pageId < 1) throw Refusal("no such page");
  // Pictures whose PUT has arrived join the list; their addresses take no other PUT.
  auto& waiting = pending_[userId];
  bool changed = false;
  // Addresses whose picture has not arrived stay waiting here, while Upload takes them back:
  // looking at the list must not end an upload under way.
  std::erase_if(waiting, [&](const std::string& address) {
    if (!uploads_.sealUpload || !uploads_.sealUpload(address)) return false;
    stored_[userId].push_back(address);
    changed = true;
    return true;
  });
  if (changed) Save(userId);
  const std::vector<std::string>& all = stored_[userId];
  const std::int64_t total = static_cast<std::int64_t>(all.size());
  // Widened before multiplying, so a huge page number cannot overflow 32 bits.
  const std::int64_t first = static_cast<std::int64_t>(pageId - 1) * PageSize;
  auto answer = Succeeded<proto::ScreenshotListResponse>();
  for (std::int64_t i = first; i < total && i < first + PageSize; ++i) {
    // New addresses are appended, so the list is read from its end: of 25 pictures, i = 0 takes
    // index 24 and i = 24 takes index 0.
    const std::string url = uploads_.baseUrl() + all[static_cast<size_t>(total - 1 - i)];  // newest first
    proto::ScreenshotUrl* shot = answer.add_screenshots();
    shot->set_s(url);
    shot->set_l(url);
  }
  answer.set_pageid(pageId);
  answer.set_totalphotos(static_cast<std::int32_t>(total));
  answer.set_viewablephotos(static_cast<std::int32_t>(total));
  // Left unset on the last page, also when that page is exactly full.
  if (first + PageSize < total) answer.set_nextpageid(pageId + 1);
  return answer;
}

namespace {
// For 1001 this is "user/1001". Load strips the five characters of "user/" again, so prefix and
// count belong together.
std::string RowOf(std::int32_t userId) { return "user/" + std::to_string(userId); }
}  // namespace

void ScreenshotList::Load(const std::filesystem::path& dataDirectory) {
  // The try sits inside the loop, so a key without a number or a row without addresses costs that
  // one list and not the others.
  for (const auto& [key, row] : store_.List(0, "user/")) {
    try {
      stored_[std::stoi(key.substr(5))] = row.at("addresses").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("devserver: the screenshot list {} is unreadable: {}", key, e.what());
    }
  }
  // The one file of earlier runs: taken into the store once, then removed.
  if (dataDirectory.empty()) return;
  const std::filesystem::path legacy = dataDirectory / "screenshots.json";
  std::ifstream in(legacy);
  if (!in) return;
  // The file is removed only after every account in it went to Save. An entry that cannot be read
  // jumps to the catch, and the file stays.
  try {
    const Json saved = Json::parse(in);
    for (const auto& [user, addresses] : saved.items()) {
      const std::int32_t userId = std::stoi(user);
      stored_[userId] = addresses.get<std::vector<std::string>>();
      Save(userId);
    }
    // Closed first, as some platforms do not remove an open file.
    in.close();
    std::error_code ec;
    // With the error code a failed removal does not throw, which would report the file as
    // unreadable below.
    std::filesystem::remove(legacy, ec);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("devserver: {} is unreadable, its screenshot lists are left out: {}", legacy.string(),
                              e.what());
  }
}

// Writes the account's whole list in place of its row, so it has to follow each change to stored_.
void ScreenshotList::Save(std::int32_t userId) { store_.Put(0, RowOf(userId), Json{{"addresses", stored_[userId]}}); }

}  // namespace hv::devserver
