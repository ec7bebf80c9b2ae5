#pragma once
// DebugMenuService: the in-app debug menu of development builds, on a canvas of
// its own above every screen (sorting order 10000), opened and closed with a
// two-finger double tap. Any subsystem adds pages of buttons and switches; entries
// may show a message box or ask for one typed value. In a release build the
// service is inert, so callers need no build check.
//
//   auto* menu = hv::ServiceLocator::Get<hv::DebugMenuService>();
//   menu->AddDebugMenu(hv::DebugMenu("[World] Area", items));
//   menu->ShowDebugMessage("Area", areaSummary);
//   menu->ShowInputField<int>([](int id) { Warp(id); });
//   menu->DeleteDebugMenu("[World] Area");   // when the screen that owns it goes
//
// Main thread only.

#include "Base/DebugMenu/DebugMenu.h"
#include "Base/DebugMenu/UIDebugInputFieldBox.h"
#include "Base/DebugMenu/UIDebugPopup.h"
#include "Base/ServiceLocator.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Font.h"
#include "engine/UI/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class DebugConfigService;
class DebugFrameTimings;

class DebugMenuService;
class UIDebugFPS;

// Published on the global broker: every open debug popup closes.
struct PopupCloseMessage {};

class DebugResourceLoader {
 public:
  // A new font object on each call.
  std::shared_ptr<engine::Font> GetDefaultFont() const;
  // None: panels and buttons are plain coloured rectangles.
  std::shared_ptr<engine::Sprite> GetDefaultBackgroundSprite() const { return nullptr; }
  std::shared_ptr<engine::Sprite> GetDefaultButtonSprite() const { return nullptr; }
};

class DebugInput {
 public:
  enum class TouchPhase { None = 0, FirstDown = 1, FirstUp = 2, SecondDown = 3 };
  static constexpr int TouchCount = 2;
  static constexpr float GestureGraceTime = 0.3f;

  TouchPhase touchPhase = TouchPhase::None;
  float seconds = 0.f;

  // One step of the gesture; run once per frame.
  void ProcessInput(DebugMenuService& service);

 private:
  // Adds the frame's time; true (after a reset) when the gesture ran out of time.
  bool TimedOut(float frameSeconds);
  void Reset();
};

class DebugMenuDisplay {
 public:
  UIDebugPopup* ShowDebugMenu(DebugMenuService& service);
  void CloseDebugMenu(DebugMenuService& service);
  void ShowDebugMessage(DebugMenuService& service, std::string title, std::string message);
  template <class T>
  void ShowInputField(DebugMenuService& service, std::function<void(T)> onSubmit, std::function<void()> onCancel);
  void ShowDebugFPS(DebugMenuService& service);
  void HideDebugFPS(DebugMenuService& service);

  engine::Ref<UIDebugFPS> uiDebugFPS;

 private:
  bool CanShowDebugMenu(DebugMenuService& service) const;
  void PrepareDisplay(DebugMenuService& service);
  UIDebugPopup* BuildInputPopup(DebugMenuService& service, UIDebugInputField::ContentKind kind,
                                std::function<void(UIDebugInputField&)> onSubmit, std::function<void()> onCancel);
};

class DebugMenuService : public BehaviourService<DebugMenuService> {
 public:
  static constexpr const char* DefaultMessage = "Debug Message";
  static constexpr int DefaultSortingOrder = 10000;
  static constexpr bool DefaultValueShowFps = false;
  static constexpr bool DefaultValueShowConsole = true;

  // The saved switches, read a frame after creation, and the frame timings the FPS
  // display shows.
  using Dependencies = engine::Deps<DeferredAppService<DebugConfigService>, DeferredAppService<DebugFrameTimings>>;
  void Construct(DeferredAppService<DebugConfigService> configs, DeferredAppService<DebugFrameTimings> timings) {
    configs_ = configs;
    timings_ = timings;
  }
  DeferredAppService<DebugFrameTimings> FrameTimings() const { return timings_; }

  void Initialize();

