/*
 * Runs the debug menu from gesture to popup. Each frame OnUpdate feeds the touch count to
 * DebugInput, which asks the service to open or close the menu; the service delegates to
 * DebugMenuDisplay, which builds popups on the shared canvas. That canvas is made on first need,
 * and render mode and sorting order wait behind dirty flags until ApplyCanvasSettings, so the
 * display must prepare before it fetches the canvas. Pages live in one sorted vector that the
 * menu's views read by index.
 */
#include "Base/DebugMenu/DebugMenuService.h"

#include "Base/DebugMenu/DebugConfigService.h"
#include "Base/DebugMenu/UIDebugFPS.h"
#include "Base/DebugMenu/UIDebugMenu.h"
#include "Base/DebugMenu/UIDebugMessageBox.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Text/Collation.h"
#include "engine/UI/Layout.h"

#include <algorithm>

namespace hv {

/* RESOURCES */

std::shared_ptr<engine::Font> DebugResourceLoader::GetDefaultFont() const {
  // Both a null result and an exception from the system lookup end at the engine's default font;
  // only the exception is logged.
  try {
    if (auto font = engine::Font::FromSystem("Arial")) return font;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("debug menu font unavailable, using the default: {}", e.what());
  }
  return engine::Font::Default();
}

/* GESTURE */

void DebugInput::Reset() {
  touchPhase = TouchPhase::None;
  seconds = 0.f;
}

bool DebugInput::TimedOut(float frameSeconds) {
  // Time adds up over the whole gesture, not per phase, because seconds returns to zero only in
  // Reset. With frames of 0.125 s, the totals after the first touch are 0.125, 0.25 and 0.375, so
  // the third frame passes 0.3 and cancels the gesture.
  seconds += frameSeconds;
  if (seconds < GestureGraceTime) return false;
  Reset();
  return true;
}

void DebugInput::ProcessInput(DebugMenuService& service) {
  const int n = engine::Input::touchCount();
  // Unscaled, so that the gesture works while the game is paused.
  const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
  // A full gesture is the touch counts 2, 0, 2, 0. A count of 1 between them, as when one finger
  // lifts before the other, changes no phase and only uses up time.
  switch (touchPhase) {
    case TouchPhase::None:
      if (n == TouchCount) touchPhase = TouchPhase::FirstDown;
      break;
    case TouchPhase::FirstDown:
      if (!TimedOut(dt) && n == 0) touchPhase = TouchPhase::FirstUp;
      break;
    case TouchPhase::FirstUp:
      if (!TimedOut(dt) && n == TouchCount) touchPhase = TouchPhase::SecondDown;
      break;
    case TouchPhase::SecondDown:
      // TimedOut comes first because it also advances the clock; testing the count first would
      // stop the time while fingers are held down.
      if (TimedOut(dt) || n != 0) break;
      if (service.IsShowingDebugMenu()) {
        service.CloseDebugMenu();
      } else {
        service.ShowDebugMenu();
      }
      Reset();
      break;
  }
}

/* DISPLAY */

bool DebugMenuDisplay::CanShowDebugMenu(DebugMenuService& service) const {
  return DebugMenuService::IsEnabledDebugMenu() && !service.IsShowingDebugMenu();
}

void DebugMenuDisplay::PrepareDisplay(DebugMenuService& service) { service.ApplyCanvasSettings(); }

UIDebugPopup* DebugMenuDisplay::ShowDebugMenu(DebugMenuService& service) {
  // The null return tells the service that no popup was opened, either because the build has no
  // debug menu or because one is still showing.
  if (!CanShowDebugMenu(service)) return nullptr;
  PrepareDisplay(service);
  auto* canvas = service.DebugMenuCanvas();
  auto* popup = UIDebugPopupBuilder<UIDebugMenu>(std::make_unique<UIDebugMenuBuilder>()).Build(canvas);
  service.AddToHierarchy(&popup->object(), &canvas->object());
  popup->DoAnimation(false, nullptr);
  return popup;
}

void DebugMenuDisplay::CloseDebugMenu(DebugMenuService& service) {
  // The service's instance ref is not cleared here; the subscription made in
  // DebugMenuService::ShowDebugMenu does that once the popup reports that it has closed.
  if (auto* popup = service.DebugMenuInstance()) popup->Close(nullptr);
}

void DebugMenuDisplay::ShowDebugMessage(DebugMenuService& service, std::string title, std::string message) {
  if (!DebugMenuService::IsEnabledDebugMenu()) return;
  PrepareDisplay(service);
  auto* canvas = service.DebugMenuCanvas();
  // Message boxes are not recorded as the menu instance, so several can be open at once and
  // CloseDebugMenu does not affect them.
  auto* popup = UIDebugPopupBuilder<UIDebugMessageBox>(
                    std::make_unique<UIDebugMessageBoxBuilder>(std::move(title), std::move(message)))
                    .Build(canvas);
  service.AddToHierarchy(&popup->object(), &canvas->object());
  popup->DoAnimation(false, nullptr);
}

UIDebugPopup* DebugMenuDisplay::BuildInputPopup(DebugMenuService& service, UIDebugInputField::ContentKind kind,
                                                std::function<void(UIDebugInputField&)> onSubmit,
                                                std::function<void()> onCancel) {
  // Has no build check of its own; ShowInputField makes it before calling.
  PrepareDisplay(service);
  auto* canvas = service.DebugMenuCanvas();
  auto* popup =
      UIDebugPopupBuilder<UIDebugInputFieldBox>(std::make_unique<UIDebugInputFieldBoxBuilder>(kind)).Build(canvas);
  service.AddToHierarchy(&popup->object(), &canvas->object());
  // The cast holds because the builder above is made for UIDebugInputFieldBox; change the two
  // together.
  auto* box = static_cast<UIDebugInputFieldBox*>(popup->Content);
  // The button callbacks hold refs rather than raw pointers, so a press after the popup or field
  // is gone finds null and skips it.
  engine::Ref<UIDebugPopup> popupRef(popup);
  engine::Ref<UIDebugInputField> fieldRef(box->UIDebugInputField);
  box->SubmitButton->RegisterClickCallback([popupRef, fieldRef, onSubmit] {
    // The value is read and handed over before Close, while the field still exists.
    if (auto* field = fieldRef.Get(); field && onSubmit) onSubmit(*field);
    if (auto* p = popupRef.Get()) p->Close(nullptr);
  });
  box->CloseButton->RegisterClickCallback([popupRef, onCancel] {
    if (onCancel) onCancel();
    if (auto* p = popupRef.Get()) p->Close(nullptr);
  });
  popup->Show(nullptr);
  return popup;
}

void DebugMenuDisplay::ShowDebugFPS(DebugMenuService& service) {
  // At most one FPS display exists: a live ref makes a second call do nothing.
  if (!DebugMenuService::IsEnabledDebugMenu() || uiDebugFPS.Get()) return;
  PrepareDisplay(service);
  uiDebugFPS = UIDebugFPSBuilder(service.FrameTimings()).Build(service.DebugMenuCanvas());
}

void DebugMenuDisplay::HideDebugFPS(DebugMenuService&) {
  if (auto* fps = uiDebugFPS.Get()) engine::Destroy(&fps->object());
  // Cleared at once, so a following ShowDebugFPS builds a new display.
  uiDebugFPS = nullptr;
}

/* SERVICE */

bool DebugMenuService::IsEnabledDebugMenu() { return engine::Debug::isDebugBuild(); }

void DebugMenuService::OnCreate() { Initialize(); }

void DebugMenuService::Initialize() {
  // OnCreate and outside callers may both get here; the flag keeps the built-in page from being
  // added twice.
  if (isInitialized) return;
  if (IsEnabledDebugMenu()) {
    using Toggle = DebugMenu::ToggleItem;
    // The spaces inside the keys are part of the preference names. The restore step below must
    // spell them the same way, and altering them would lose the saved settings.
    std::vector<DebugMenu::ItemPtr> items{
        std::make_shared<Toggle>(" Show FPS ", DebugConfigData(" show_fps ", DefaultValueShowFps, true),
                                 [this](Toggle& t) { t.IsOn() ? ShowDebugFPS() : HideDebugFPS(); }),
        std::make_shared<Toggle>(" Show DebugConsole ",
                                 DebugConfigData(" show_console ", DefaultValueShowConsole, true),
                                 [this](Toggle& t) { t.IsOn() ? ShowDebugConsole() : HideDebugConsole(); }),
    };
    AddDebugMenu(DebugMenu(" Debug ", std::move(items)));
    // The saved switches are restored one frame after creation.
    engine::Ref<DebugMenuService> self(this);
    engine::FrameLoop::Current().Schedule(engine::Phase::Update, [self] {
      // The service may have been destroyed during the frame's wait, in which case there is
      // nothing to restore.
      auto* service = self.Get();
      if (!service) return true;
      auto* configs = service->configs_.Get();
      // Passing false for ShouldSave does not matter here, since IsEnabled looks only at the key
      // and the default.
      if (configs->IsEnabled(DebugConfigData(" show_fps ", DefaultValueShowFps, false))) service->ShowDebugFPS();
      if (configs->IsEnabled(DebugConfigData(" show_console ", DefaultValueShowConsole, false))) {
        service->ShowDebugConsole();
      }
      return true;
    });
  } else {
    // An inactive object gets no updates, so the gesture is not polled in such builds.
    object().SetActive(false);
  }
  isInitialized = true;
}

void DebugMenuService::OnUpdate() {
  if (IsEnabledDebugMenu()) input_.ProcessInput(*this);
}

void DebugMenuService::AddDebugMenu(DebugMenu menu) {
  if (!IsEnabledDebugMenu()) return;
  menus.push_back(std::move(menu));
  // Pages with equal names are both kept, in the order they were added, thanks to the stable sort.
  // Adding or deleting a page can shift the indexes of others, so an index from GetDebugMenuNames
  // holds only until the next change.
  std::stable_sort(menus.begin(), menus.end(), [](const DebugMenu& a, const DebugMenu& b) {
    return engine::Collation::Compare(a.name, b.name) < 0;
  });
}

void DebugMenuService::DeleteDebugMenu(const std::string& menuName) {
  if (!IsEnabledDebugMenu()) return;
  std::erase_if(menus, [&](const DebugMenu& m) { return m.name == menuName; });
}

void DebugMenuService::ShowDebugMenu() {
  if (auto* popup = instance_.Get()) popup->Close(nullptr);
  // If the old popup is still live after Close, the display returns null and no second menu is
  // opened.
  auto* popup = display_.ShowDebugMenu(*this);
  if (!popup) return;
  instance_ = popup;
  engine::Ref<DebugMenuService> self(this);
  engine::Ref<UIDebugPopup> shown(popup);
  popup->OnClosedAsObservable()
      .Subscribe([self, shown](UIDebugPopup* const&) {
        // The comparison keeps a late close of an earlier popup from clearing the ref to a newer
        // one.
        if (auto* service = self.Get(); service && service->instance_ == shown) service->instance_ = nullptr;
      })
      .AddTo(this);
}

void DebugMenuService::CloseDebugMenu() { display_.CloseDebugMenu(*this); }

void DebugMenuService::ShowDebugMessage(std::string message) {
  ShowDebugMessage(DefaultMessage, std::move(message));
}

void DebugMenuService::ShowDebugMessage(std::string title, std::string message) {
  display_.ShowDebugMessage(*this, std::move(title), std::move(message));
}

void DebugMenuService::ShowDebugFPS() { display_.ShowDebugFPS(*this); }
void DebugMenuService::HideDebugFPS() { display_.HideDebugFPS(*this); }

// A poll rather than a task: nobody awaits it, and a pending task would outlive a test loop.
void DebugMenuService::ShowDebugConsole() {
  engine::FrameLoop::Current().Schedule(engine::Phase::Update, [] { return true; });
}
void DebugMenuService::HideDebugConsole() {
  engine::FrameLoop::Current().Schedule(engine::Phase::Update, [] { return true; });
}

void DebugMenuService::SetRenderModeToScreenSpaceOverlay() {
  currentCamera = nullptr;
  currentRenderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvasRenderModeDirty = true;
}

void DebugMenuService::SetRenderModeToScreenSpaceCamera(engine::Camera* camera) {
  currentRenderMode = engine::RenderMode::ScreenSpaceCamera;
  // A null camera falls back to the main camera as it is at this call, not when the settings are
  // applied.
  currentCamera = camera ? camera : engine::Camera::main();
  canvasRenderModeDirty = true;
}

void DebugMenuService::SetSortingOrder(int order) {
  currentSortingOrder = order;
  canvasOrderDirty = true;
}

void DebugMenuService::CreateCanvasIfNeeded() {
  if (debugMenuCanvas_.Get()) return;
  auto* root = UIDebugMenuRootCanvasBuilder().Build(nullptr);
  debugMenuCanvas_ = root->rootCanvas;
  // A flag already set means a caller chose a mode or order before the canvas existed, and that
  // choice stands; otherwise the defaults are queued for ApplyCanvasSettings.
  if (!canvasRenderModeDirty) SetRenderModeToScreenSpaceOverlay();
  if (!canvasOrderDirty) SetSortingOrder(DefaultSortingOrder);
}

void DebugMenuService::ApplyCanvasSettings() {
  CreateCanvasIfNeeded();
  auto* canvas = debugMenuCanvas_.Get();
  if (canvasRenderModeDirty) {
    canvasRenderModeDirty = false;
    canvas->SetRenderMode(currentRenderMode);
    canvas->SetWorldCamera(currentCamera.Get());
  }
  if (canvasOrderDirty) {
    canvasOrderDirty = false;
    canvas->SetSortingOrder(currentSortingOrder);
  }
  canvas->Fit();
  // Brings the canvas layout up to date now, before a popup is built on it.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
}

std::vector<std::string> DebugMenuService::GetDebugMenuNames() const {
  std::vector<std::string> names;
  names.reserve(menus.size());
  for (const auto& m : menus) names.push_back(m.name);
  return names;
}

std::vector<DebugMenu::ItemPtr> DebugMenuService::GetDebugMenuItems(int menuIndex) const {
  // An index out of range, such as -1 or the page count itself, gives an empty list. A valid one
  // gives a copy of the vector whose pointers share the live items.
  if (menuIndex < 0 || menuIndex >= static_cast<int>(menus.size())) return {};
  return menus[static_cast<size_t>(menuIndex)].items;
}

void DebugMenuService::AddToHierarchy(engine::SceneObject* target, engine::SceneObject* parent) {
  if (!target) return;
  if (!parent) parent = &object();
  // The layer comes from the new parent, so the target is drawn by the same cameras.
  target->SetLayer(parent->layer());
  target->transform().SetParent(&parent->transform(), false);
}

}  // namespace hv
