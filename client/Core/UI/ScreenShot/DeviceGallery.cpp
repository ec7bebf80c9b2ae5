/*
 * Saves a picture through a gallery and folds the permission answer and the callback's report into
 * one result. SaveImageAsync tries the save once, and a second time if the permission had to be
 * asked for, then waits before giving the outcome. FolderGallery answers it through
 * ScreenshotAlbum.
 */
#include "Core/UI/ScreenShot/DeviceGallery.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace hv {

GalleryPermission FolderGallery::SaveImageToGallery(const std::string& filePath, const std::string& album,
                                                    const std::string& name, std::function<void(bool)> done) {
  (void)album;  // the folder gallery has the one album
  const auto saved = ScreenshotAlbum::SaveImage(filePath, name);
  // A denial returns without calling done. Other failures still count as granted and reach the
  // caller as done(false).
  if (saved.result == ScreenshotAlbum::Result::PermissionDenied) return GalleryPermission::Denied;
  done(saved.result == ScreenshotAlbum::Result::Succeed);
  return GalleryPermission::Granted;
}

engine::Task<ScreenshotAlbum::Result> ScreenshotGallery::SaveImageAsync(IDeviceGallery* gallery,
                                                                        std::string filePath, std::string name,
                                                                        engine::CancellationToken ct) {
  std::error_code ec;
  // With the error code a failed lookup reads as no file instead of throwing a filesystem error,
  // so both end in the IOException.
  if (!std::filesystem::is_regular_file(filePath, ec)) {
    throw engine::IOException("no picture to save to the gallery at " + filePath);
  }
  // Shared with the callback, so the slot stays valid even if the gallery keeps the callback
  // longer than this coroutine lives. Empty means no report, as distinct from a reported false.
  auto reported = std::make_shared<std::optional<bool>>();
  auto save = [&] {
    return gallery->SaveImageToGallery(filePath, ScreenshotAlbum::AlbumName, name,
                                       [reported](bool ok) { *reported = ok; });
  };
  GalleryPermission permission = save();
  if (permission == GalleryPermission::Denied) co_return ScreenshotAlbum::Result::PermissionDenied;
  if (permission == GalleryPermission::ShouldAsk) {
    if (gallery->RequestPermission() != GalleryPermission::Granted) co_return ScreenshotAlbum::Result::Failed;
    // The first call saved nothing: the gallery only saves once it holds the permission.
    permission = save();
    if (permission != GalleryPermission::Granted) co_return ScreenshotAlbum::Result::Failed;
  }
  // The gallery reports before it returns; one that never does has failed.
  if (!reported->has_value()) co_return ScreenshotAlbum::Result::Failed;
  auto settling = engine::DelaySeconds(SettleSeconds, ct);
  co_await settling;
  co_return **reported ? ScreenshotAlbum::Result::Succeed : ScreenshotAlbum::Result::Failed;
}

}  // namespace hv
