#include "devserver/api/screenshots/ScreenshotList.h"

#include "engine/Core/Debug.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <fstream>
#include <memory>
#include <system_error>

namespace hv::devserver {

namespace {
Json Failure(std::string note) { return Json{{"success", false}, {"note", std::move(note)}}; }
}  // namespace

ScreenshotList::ScreenshotList(std::filesystem::path dataDirectory)
    : store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "screenshots.db") {
  Load(dataDirectory);
}

void ScreenshotList::Register(ApiDispatcher& api, Uploads uploads) {
  uploads_ = std::move(uploads);
  for (const char* command : {"ScreenshotUploadRequest", "ScreenshotListRequest"}) {
    api.RegisterSignedIn(command, [this, command](const SignedInRequest& request) { return Handle(command, request); });
  }
}

Json ScreenshotList::Handle(std::string_view command, const SignedInRequest& request) {
  // The page is read from the message.
  const google::protobuf::Message& message = request.message;
  std::int32_t pageId = 0;
  if (const auto* field = message.GetDescriptor()->FindFieldByName("pageId")) {
    pageId = message.GetReflection()->GetInt32(message, field);
  }
  std::lock_guard lock(mutex_);
  return command == "ScreenshotUploadRequest" ? Upload(request.userId) : List(request.userId, pageId);
}

Json ScreenshotList::Upload(std::int32_t userId) {
  if (!uploads_.createUploadAddress || !uploads_.baseUrl) return Failure("uploads are not served here");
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
  if (changed) Save(userId);
  if (uploads_.storedBytes) {
    std::uint64_t used = 0;
    for (const std::string& stored : stored_[userId]) used += uploads_.storedBytes(stored);
    if (used >= kMaxBytesPerAccount) {
      engine::Debug::Log("devserver: screenshot upload of user {} refused: {} bytes stored", userId, used);
      return Failure("the screenshot storage of this account is full");
    }
  }
  const std::string address = uploads_.createUploadAddress();
  waiting.push_back(address);
  return Json{{"success", true}, {"note", ""}, {"uploadUrl", uploads_.baseUrl() + address}};
}

Json ScreenshotList::List(std::int32_t userId, std::int32_t pageId) {
  if (pageId < 1) return Failure("no such page");
  // Pictures whose PUT has arrived join the list; their addresses take no other PUT.
  auto& waiting = pending_[userId];
  bool changed = false;
  std::erase_if(waiting, [&](const std::string& address) {
    if (!uploads_.sealUpload || !uploads_.sealUpload(address)) return false;
    stored_[userId].push_back(address);
    changed = true;
    return true;
  });
  if (changed) Save(userId);
  const std::vector<std::string>& all = stored_[userId];
  const std::int64_t total = static_cast<std::int64_t>(all.size());
  const std::int64_t first = static_cast<std::int64_t>(pageId - 1) * PageSize;
  Json shots = Json::array();
  for (std::int64_t i = first; i < total && i < first + PageSize; ++i) {
    const std::string url = uploads_.baseUrl() + all[static_cast<size_t>(total - 1 - i)];  // newest first
    shots.push_back(Json{{"s", url}, {"l", url}});
  }
  Json answer{{"success", true},
              {"note", ""},
              {"screenshots", shots},
              {"pageId", pageId},
              {"totalPhotos", total},
              {"viewablePhotos", total}};
  if (first + PageSize < total) answer["nextPageId"] = pageId + 1;
  return answer;
}

namespace {
std::string RowOf(std::int32_t userId) { return "user/" + std::to_string(userId); }
}  // namespace

void ScreenshotList::Load(const std::filesystem::path& dataDirectory) {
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
  try {
    const Json saved = Json::parse(in);
    for (const auto& [user, addresses] : saved.items()) {
      const std::int32_t userId = std::stoi(user);
      stored_[userId] = addresses.get<std::vector<std::string>>();
      Save(userId);
    }
    in.close();
    std::error_code ec;
    std::filesystem::remove(legacy, ec);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("devserver: {} is unreadable, its screenshot lists are left out: {}", legacy.string(),
                              e.what());
  }
}

void ScreenshotList::Save(std::int32_t userId) { store_.Put(0, RowOf(userId), Json{{"addresses", stored_[userId]}}); }

}  // namespace hv::devserver
