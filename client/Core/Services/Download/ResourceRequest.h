#pragma once
// ResourceRequest: fetches one file of the current environment's content storage by its
// path, with the server time as a "timestamp" query, into a result holder: JSON text
// for data files (ResourceRequest), a decoded texture for images (ResourceRequestTexture).
//
//   auto request = std::make_shared<hv::ResourceRequest<hv::ResultAnimationEmoteEmoteList, hv::EmoteIdData>>(
//       "/animation/emote/emote.json", std::make_shared<hv::ResultAnimationEmoteEmoteList>());
//   co_await request->RequestAsync();         // request->Result()->Data
//
// A failed download hands the holder none. Main thread only.

#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Render/Texture2D.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace hv {

// Insertion-ordered text pairs.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

template <class T>
class IResultMaster {
 public:
  virtual ~IResultMaster() = default;
  // None when the download failed. Throws for text that does not parse into T.
  virtual void OnReceivedJson(std::optional<std::string> json) = 0;
};

class IResultTexture {
 public:
  virtual ~IResultTexture() = default;
  virtual void OnReceivedTexture(std::shared_ptr<engine::Texture2D> texture) = 0;
};

class ResourceRequestBase {
 public:
  // The storage address joined with `path`; its query replaced by the given pairs and
  // "timestamp" = the server's Unix time in seconds (a repeated key written once, its
  // values joined by ","), values form-encoded.
  static std::string GetRequestUri(const std::string& path, const QueryParameters& queryParameters);
  // The same with the storage address and server time given.
  static std::string GetRequestUri(const std::string& storage, const std::string& path,
                                   const QueryParameters& queryParameters, int64_t serverTimeSec);
};

template <class T1, class T2>
  requires std::is_base_of_v<IResultMaster<T2>, T1>
class ResourceRequest : public ResourceRequestBase {
 public:
  ResourceRequest(std::string path, QueryParameters queryParameters, std::shared_ptr<T1> result)
      : path_(std::move(path)), queryParameters_(std::move(queryParameters)), result_(std::move(result)) {}
  ResourceRequest(std::string path, std::shared_ptr<T1> result) : ResourceRequest(std::move(path), {}, std::move(result)) {}

  const std::string& Path() const { return path_; }
  const QueryParameters& GetQueryParameters() const { return queryParameters_; }
  const std::shared_ptr<T1>& Result() const { return result_; }

  // Copies what it needs first, so the request object may go while the download runs.
  engine::Task<void> RequestAsync() {
    const std::string uri = GetRequestUri(path_, queryParameters_);
    const std::shared_ptr<T1> result = result_;
    auto download = NetworkServiceDownloads::DownloadJsonAsync(uri, {}, -1, {});
    std::optional<std::string> json = co_await download;
    result->OnReceivedJson(std::move(json));
  }

 private:
  std::string path_;
  QueryParameters queryParameters_;
  std::shared_ptr<T1> result_;
};

template <class T>
  requires std::is_base_of_v<IResultTexture, T>
class ResourceRequestTexture : public ResourceRequestBase {
 public:
  ResourceRequestTexture(std::string path, QueryParameters queryParameters, std::shared_ptr<T> result)
      : path_(std::move(path)), queryParameters_(std::move(queryParameters)), result_(std::move(result)) {}
  ResourceRequestTexture(std::string path, std::shared_ptr<T> result)
      : ResourceRequestTexture(std::move(path), {}, std::move(result)) {}

  const std::string& Path() const { return path_; }
  const QueryParameters& GetQueryParameters() const { return queryParameters_; }
  const std::shared_ptr<T>& Result() const { return result_; }

  engine::Task<void> RequestAsync() {
    const std::string uri = GetRequestUri(path_, queryParameters_);
    const std::shared_ptr<T> result = result_;
    auto download = NetworkServiceDownloads::DownloadTexture2DAsync(uri, {}, -1, {});
    std::shared_ptr<engine::Texture2D> texture = co_await download;
    result->OnReceivedTexture(std::move(texture));
  }

 private:
  std::string path_;
  QueryParameters queryParameters_;
  std::shared_ptr<T> result_;
};

}  // namespace hv
