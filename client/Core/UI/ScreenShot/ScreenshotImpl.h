#pragma once
// IScreenshotImpl: what follows the shutter, per platform. ScreenshotWinMacImpl, the
// desktop's: save the picture as a file, show the result card from it, upload the
// picture with the card's spinner turning, then the card's message (success, or the
// failure in its place) and the slide-out. A tap on the card saves the picture into
// the album of the user's pictures directory and says where.
//
//   auto impl = std::make_unique<hv::ScreenshotWinMacImpl>(cardFactory, services);
//   auto picture = co_await impl->TakeScreenShot(ct);
//   if (picture) co_await impl->PostTakeScreenshotProcess(picture, ct);   // owns it from here
//
// The captured texture is destroyed on every path of the flow, failures included;
// an error ends the flow after the card has closed. Main thread only.

#include "Core/Services/Function/LockFunctionService.h"
#include "Core/UI/ScreenShot/ScreenShotResultView.h"
#include "Core/UI/ScreenShot/ScreenshotAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class IScreenshotImpl {
 public:
  virtual ~IScreenshotImpl() = default;
  virtual engine::Task<std::shared_ptr<engine::Texture2D>> TakeScreenShot(engine::CancellationToken ct) = 0;
  virtual engine::Task<void> PostTakeScreenshotProcess(std::shared_ptr<engine::Texture2D> texture,
                                                       engine::CancellationToken ct) = 0;
  virtual void Dispose() = 0;
};

class ScreenshotWinMacImpl final : public IScreenshotImpl {
 public:
  static constexpr float MessageSeconds = 2.f;
  static constexpr float SettleSeconds = 0.5f;

  // App services, so they outlive every capture.
  struct Services {
    ScreenshotService* shots = nullptr;
    ScreenshotAPIService* uploads = nullptr;
    DialogService* dialogs = nullptr;
    ILocalizationService* texts = nullptr;
    LockFunctionService* locks = nullptr;
  };
  ScreenshotWinMacImpl(ScreenShotResultView::Factory cards, Services services)
      : cards_(std::move(cards)), services_(services) {}
  ~ScreenshotWinMacImpl() override { Dispose(); }

  engine::Task<std::shared_ptr<engine::Texture2D>> TakeScreenShot(engine::CancellationToken ct) override;
  engine::Task<void> PostTakeScreenshotProcess(std::shared_ptr<engine::Texture2D> texture,
                                               engine::CancellationToken ct) override;
  void Dispose() override;

 private:
  static engine::Task<void> UploadAndTell(Services services, ScreenShotResultView* card,
                                          std::shared_ptr<engine::Texture2D> texture, engine::CancellationToken ct);
  // The share dialog of a saved picture; on the desktop it offers the download alone.
  static engine::Task<void> ShowScreenShotShareDialog(Services services, std::string path);

  ScreenShotResultView::Factory cards_;
  Services services_;
  ScreenShotResultView::Stack stack_ = std::make_shared<engine::Subject<int>>();
  engine::CompositeDisposable disposableList_;
};

}  // namespace hv
