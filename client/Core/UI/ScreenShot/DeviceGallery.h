#pragma once
// DeviceGallery: the device's picture gallery as the screenshot feature saves into it.
// IDeviceGallery is the gallery's own door (a phone's gallery plug-in): it settles the
// write permission first, asking the user when needed, and copies the file into the
// album only when that answers granted, reporting through the callback once.
// FolderGallery is this desktop's: the album folder under the pictures directory
// (ScreenshotAlbum), always granted. ScreenshotGallery::SaveImageAsync runs the
// permission flow over the gallery it is given:
//
//   auto saving = hv::ScreenshotGallery::SaveImageAsync(gallery, path, "25-12-31_23.59.59.png", DestroyToken());
//   hv::ScreenshotAlbum::Result result = co_await saving;   // Succeed, PermissionDenied, Failed
//
// Refused for good: PermissionDenied at once. Refused this time: asked once more, and
// anything but granted is Failed. Granted (at the first answer or at the second ask):
// the save runs, and its outcome comes 0.5 s after the gallery's report. A missing file
// fails with an IOException. Main thread only.

#include "Core/UI/ScreenShot/ScreenshotAlbum.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <functional>
#include <string>

namespace hv {

enum class GalleryPermission { Denied, Granted, ShouldAsk };

class IDeviceGallery : public Service<IDeviceGallery> {
 public:
  ~IDeviceGallery() override = default;
  // Settles the write permission; only when granted copies the file into `album` as
  // `name` and calls `done` once with the outcome (before returning).
  virtual GalleryPermission SaveImageToGallery(const std::string& filePath, const std::string& album,
                                               const std::string& name, std::function<void(bool)> done) = 0;
  // Asks for the write permission for images again, when the system allows it.
  virtual GalleryPermission RequestPermission() = 0;
};

class FolderGallery final : public IDeviceGallery {
 public:
  GalleryPermission SaveImageToGallery(const std::string& filePath, const std::string& album, const std::string& name,
                                       std::function<void(bool)> done) override;
  GalleryPermission RequestPermission() override { return GalleryPermission::Granted; }
};

class ScreenshotGallery {
 public:
  static constexpr double SettleSeconds = 0.5;
  static engine::Task<ScreenshotAlbum::Result> SaveImageAsync(IDeviceGallery* gallery, std::string filePath,
                                                              std::string name, engine::CancellationToken ct);
};

}  // namespace hv
