#pragma once
// CameraManager: the system pointer's picture on mouse-driven builds: the default
// picture while the pointer is free (a locked or hidden pointer is left alone), and
// the queries of the hand-pointer path over tappable media ("NFT" layer): is the mouse
// over the HUD, does the media ray hit, was it a short click, may a dialog open.
// It decides and asks the dialog service, so it stands with the presenters, not the
// views.
//
//   auto* cursor = hud->AddComponent<hv::CameraManager>();
//   cursor->SetCursors(defaultCursor, handCursor);
//   cursor->AddGraphicRaycaster(hudRaycaster);
//
// The hand path itself stays closed: nothing makes this client the media's owner.
// Main thread only.

#include "Base/AppService.h"
#include "View/UI/DialogService.h"

#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class CameraManager : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* NFTLayerName = "NFT";
  static constexpr float TapSeconds = 0.2f;

  CameraManager() = default;
  CameraManager(const CameraManager& other)
      : engine::Behaviour(other),
        defaultCursor_(other.defaultCursor_),
        handTapCursor_(other.handTapCursor_),
        graphicRaycasterArray_(other.graphicRaycasterArray_) {}
  HV_CLONEABLE(CameraManager)

  // The dialogs that keep the hand pointer from opening one, found when it asks.
  HV_INJECT(DeferredAppService<DialogService>)
  void Construct(DeferredAppService<DialogService> dialogs) { dialogs_ = dialogs; }

  /* AUTHORED */
  void SetCursors(std::shared_ptr<engine::Texture2D> defaultCursor, std::shared_ptr<engine::Texture2D> handTapCursor) {
    defaultCursor_ = std::move(defaultCursor);
    handTapCursor_ = std::move(handTapCursor);
  }
  void AddGraphicRaycaster(engine::CanvasRaycaster* raycaster) { graphicRaycasterArray_.emplace_back(raycaster); }

  // Tells the platform only when the picture differs from the last one set here.
  void ChangeCursorTexture(const std::shared_ptr<engine::Texture2D>& texture);
  void ChangeDefaultCursor() { ChangeCursorTexture(defaultCursor_); }

  bool IsMouseOverUI() const;
  bool ThrowRayToTouchPosition(std::uint32_t layerMask) const;
  // Call once per frame: true in the frame the left button comes up after a press of
  // at most TapSeconds.
  bool CheckTap();
  bool CanShowDialog() const;
  bool IsCursorInWindow() const;
  std::uint32_t LayerMask() const { return layerMask_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<engine::Texture2D> defaultCursor_;
  std::shared_ptr<engine::Texture2D> handTapCursor_;
  std::vector<engine::Ref<engine::CanvasRaycaster>> graphicRaycasterArray_;
  std::uint32_t layerMask_ = 0;
  bool isShownDialog_ = false;
  float clickTimer_ = 0.f;
  bool isOwner_ = false;
  std::shared_ptr<engine::Texture2D> currentTexture_;
  DeferredAppService<DialogService> dialogs_;
  bool anyTextureSet_ = false;
};

}  // namespace hv
