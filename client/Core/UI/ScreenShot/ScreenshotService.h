#pragma once
// ScreenshotService: takes the screenshot mode's picture and keeps it as a file. A
// capture hides the screen's interface (world labels stay), reads the frame, crops it
// to 16:9 around the centre, bounds it to 1920 × 1080, and plays the shutter with a
// white flash; Save writes a texture as PNG into the cache's "screenshot" folder.
//
//   // handed in as hv::AppService<hv::ScreenshotService>: `shots`
//   std::shared_ptr<engine::Texture2D> picture = co_await shots->TakeScreenShot(DestroyToken());
//   if (picture) std::string path = co_await shots->Save(picture, DestroyToken());
//
// One capture at a time: a call during a capture yields null at once. The texture a
// capture yields is the caller's to destroy; Save neither keeps nor destroys it. A
// cancelled capture shows the interface again before the cancellation is raised.
// Main thread only (the file is written on a worker thread).

#include "AV/ISoundEffectService.h"
#include "Base/FileService.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Extensions/Texture2DExtension.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include <ctime>
#include <memory>
#include <set>
#include <string>

namespace hv {

class ScreenshotService final : public Service<ScreenshotService> {
 public:
  using Dependencies = engine::Deps<AppService<ISoundEffectService>, AppService<FileService>>;
  ScreenshotService(ISoundEffectService* sounds, FileService* files) : sounds_(sounds), files_(files) {}

  static constexpr int MaxWidth = 1920;
  static constexpr int MaxHeight = 1080;
  // Frames drawn without the interface before and after the frame is read.
  static constexpr int HiddenFrames = 5;
  static constexpr float FlashSeconds = 0.6f;

  engine::Task<std::shared_ptr<engine::Texture2D>> TakeScreenShot(engine::CancellationToken ct);
  // The full path of the written file, separators '/'. A second picture within the
  // same second gets its own name ("…_2.png") rather than replacing the first.
  engine::Task<std::string> Save(std::shared_ptr<engine::Texture2D> tex, engine::CancellationToken ct);
  bool IsTakingScreenShot() const { return isTakingScreenShot_; }

  // The 16:9 rectangle of a width × height screen (rows from the bottom).
  static RectInt TrimRect(int width, int height);
  // "yy-M-d_H.m.s.png" of a local time; `duplicate` above 1 adds "_<duplicate>".
  static std::string FileName(const std::tm& local, int duplicate = 1);
  // The cache directory's "screenshot" folder, separators '/'.
  static std::string Folder();

 private:
  engine::Task<std::shared_ptr<engine::Texture2D>> TakeScreenShotImplAsync(engine::CancellationToken ct);
  static void Flash();

  ISoundEffectService* sounds_;
  FileService* files_;
  bool isTakingScreenShot_ = false;
  // Paths being written: a name is taken from the moment it is chosen.
  std::set<std::string> pending_;
};

}  // namespace hv
