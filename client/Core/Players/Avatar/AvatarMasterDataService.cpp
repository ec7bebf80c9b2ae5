/*
 * Loads avatar master files and skin groups as JSON and caches the parsed records. A request by
 * address is reduced to its collection id; the collection load then waits for a running load,
 * looks in the cache, asks the server whether the file exists, and downloads, parses and stores
 * it. Skin groups take a shorter path with a cache of their own. Both paths compare generation_
 * before storing, so a result that was under way during Initialize still reaches its caller but
 * not the cache.
 */
#include "Core/Players/Avatar/AvatarMasterDataService.h"

#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

namespace {

// Clears the loading flag however the load ends (error or cancellation included), so
// that waiting requests are never stuck behind a load that threw.
class LoadingFlag {
 public:
  explicit LoadingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~LoadingFlag() { flag_ = false; }
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;

 private:
  // Refers to a member of the service, so the service must outlive a coroutine that holds this
  // guard.
  bool& flag_;
};

// Gives parse failures one exception type and adds the URL, so callers need not know what the JSON
// reader throws.
template <class T>
std::shared_ptr<T> ParseOrThrow(const std::string& text, const std::string& url) {
  try {
    return std::make_shared<T>(engine::RecordJson::FromJson<T>(text));
  } catch (const std::exception& e) {
    throw engine::FormatException("avatar master file " + url + " does not parse: " + e.what());
  }
}

}  // namespace

void AvatarMasterDataService::Initialize() {
  // Records already handed out stay valid, since their holders share ownership.
  avatarMasterDataDictionary_.clear();
  skinGroupDataCache_.reset();
  isLoadingMasterData_ = false;
  ++generation_;
}

std::string AvatarMasterDataService::GetPathByCollectionInfo(std::string_view collectionId) {
  std::string path = "avatar/master/";
  path.append(collectionId).append(".json");
  return path;
}

// The value changes once per second, so URLs built within the same second are identical.
std::string AvatarMasterDataService::GetCachePreventionParams() {
  return "timestamp=" + std::to_string(ServiceLocator::Get<IUnixtimeService>()->UnixtimeSecOnServer());
}

// Prefix and path are joined with nothing between them, so the prefix must bring its own trailing
// slash. The path must not have a query, because "?" is added here.
std::string AvatarMasterDataService::GetMasterDataUrl(std::string_view path, bool isUserResource) const {
  const Avatar::Constants* prefixes = constants_;
  std::string url = isUserResource ? prefixes->RemoteUserDataUrlPrefix() : prefixes->RemoteUrlPrefix();
  url.append(path).append("?").append(GetCachePreventionParams());
  return url;
}

engine::Task<std::shared_ptr<AvatarMasterData>> AvatarMasterDataService::LoadMasterDataByCollectionInfoAsync(
    std::string collectionId, engine::CancellationToken ct) {
  // The id becomes part of a URL and, for an uploaded avatar, of model and thumbnail paths.
  AvatarContentPath::RequireSafeId(collectionId, "avatar collection id");
  if (isLoadingMasterData_) {
    try {
      auto waiting = engine::WaitWhile([this] { return isLoadingMasterData_; }, ct);
      co_await waiting;
    } catch (const engine::OperationCanceledException&) {
      // Cancelled while waiting for another caller's load: null. A cancellation during this call's
      // own transfer throws instead.
      co_return nullptr;
    }
  }
  // Stands before the cache lookup, so without a storage prefix even a cached collection gives
  // null.
  if (constants_->RemoteUrlPrefix().empty()) co_return nullptr;
  // Must follow the wait: the load just waited for may have stored this very collection, and an
  // earlier lookup would miss it and download again.
  if (auto found = avatarMasterDataDictionary_.find(collectionId); found != avatarMasterDataDictionary_.end()) {
    co_return found->second;
  }

  // Nothing suspends between the lookup and this line, so on the main thread no other request can
  // slip in between.
  LoadingFlag loading(isLoadingMasterData_);
  const int generation = generation_;
  const std::string path = GetPathByCollectionInfo(collectionId);
  auto asking = network_->CheckFileExistence(GetMasterDataUrl(path, false), ct);
  const bool exists = co_await asking;
  if (!exists) {
    // An uploaded avatar: its record is made anew at every request, never cached.
    auto uploaded = std::make_shared<AvatarMasterData>(AvatarMasterData::Create(collectionId));
    uploaded->Init();
    co_return uploaded;
  }
  auto downloading = LoadMasterDataByPathAsync(path, false, ct);
  std::shared_ptr<AvatarMasterData> master = co_await downloading;
  // A failed download is not remembered: the collection exists, so the next request
  // should try again rather than see none for the rest of the run.
  if (master && generation == generation_) avatarMasterDataDictionary_.try_emplace(collectionId, master);
  co_return master;
}

engine::Task<std::shared_ptr<AvatarMasterData>> AvatarMasterDataService::LoadMasterDataByAddressAsync(
    std::string address, engine::CancellationToken ct) {
  const auto data = PlayerAvatarAddress::GetAvatarAddressData(address);
  if (!data.CollectionId) throw engine::ArgumentException("not an avatar address: '" + address.substr(0, 80) + "'");
  auto loading = LoadMasterDataByCollectionInfoAsync(*data.CollectionId, std::move(ct));
  co_return co_await loading;
}

engine::Task<std::shared_ptr<AvatarMasterData>> AvatarMasterDataService::LoadMasterDataByPathAsync(
    std::string path, bool isUserResource, engine::CancellationToken ct) {
  const std::string url = GetMasterDataUrl(path, isUserResource);
  auto downloading = NetworkServiceDownloads::DownloadJsonAsync(url, {}, -1, ct);
  std::optional<std::string> text = co_await downloading;
  // Comes before the null test, so a cancelled transfer that yields no text ends as a cancellation
  // and not as a failed download.
  ct.ThrowIfCancellationRequested();
  if (!text) co_return nullptr;
  auto master = ParseOrThrow<AvatarMasterData>(*text, url);
  master->Init();
  master->isUserResource = isUserResource;
  co_return master;
}

// Does not use the loading flag: calls that overlap before the cache is filled each download, and
// the one finishing last is kept.
engine::Task<std::shared_ptr<SkinGroupData>> AvatarMasterDataService::LoadSkinGroupDataAsync() {
  if (skinGroupDataCache_) co_return skinGroupDataCache_;
  if (constants_->RemoteUrlPrefix().empty()) co_return nullptr;
  const int generation = generation_;
  const std::string url = GetMasterDataUrl(GetPathByCollectionInfo(kSkinGroupId), false);
  auto downloading = NetworkServiceDownloads::DownloadJsonAsync(url);
  std::optional<std::string> text = co_await downloading;
  if (!text) co_return nullptr;
  auto groups = ParseOrThrow<SkinGroupData>(*text, url);
  if (generation == generation_) skinGroupDataCache_ = groups;
  co_return groups;
}

}  // namespace hv
