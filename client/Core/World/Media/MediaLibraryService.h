#pragma once
// MediaLibraryService: what the app asks of the device's picture gallery: let the
// user pick an image file, and load an image file into a texture.
//
//   auto pick = hv::ServiceLocator::Get<hv::IMediaLibraryService>()->PickImage(DestroyToken());
//   hv::PickImageResult picked = co_await pick;        // picked.path empty: nothing chosen
//   auto load = library->LoadTextureAsync(picked.path, DestroyToken());
//
// This build has no gallery of its own: picking asks the image picker handed to
// SetImagePicker (tests, a desktop file chooser), and with none answers Unavailable
// with no path. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include <memory>
#include <string>

namespace hv {

struct PickImageResult {
  enum class Result { Picked, Cancelled, PermissionDenied, Unavailable };
  Result result = Result::Unavailable;
  // The picked file; empty unless result is Picked.
  std::string path;
};

// Where picked images come from on a device without a gallery.
class IImagePicker {
 public:
  virtual ~IImagePicker() = default;
  // Lets the user choose an image file (MIME type "image/*").
  virtual engine::Task<PickImageResult> PickImage(engine::CancellationToken ct) = 0;
};

class IMediaLibraryService : public Service<IMediaLibraryService> {
 public:
  ~IMediaLibraryService() override = default;
  virtual engine::Task<PickImageResult> PickImage(engine::CancellationToken ct) = 0;
  // Waits one frame, then loads the image file at its full size into a readable sRGB
  // texture without mipmaps; null when the file cannot be read or decoded.
  virtual engine::Task<std::shared_ptr<engine::Texture2D>> LoadTextureAsync(std::string path,
                                                                            engine::CancellationToken ct) = 0;
};

class MediaLibraryService final : public IMediaLibraryService {
 public:
  void SetImagePicker(std::shared_ptr<IImagePicker> picker) { picker_ = std::move(picker); }

  engine::Task<PickImageResult> PickImage(engine::CancellationToken ct) override;
  engine::Task<std::shared_ptr<engine::Texture2D>> LoadTextureAsync(std::string path,
                                                                    engine::CancellationToken ct) override;

 private:
  static engine::Task<PickImageResult> Pick(std::shared_ptr<IImagePicker> picker, engine::CancellationToken ct);

  std::shared_ptr<IImagePicker> picker_;
};

}  // namespace hv
