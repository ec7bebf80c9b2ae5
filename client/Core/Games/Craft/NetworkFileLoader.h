#pragma once
// NetworkFileLoader: the text of a script module by its path. An http(s) address is
// downloaded once and its text kept for later reads (keyed by the exact address); any
// other path is a packaged text resource of the asset registry, named by the path
// without a ".mjs" or ".cjs" ending, and read afresh each time. Nothing constructs it
// yet: no script engine runs in the app.
//
//   hv::NetworkFileLoader loader("scripts");
//   auto reading = loader.ReadFile("https://example.test/a.mjs");
//   hv::NetworkFileLoader::Read read = co_await reading;   // read.text: none on failure
//
// A download is outside input: a body over kMaxModuleBytes, or any failed transfer,
// gives none and is not kept, so the next read tries again. Reads are awaited, never
// blocking the frame; a read still running keeps the cache alive on its own. Main
// thread only.

#include "engine/Async/Task.h"
#include "engine/Net/WebRequest.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class NetworkFileLoader {
 public:
  static constexpr std::size_t kMaxModuleBytes = 1u << 20;
  static constexpr int kDownloadTimeoutSec = 30;

  struct Read {
    std::optional<std::string> text;
    std::string debugPath;  // where the module is said to come from, for debugging output
  };
  // Gives a URL's body as text, or none.
  using Download = std::function<engine::Task<std::optional<std::string>>(std::string url)>;

  NetworkFileLoader() : NetworkFileLoader(std::string()) {}
  explicit NetworkFileLoader(std::string root);

  // True for an http(s) address without asking its server; else whether the packaged
  // resource PathToUse(filepath) exists.
  bool FileExists(const std::string& filepath) const;
  // Errors: a packaged resource that is no text.
  engine::Task<Read> ReadFile(std::string filepath);
  // The resource name of a path: a ".mjs" or ".cjs" ending is dropped.
  static std::string PathToUse(std::string_view filepath);
  static bool IsUrl(std::string_view filepath);

  const std::map<std::string, std::string>& CachedFiles() const { return state_->cachedFiles; }
  const std::string& Root() const { return state_->root; }
  // Where downloads go (tests count them); the default is a bounded GET.
  void SetDownload(Download download) { state_->download = std::move(download); }
  static engine::Task<std::optional<std::string>> DownloadBounded(std::string url);

  // Keeps the body up to a limit; a longer one stops the transfer.
  class BoundedTextHandler : public engine::BufferDownloadHandler {
   public:
    BoundedTextHandler() : BufferDownloadHandler(kMaxModuleBytes) {}
  };

 private:
  struct State {
    std::map<std::string, std::string> cachedFiles;
    std::string root;
    Download download;
  };
  static engine::Task<Read> ReadFileAsync(std::shared_ptr<State> state, std::string filepath);
  static engine::Task<std::optional<std::string>> DownloadFileFromUrl(std::shared_ptr<State> state, std::string url);
  static engine::Task<Read> ReadLocalFile(std::shared_ptr<State> state, std::string filepath);

  std::shared_ptr<State> state_;
};

}  // namespace hv
