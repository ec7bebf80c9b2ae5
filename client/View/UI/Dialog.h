#pragma once
// Dialog: the base of nearly every dialog — slides its body in from below the screen
// when shown and back out when closed (to the opening and closing sounds where the app
// plays sounds), raises the shown and closed events, loads its
// extra assets before it shows, and by default destroys itself after closing.
//
//   auto* dialog = co_await dialogService->LoadDialogAsync<NoticeDialog>(nullptr, DestroyToken());
//   if (!dialog) co_return;
//   dialog->OnClosedAsObservable().Subscribe([](hv::Dialog*) { ... }).AddTo(this);
//   bool closed = co_await dialog->ShowAsync(hv::DialogCompletionTiming::ClosingFinished, DestroyToken());
//
// Show() and Close() start without waiting; their failures reach the unobserved-
// exception event. A Close() during the show motion closes once the body is in.
// Main thread only.

#include "View/UI/DialogBase.h"
#include "View/UI/IAssetsLoader.h"
#include "View/UI/TweenAnimationFactories.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {

class DialogTaskCompletionSource;

class Dialog : public DialogBase {
 public:
  static constexpr float DefaultAnimationDuration = 0.3f;
  // The package-common sounds of a dialog opening and closing, played as its body moves.
  static constexpr int32_t CloseSeId = 0;
  static constexpr int32_t OpenSeId = 1;

  Dialog();

  void Show() override;
  void Close() override;
  engine::Task<bool> ShowAsync(DialogCompletionTiming timing, engine::CancellationToken ct) override;
  engine::Task<bool> CloseAsync(DialogCompletionTiming timing, engine::CancellationToken ct) override;

  engine::Observable<Dialog*> OnShownAsObservable() const { return OnShown.AsObservable(); }
  engine::Observable<Dialog*> OnClosedAsObservable() const { return OnClosed.AsObservable(); }
  engine::Observable<engine::Unit> OnAssetsLoadedAsObservable() const { return OnAssetsLoaded.AsObservable(); }
  engine::Observable<engine::Unit> OnAssetsUnloadedAsObservable() const { return OnAssetsUnloaded.AsObservable(); }

  // Completes a running show motion at once.
  void CompleteShowAnimation();
  // Starts the show motion without waiting and without the checks of ShowAsync.
  void ShowInternal();
  // Asks the dialog service to destroy the dialog, once.
  void DestroySelf();

  bool IsAnimating() const;

  /* TEMPLATE PARTS AND SETTINGS */
  engine::SceneObject* Body() const { return body_.Get(); }
  // Scales the body down to fit the dialog's screen area; done as the dialog shows.
  void FitBodyToScreen();
  void SetBody(engine::SceneObject* body) { body_ = body; }
  float AnimationDuration = DefaultAnimationDuration;
  std::shared_ptr<RectTweenFactory> ShownTweenFactory;
  std::shared_ptr<RectTweenFactory> HiddenTweenFactory;
  // Set by the caller before showing.
  std::shared_ptr<IAssetsLoader> AssetsLoader;
  bool IsAssetsLoaded() const { return isAssetsLoaded_; }
  bool AutoDestroyOnClosed = true;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  virtual void SetOutSideScreenPosition();
  virtual engine::Task<void> InternalShowAsync(engine::CancellationToken ct);
  virtual engine::Task<void> InternalCloseAsync(engine::CancellationToken ct);

  engine::Subject<Dialog*> OnShown;
  engine::Subject<Dialog*> OnClosed;
  engine::Subject<engine::Unit> OnAssetsLoaded;
  engine::Subject<engine::Unit> OnAssetsUnloaded;

 private:
  void KeepBodyOutsideScreen();
  engine::Task<void> LoadDialogAssetsAsync(engine::CancellationToken ct);
  void UnloadDialogAssets();
  engine::Task<bool> DoDialogTaskAsync(std::shared_ptr<DialogTaskCompletionSource> source, engine::Task<void> task);
  void Cleanup();
  engine::Task<void> CloseAfterShowAsync();

  engine::Ref<engine::SceneObject> body_;
  std::shared_ptr<engine::Tween> shownTween_;
  std::shared_ptr<engine::Tween> hiddenTween_;
  engine::SerialDisposable outSideScreenDisposable_;
  bool isAssetsLoaded_ = false;
  bool closeAfterShow_ = false;
};

}  // namespace hv
