/*
 * Passes an image pick on to the picker the service holds, and reads an image file into a texture.
 * An unsuccessful pick comes back as a result without a path, and an unreadable file as a null
 * texture with a warning.
 */
#include "Core/World/Media/MediaLibraryService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace hv {

engine::Task<PickImageResult> MediaLibraryService::PickImage(engine::CancellationToken ct) {
  // The picker is held by the task, so a service replaced meanwhile does not matter.
  return Pick(picker_, std::move(ct));
}

engine::Task<PickImageResult> MediaLibraryService::Pick(std::shared_ptr<IImagePicker> picker,
                                                        engine::CancellationToken ct) {
  if (!picker) co_return PickImageResult{};
  auto picking = picker->PickImage(ct);
  PickImageResult picked = co_await picking;
  // A picker may fill in a path even when the user cancelled; clearing it lets callers test the
  // path alone.
  if (picked.result != PickImageResult::Result::Picked) picked.path.clear();
  co_return picked;
}

engine::Task<std::shared_ptr<engine::Texture2D>> MediaLibraryService::LoadTextureAsync(std::string path,
                                                                                      engine::CancellationToken ct) {
  auto next = engine::NextFrame(ct);
  co_await next;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogWarning("MediaLibrary: the picked file cannot be opened");
    co_return nullptr;
  }
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function, not a vector.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = engine::Texture2D::Decode(bytes, false, false);
  if (!texture) engine::Debug::LogWarning("MediaLibrary: the picked file is not an image");
  co_return texture;
}

}  // namespace hv
