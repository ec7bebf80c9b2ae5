/*
 * Fetches a script module's text from the cache, the web or the asset registry. ReadFile passes
 * the shared state on to static coroutines: ReadFileAsync looks in the cache first, then lets
 * IsUrl choose between DownloadFileFromUrl, which alone fills the cache, and ReadLocalFile. A
 * module that is not found or not downloaded shows as a Read without text, its debug path still
 * filled in.
 */
#include "Core/Games/Craft/NetworkFileLoader.h"

#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Assets/AssetRegistry.h"

#include <filesystem>

namespace hv {

NetworkFileLoader::NetworkFileLoader(std::string root) : state_(std::make_shared<State>()) {
  state_->root = std::move(root);
  state_->download = [](std::string url) { return DownloadBounded(std::move(url)); };
}

bool NetworkFileLoader::IsUrl(std::string_view filepath) {
  return filepath.starts_with("http://") || filepath.starts_with("https://");
}

std::string NetworkFileLoader::PathToUse(std::string_view filepath) {
  if (filepath.ends_with(".mjs") || filepath.ends_with(".cjs")) filepath.remove_suffix(4);
  return std::string(filepath);
}

bool NetworkFileLoader::FileExists(const std::string& filepath) const {
  if (IsUrl(filepath)) return true;
  return engine::AssetRegistry::Instance().HasKey(PathToUse(filepath));
}

engine::Task<NetworkFileLoader::Read> NetworkFileLoader::ReadFile(std::string filepath) {
  return ReadFileAsync(state_, std::move(filepath));
}

engine::Task<NetworkFileLoader::Read> NetworkFileLoader::ReadFileAsync(std::shared_ptr<State> state,
                                                                       std::string filepath) {
  if (auto cached = state->cachedFiles.find(filepath); cached != state->cachedFiles.end()) {
    co_return Read{cached->second, filepath};
  }
  if (IsUrl(filepath)) {
    auto downloading = DownloadFileFromUrl(state, filepath);
    std::optional<std::string> text = co_await downloading;
    co_return Read{std::move(text), std::move(filepath)};
  }
  auto reading = ReadLocalFile(state, std::move(filepath));
  co_return co_await reading;
}

engine::Task<std::optional<std::string>> NetworkFileLoader::DownloadFileFromUrl(std::shared_ptr<State> state,
                                                                               std::string url) {
  if (!state->download) co_return std::nullopt;
  auto downloading = state->download(url);
  std::optional<std::string> text = co_await downloading;
  // The size is checked here too because a function given to SetDownload need not enforce it:
  // 1048576 bytes pass, 1048577 do not.
  if (!text || text->size() > kMaxModuleBytes) co_return std::nullopt;
  // Two reads of one address may overlap and both miss the cache; the later to finish replaces the
  // entry.
  state->cachedFiles.insert_or_assign(std::move(url), *text);
  co_return text;
}

engine::Task<NetworkFileLoader::Read> NetworkFileLoader::ReadLocalFile(std::shared_ptr<State> state,
                                                                       std::string filepath) {
  Read read;
  // The root and the full ending serve only this path, not the lookup: with root "scripts",
  // "a.mjs" is reported as "scripts/a.mjs" but looked up as "a".
  read.debugPath = (std::filesystem::path(state->root) / filepath).generic_string();
  const std::string name = PathToUse(filepath);
  auto& assets = engine::AssetRegistry::Instance();
  if (!assets.HasKey(name)) co_return read;
  // A resource of another kind fails the load with the registry's type error.
  auto loading = assets.LoadAsync<std::string>(name);
  std::shared_ptr<std::string> text = co_await loading;
  // The text is copied before Release, so the result does not depend on the asset staying loaded.
  if (text) read.text = *text;
  assets.Release(text);
  co_return read;
}

engine::Task<std::optional<std::string>> NetworkFileLoader::DownloadBounded(std::string url) {
  auto downloading = NetworkServiceDownloads::DownloadAsync<BoundedTextHandler>(std::move(url), {}, kDownloadTimeoutSec);
  std::shared_ptr<BoundedTextHandler> handler = co_await downloading;
  if (!handler) co_return std::nullopt;
  co_return handler->Text();
}

}  // namespace hv
