/*
 * Closing publishes the close event, then drives five fade views to fixed end states, so repeating
 * it ends in the same layout. A second behaviour fits the preview image's aspect once, on start.
 */
#include "Core/UI/Customize/CloseCustomizeWindow.h"

#include "Core/Records/Extensions/FixAspectExtensions.h"

namespace hv {

namespace {

// An unset view is skipped.
void Fade(const engine::Ref<EasyFadeUIView>& view, bool in) {
  if (auto* v = view.Get()) v->PlayFade(in, 0.f);
}

}  // namespace

void CloseCustomizeWindow::SetFadeViews(const FadeViews& views) {
  baseWindow_ = views.baseWindow;
  mobileControllerWindow_ = views.mobileControllerWindow;
  customizeWindow_ = views.customizeWindow;
  skinTab_ = views.skinTab;
  itemTab_ = views.itemTab;
}

void CloseCustomizeWindow::Close() {
  // Subscribers run before any fade begins.
  onClose_.OnNext(engine::Unit{});
  Fade(baseWindow_, true);
  Fade(mobileControllerWindow_, true);
  Fade(customizeWindow_, false);
  Fade(skinTab_, true);
  Fade(itemTab_, false);
}

void SampleViewFixAspector::OnStart() {
  if (auto* image = sampleViewer_.Get()) FixAspectExtensions::FixAspect(*image);
}

}  // namespace hv
