#pragma once
// IContentFetcher: where catalogs and asset files come from. The asset registry
// picks a fetcher by the location's scheme; plain paths and "file:" URLs go to
// LocalFileFetcher, and the network module registers one for http and https.
//
//   class MyFetcher : public engine::IContentFetcher {
//     engine::Task<engine::Bytes> FetchAsync(std::string location, engine::CancellationToken ct) override;
//   };
//   engine::AssetRegistry::Instance().SetFetcher("https", std::make_shared<MyFetcher>());
//
// A missing file is a NotFoundException naming the location; other read failures an
// IOException. Main thread only (a fetcher may do its work elsewhere, but completes
// its task on the main thread).

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class IContentFetcher {
 public:
  virtual ~IContentFetcher() = default;
  virtual Task<Bytes> FetchAsync(std::string location, CancellationToken ct) = 0;
};

// Reads local files, given as plain paths or "file:" URLs (empty host or "localhost").
// Content files are small, so the read happens on the main thread inside the call.
class LocalFileFetcher : public IContentFetcher {
 public:
  Task<Bytes> FetchAsync(std::string location, CancellationToken ct) override;

  // The file system path of a plain path or a file: URL (percent-decoded). Throws
  // ArgumentException for other schemes and for file: URLs naming another host.
  static std::filesystem::path LocalPathOf(std::string_view location);
};

}  // namespace engine
