#include "Core/World/Area/LoadingScreenPresenter.h"

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/Async/Waits.h"
#include "engine/Render/SceneCover.h"

namespace hv {

void LoadingScreenPresenter::Construct(LoadingScreen* loadingScreen, AreaBuilderBase* areaBuilderBase) {
  loadingScreen_ = loadingScreen;
  areaBuilderBase_ = areaBuilderBase;
}

void LoadingScreenPresenter::OnStart() {
  if (auto* view = loadingScreen_.Get()) {
    view->SetLoadingScreen(true, 0);
    // Shown at once and opaque: the world behind may be drawn a piece at a time.
    engine::SceneCover::Current().Set(true);
  }
  running_ = true;
  if (auto* builder = areaBuilderBase_.Get()) {
    builder->IsCompleteReactiveProperty()
        .Subscribe([this](bool complete) {
          if (complete && running_) HideAsync().Forget();
        })
        .AddTo(this);
  }
}

void LoadingScreenPresenter::OnUpdate() {
  if (!running_) return;
  auto* builder = areaBuilderBase_.Get();
  auto* view = loadingScreen_.Get();
  if (builder && view && builder->LoadingProgress() != 1.f) view->SetLoadingProgress(builder->LoadingProgress());
}

engine::Task<void> LoadingScreenPresenter::HideAsync() {
  auto ready = engine::WaitUntil([this] { return !loadingScreen_ || loadingScreen_->IsSetupCompleted(); },
                                 DestroyToken());
  co_await ready;
  engine::SceneCover::Current().Set(false);
  if (auto* view = loadingScreen_.Get()) view->SetLoadingScreen(false, FadeOutSeconds);
  auto fade = engine::DelaySeconds(FadeOutSeconds, DestroyToken());
  co_await fade;
  running_ = false;
}

void LoadingScreenPresenter::OnBuildFailed() {
  running_ = false;
  engine::SceneCover::Current().Set(false);
  if (auto* view = loadingScreen_.Get()) view->SetLoadingScreen(false, 0);
}

void LoadingScreenPresenter::OnDestroy() {
  // Leaving the scene mid-build leaves nothing covered; at the loop's end the cover may
  // already have gone, and must not be made again.
  if (!running_) return;
  if (auto* cover = engine::FrameLoop::Current().FindService<engine::SceneCover>()) cover->Set(false);
}

}  // namespace hv
