/*
 * Turns a rendered frame into a cropped, size-bounded texture, and writes textures to PNG files
 * under names not yet taken. TakeScreenShot guards the capture with isTakingScreenShot_ and leaves
 * the work to TakeScreenShotImplAsync, which hides the canvases, waits, reads the frame, brings
 * the canvases back and passes the picture on to cropping and, for large ones, scaling. Both steps
 * destroy the texture they have used up, so the caller receives the one that is left. Save does
 * not depend on a capture; its overlapping calls meet in pending_.
 */
#include "Core/UI/ScreenShot/ScreenshotService.h"

#include "AV/ISoundEffectService.h"
#include "Base/FileService.h"
#include "Core/Records/Constants/SEID.h"
#include "Core/Records/Extensions/CanvasExtensions.h"
#include "Core/UI/ScreenShot/ScreenCapture.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <vector>

namespace hv {

namespace {

// The screen's interface off for the capture: every enabled canvas that draws in
// screen space. World-space canvases (name plates) belong to the picture.
class HiddenInterface {
 public:
  // A nested canvas is judged by its root's render mode. Canvases already off stay out of hidden_,
  // so Restore cannot switch on something that was hidden before the capture.
  HiddenInterface() {
    const std::vector<engine::Canvas*> canvases = engine::UIEvents::Current().canvases();
    for (engine::Canvas* canvas : canvases) {
      if (!canvas || !canvas->enabled() || canvas->rootCanvas()->renderMode() == engine::RenderMode::WorldSpace) {
        continue;
      }
      canvas->SetEnabled(false);
      hidden_.emplace_back(canvas);
    }
  }
  ~HiddenInterface() { Restore(); }
  HiddenInterface(const HiddenInterface&) = delete;
  HiddenInterface& operator=(const HiddenInterface&) = delete;

  // Emptying the list lets this run twice: by hand before the flash, and again from the
  // destructor, which covers the ways out by exception. The Refs skip a canvas destroyed during
  // the wait.
  void Restore() {
    for (auto& canvas : hidden_) {
      if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
    }
    hidden_.clear();
  }

