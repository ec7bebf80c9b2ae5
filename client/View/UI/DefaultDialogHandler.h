#pragma once
// DefaultDialogHandler: the component on a scene's "UI" root that keeps that root's
// dialogs in three levels, gives each its sorting layer, sorting order and back-key
// priority, and keeps one shared dimming background directly below the topmost dialog.
// A subclass placed on the root in advance is used as it is. Main thread only.

#include "View/UI/DefaultDialogMaster.h"
#include "View/UI/IDialog.h"
#include "View/UI/TweenAnimationFactories.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hv {

class DefaultDialogHandler : public engine::Behaviour {
 public:
  static constexpr int32_t MaxDialogCountInLevel = 100;
  static constexpr const char* DefaultBackgroundName = "DialogBackground";

  DefaultDialogHandler();

  virtual void Initialize(const DefaultDialogMaster::DialogSettings& settings);
  // The object dialogs are created under: the root canvas's object.
  virtual engine::SceneObject* GetDialogParentForInstantiate();
  virtual void SetupDialog(IDialog* dialog);
  virtual void DestroyDialog(IDialog* dialog);
  // The canvas of the direct child named "Canvas", or none.
  virtual engine::Canvas* FindRootCanvas();
  void SetupBackgroundExternal() { SetupBackground(); }

  bool IsInitialized() const { return isInitialized_; }
  // True while the background fades in or out.
  bool IsAnimating() const;
  engine::Canvas* RootCanvas() const { return rootCanvas_.Get(); }
  engine::RawImage* Background() const { return background_.Get(); }
  const DefaultDialogMaster::DialogSettings& Settings() const { return settings_; }
  // The dialogs of one level, in opening order.
  std::vector<IDialog*> DialogsIn(DialogLevel level) const;

  bool AutoBackground = true;
  std::shared_ptr<GraphicTweenFactory> BackgroundShownTweenFactory;
  std::shared_ptr<GraphicTweenFactory> BackgroundHiddenTweenFactory;

 protected:
  virtual bool CreateBackgroundIfNeeded();
  virtual void DestroyBackground();
  virtual void SetupBackground();
  virtual void ReorderBackground();
  virtual IDialog* GetTopDialog();

 private:
  // A dialog with its liveness, so a dialog destroyed behind the stack's back is skipped.
  struct Entry {
    IDialog* dialog = nullptr;
    engine::Ref<engine::Component> life;
    bool Alive() const { return dialog && life; }
  };
  std::vector<Entry>& ListOf(DialogLevel level);
  void Prune();
  void FadeInBackground();
  void FadeOutBackground(std::function<void()> then);

  DefaultDialogMaster::DialogSettings settings_;
  engine::Ref<engine::Canvas> rootCanvas_;
  std::map<DialogLevel, std::vector<Entry>> dialogs_;
  std::shared_ptr<engine::Tween> backgroundShownTween_;
  std::shared_ptr<engine::Tween> backgroundHiddenTween_;
  bool isInitialized_ = false;
  engine::Ref<engine::RawImage> background_;
};

}  // namespace hv
