#pragma once
// HttpContentFetcher: fetches catalogs and asset files from a content server over
// http or https, so that remote catalogs load like local ones.
//
//   registry.SetFetcher("https", std::make_shared<engine::HttpContentFetcher>(30));
//   co_await registry.LoadCatalogAsync("https://content.example/avatar/catalog.json", ct);
//
// A failed transfer or an HTTP error status is an IOException naming the address and
// the reason. Main thread only (it drives a WebRequest).

#include "engine/Assets/ContentFetcher.h"

namespace engine {

class HttpContentFetcher : public IContentFetcher {
 public:
  explicit HttpContentFetcher(int timeoutSeconds = 60) : timeoutSeconds_(timeoutSeconds) {}
  Task<Bytes> FetchAsync(std::string location, CancellationToken ct) override;

 private:
  int timeoutSeconds_;
};

}  // namespace engine
