/*
 * Loads a texture into a raw image and wires two buttons to web addresses. LoadAsync hands the
 * request a result object, waits for it and then takes the texture out of that object; OnStart
 * starts the load without waiting for it.
 */
#include "Core/UI/InWorld/ServerTextureLoader.h"

#include "Core/Records/Server/Domain.h"
#include "Core/Services/Download/ResourceRequest.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {
namespace {

// Receives the texture from the request. It stays null when none is delivered, which LoadAsync
// checks after the wait.
struct TextureResult final : IResultTexture {
  void OnReceivedTexture(std::shared_ptr<engine::Texture2D> received) override { texture = std::move(received); }
  std::shared_ptr<engine::Texture2D> texture;
};

}  // namespace

void ServerTextureLoader::OnStart() {
  if (isAutoRun) LoadAsync().Forget();
}

engine::Task<void> ServerTextureLoader::LoadAsync() {
  // An image given through SetRawImage wins. The copy constructor leaves rawImage_ out, so a copy
  // finds the image on its own object here.
  if (!rawImage_) rawImage_ = GetComponent<engine::RawImage>();
  auto result = std::make_shared<TextureResult>();
  try {
    ResourceRequestTexture<TextureResult> request(path, result);
    auto requesting = request.RequestAsync();
    co_await requesting;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is passed on to the caller instead of being logged as a failed download.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("画像を取得できませんでした。 ({})", path);
    engine::Debug::Log("server texture: {}", e.what());
    co_return;
  }
  if (!result->texture) {
    engine::Debug::LogWarning("画像を取得できませんでした。 ({})", path);
    co_return;
  }
  // The Ref is resolved only after the wait, as the image may be gone by then.
  if (auto* image = rawImage_.Get()) image->SetTexture(result->texture);
}

void OpenExternalLinks::OnStart() {
  // Addresses set before the start are kept; only empty ones take the defaults.
  if (officialSiteUrl.empty()) officialSiteUrl = Domain::QKSiteUrl;
  if (officialXUrl.empty()) officialXUrl = Domain::TwitterUrl;
  if (auto* b = ovraButton_.Get()) b->onClick.AddListener([this] { NetworkService::OpenURL(officialSiteUrl); }).AddTo(this);
  if (auto* b = XButton_.Get()) b->onClick.AddListener([this] { NetworkService::OpenURL(officialXUrl); }).AddTo(this);
}

}  // namespace hv