  /* PAGES */
  void AddDebugMenu(DebugMenu menu);
  void DeleteDebugMenu(const std::string& menuName);

  /* SCREENS */
  void ShowDebugMenu();
  void CloseDebugMenu();
  void ShowDebugMessage(std::string message);
  void ShowDebugMessage(std::string title, std::string message);
  void ShowInputField(std::function<void(int)> onSubmit) { ShowInputField<int>(std::move(onSubmit)); }
  // T is int, float, bool or std::string; for any other type the callback is never run.
  template <class T>
  void ShowInputField(std::function<void(T)> onSubmit) {
    display_.ShowInputField<T>(*this, std::move(onSubmit), nullptr);
  }
  void ShowDebugFPS();
  void HideDebugFPS();
  // The console is not built: each only takes a step at the next frame.
  void ShowDebugConsole();
  void HideDebugConsole();

  /* CANVAS */
  void SetRenderModeToScreenSpaceOverlay();
  void SetRenderModeToScreenSpaceCamera(engine::Camera* camera);
  void SetSortingOrder(int order);
  void ApplyCanvasSettings();
  engine::Canvas* DebugMenuCanvas() const { return debugMenuCanvas_.Get(); }

  /* FOR THE MENU'S OWN VIEWS */
  bool IsShowingDebugMenu() const { return instance_.Get() != nullptr; }
  static bool IsEnabledDebugMenu();
  std::vector<std::string> GetDebugMenuNames() const;
  std::vector<DebugMenu::ItemPtr> GetDebugMenuItems(int menuIndex) const;
  // Under `parent`, or under the service's own object when there is none.
  void AddToHierarchy(engine::SceneObject* target, engine::SceneObject* parent);
  hv::DebugResourceLoader& GetDebugResourceLoader() { return resourceLoader_; }
  hv::DebugInput& GetDebugInput() { return input_; }
  hv::DebugMenuDisplay& GetDebugMenuDisplay() { return display_; }
  UIDebugPopup* DebugMenuInstance() const { return instance_.Get(); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void CreateCanvasIfNeeded();

  DeferredAppService<DebugConfigService> configs_;
  DeferredAppService<DebugFrameTimings> timings_;
  engine::Ref<engine::Canvas> debugMenuCanvas_;
  hv::DebugResourceLoader resourceLoader_;
  hv::DebugInput input_;
  hv::DebugMenuDisplay display_;
  std::vector<DebugMenu> menus;
  bool isInitialized = false;
  engine::RenderMode currentRenderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::Ref<engine::Camera> currentCamera;
  int currentSortingOrder = 0;
  bool canvasRenderModeDirty = false;
  bool canvasOrderDirty = false;
  engine::Ref<UIDebugPopup> instance_;
};

template <class T>
void DebugMenuDisplay::ShowInputField(DebugMenuService& service, std::function<void(T)> onSubmit,
                                      std::function<void()> onCancel) {
  if (!DebugMenuService::IsEnabledDebugMenu()) return;
  std::function<void(UIDebugInputField&)> submit;
  if constexpr (std::is_same_v<T, int>) {
    submit = [onSubmit](UIDebugInputField& f) { if (onSubmit) onSubmit(f.IntValue()); };
  } else if constexpr (std::is_same_v<T, float>) {
    submit = [onSubmit](UIDebugInputField& f) { if (onSubmit) onSubmit(f.FloatValue()); };
  } else if constexpr (std::is_same_v<T, bool>) {
    submit = [onSubmit](UIDebugInputField& f) { if (onSubmit) onSubmit(f.BoolValue()); };
  } else if constexpr (std::is_same_v<T, std::string>) {
    submit = [onSubmit](UIDebugInputField& f) { if (onSubmit) onSubmit(f.StringValue()); };
  } else {
    submit = [](UIDebugInputField&) {};
  }
  BuildInputPopup(service, UIDebugInputField::KindOf<T>(), std::move(submit), std::move(onCancel));
}

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::DebugMenuService, "Halvern.Base.DebugMenu.DebugMenuService", "DebugMenuService")
