#pragma once
// VoiceChannelConnectionView: the join and leave buttons of the voice channel, their
// panels and spinners, the in-channel icons and the panel that recommends joining.
// A tap shows its spinner and is announced; the presenter answers with the success
// (or the failure, which takes the spinner away so the tap can be tried again).
// Main thread only.

#include "Core/Services/Widgets/DisplaySwitcher.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/LoadingImage.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

class VoiceChannelConnectionView : public engine::Behaviour {
 public:
  struct Parts {
    engine::SceneObject* connectIcon = nullptr;
    engine::SceneObject* disconnectIcon = nullptr;
    DisplaySwitcher* connectWindow = nullptr;
    DisplaySwitcher* disconnectWindow = nullptr;
    EasyFadeUIView* recommendWindow = nullptr;
    engine::Button* connectButton = nullptr;
    engine::Button* disconnectButton = nullptr;
    LoadingImage* connectLoadingImage = nullptr;
    LoadingImage* disconnectLoadingImage = nullptr;
    engine::SceneObject* webOnlyText = nullptr;
  };
  /* AUTHORED */
  void SetParts(const Parts& parts);

  void OnClickedConnectButton();
  void OnConnectSuccess();
  // The join failed: the spinner goes, the join panel stays for another try.
  void OnConnectFailed();
  void OnClickedDisconnectButton();
  void OnDisconnectSuccess();
  void OnDisconnectFailed();
  void SetRecommendWindowActive(bool isActive);
  void SetActiveWebOnlyText(bool isActive);

  engine::Observable<engine::Unit> OnClickedConnectButtonObservable() const { return onConnect_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedDisconnectButtonObservable() const {
    return onDisconnect_.AsObservable();
  }

 protected:
  void OnStart() override;

 private:
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
  }

  engine::Ref<engine::SceneObject> connectIcon_;
  engine::Ref<engine::SceneObject> disconnectIcon_;
  engine::Ref<DisplaySwitcher> connectWindow_;
  engine::Ref<DisplaySwitcher> disconnectWindow_;
  engine::Ref<EasyFadeUIView> recommendWindow_;
  engine::Ref<engine::Button> connectButton_;
  engine::Ref<engine::Button> disconnectButton_;
  engine::Ref<LoadingImage> connectLoadingImage_;
  engine::Ref<LoadingImage> disconnectLoadingImage_;
  engine::Ref<engine::SceneObject> webOnlyText_;
  engine::Subject<engine::Unit> onConnect_;
  engine::Subject<engine::Unit> onDisconnect_;
};

}  // namespace hv