 private:
  std::vector<engine::Ref<engine::Canvas>> hidden_;
};

}  // namespace

RectInt ScreenshotService::TrimRect(int width, int height) {
  // The integer divisions round down. 2048 × 1536: 1536 * 16 / 9 = 2730 is not below 2048, so the
  // width rules, with h = 1152, w = 2048 and y = 384 / 2 = 192. For 1334 × 750, 1333 is below
  // 1334, so the height rules and w = 1333.
  const int h = height * 16 / 9 < width ? height : width * 9 / 16;
  const int w = h * 16 / 9;
  return {std::abs(width - w) / 2, std::abs(height - h) / 2, w, h};
}

std::string ScreenshotService::FileName(const std::tm& local, int duplicate) {
  std::string name = fmt::format("{}-{}-{}_{}.{}.{}", (local.tm_year + 1900) % 100, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, local.tm_sec);
  if (duplicate > 1) name += fmt::format("_{}", duplicate);
  return name + ".png";
}

std::string ScreenshotService::Folder() {
  std::string folder = (engine::Application::Instance().CachePath() / "screenshot").string();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

engine::Task<std::shared_ptr<engine::Texture2D>> ScreenshotService::TakeScreenShot(engine::CancellationToken ct) {
  if (isTakingScreenShot_) co_return nullptr;
  isTakingScreenShot_ = true;
  std::shared_ptr<engine::Texture2D> picture;
  try {
    auto capturing = TakeScreenShotImplAsync(ct);
    picture = co_await capturing;
  } catch (...) {
    // Without this reset a cancelled or failed capture would make later calls yield null.
    isTakingScreenShot_ = false;
    throw;
  }
  isTakingScreenShot_ = false;
  co_return picture;
}

engine::Task<std::shared_ptr<engine::Texture2D>> ScreenshotService::TakeScreenShotImplAsync(
    engine::CancellationToken ct) {
  // Asked at each picture: the platform (or a test) may put another capture in place.
  auto* capture = ServiceLocator::Get<IScreenCapture>();
  if (!capture || !capture->IsAvailable()) co_return nullptr;
  std::shared_ptr<engine::Texture2D> raw;
  {
    HiddenInterface hidden;
    auto before = engine::DelayFrames(HiddenFrames, ct);
    co_await before;
    raw = capture->CaptureScreen();
    auto after = engine::DelayFrames(HiddenFrames, ct);
    try {
      co_await after;
    } catch (...) {
      // Nobody else holds the raw frame yet, so a cancel during this second wait has to free it
      // here.
      if (raw) raw->Destroy();
      throw;
    }
    sounds_->PlaySE(SEID::SeCameraShutter, 1.f);
    // Called ahead of the destructor so that the flash goes up over an interface already back.
    hidden.Restore();
    Flash();
  }
  if (!raw) co_return nullptr;
  const RectInt rect = TrimRect(raw->width(), raw->height());
  std::shared_ptr<engine::Texture2D> cropped;
  try {
    cropped = Texture2DExtension::GetTrimming(*raw, rect, false);
  } catch (...) {
    raw->Destroy();
    throw;
  }
  raw->Destroy();
  // A capture already of the bounds' size is kept as it is: resampling it to its own
  // size is a whole pass over the picture for the same picture.
  const bool ofTheBounds = cropped->width() == MaxWidth && cropped->height() == MaxHeight;
  // A 2048 × 1152 crop is scaled to 1920 × 1080; a 1333 × 750 one goes out as it is, since small
  // pictures are not enlarged.
  if (cropped->width() > MaxWidth - 1 && !ofTheBounds) {
    std::shared_ptr<engine::Texture2D> bounded;
    try {
      bounded = Texture2DExtension::GetResized(*cropped, MaxWidth, MaxHeight, false);
    } catch (...) {
      cropped->Destroy();
      throw;
    }
    cropped->Destroy();
    co_return bounded;
  }
  co_return cropped;
}

void ScreenshotService::Flash() {
  engine::Canvas* root = CanvasExtensions::FindRootCanvas();
  if (!root) return;
  auto* flash = engine::SceneObject::Create<engine::RectTransform>("", &root->object());
  const int uiLayer = engine::Layers::NameToLayer("UI");
  if (uiLayer >= 0) flash->SetLayer(uiLayer);
  auto* rect = engine::RectTransform::Of(flash);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* image = flash->AddComponent<engine::Image>();
  image->SetColor({1, 1, 1, 1});
  // Taps go through to the interface while the white fades.
  image->SetRaycastTarget(false);
  auto* group = flash->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(1);
  engine::Ref<engine::SceneObject> owner(flash);
  engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha, 0.f, FlashSeconds)
      ->OnComplete([owner] {
        if (engine::SceneObject* o = owner.Get()) engine::Destroy(o);
      })
      .SetLink(flash);
}

engine::Task<std::string> ScreenshotService::Save(std::shared_ptr<engine::Texture2D> tex,
                                                  engine::CancellationToken ct) {
  if (!tex) throw engine::ArgumentNullException("tex");
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  const std::string folder = Folder();
  std::string path;
  for (int duplicate = 1;; ++duplicate) {
    path = folder + "/" + FileName(local, duplicate);
    // The disk check alone could miss a file still being written. With "24-3-5_9.7.4.png" pending,
    // another Save in that second moves on to "24-3-5_9.7.4_2.png".
    if (!pending_.contains(path) && !std::filesystem::exists(path)) break;
  }
  std::vector<uint8_t> png = tex->EncodeToPNG();
  // No co_await lies between choosing the name and this insert, so on the main thread no other
  // Save can pick it meanwhile. Encoding comes first: if it throws, there is no entry to take
  // back.
  pending_.insert(path);
  try {
    auto writing = files_->WriteBinaryAsync(path, std::move(png), ct);
    co_await writing;
  } catch (...) {
    pending_.erase(path);
    throw;
  }
  pending_.erase(path);
  co_return path;
}

}  // namespace hv
