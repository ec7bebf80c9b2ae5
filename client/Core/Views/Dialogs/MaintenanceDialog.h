#pragma once
// The maintenance check of the title scene and the maintenance notice.
//
// MaintenanceHandler: when the system information says the servers are in maintenance,
// opens the maintenance page (the web domain followed by "/qk2/information") in the
// full-screen web view without waiting for it, and answers true.
//
// MaintenanceDialog: the notice with its two labels; its close button and the app
// coming back to the foreground (from the official account page, say) close it, and
// closing publishes on OnCloseSubject first.
//
// Main thread only.

#include "Core/Views/EasyFadeUIView.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include "qk-common.pb.h"

#include <string>

namespace hv {

class MaintenanceHandler {
 public:
  static constexpr const char* InformationPath = "/qk2/information";

  engine::Task<bool> ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemData, engine::CancellationToken ct,
                                                        float sizeX, float sizeY);
  static bool IsInMaintenance(const proto::SystemInfo& systemData) { return systemData.ismaintenance(); }
  // Never changed here; the title view keeps its window shown while it is false.
  engine::ReadOnlyReactiveProperty<bool> IsShowMaintenanceDialog() const { return isShowMaintenanceDialog_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> isShowMaintenanceDialog_{false};
};

class MaintenanceDialog : public Dialog {
 public:
  /* TEMPLATE PARTS */
  void SetParts(engine::Button* closeButton, engine::Button* viewOfficialAccountButton, engine::Label* titleText,
                engine::Label* maintenanceText) {
    closeButton_ = closeButton;
    viewOfficialAccountButton_ = viewOfficialAccountButton;
    titleText_ = titleText;
    maintenanceText_ = maintenanceText;
  }
  // The official social-media account page (a setting of the app).
  std::string officialAccountUrl;

  void SetTitleText(const std::string& text);
  void SetMaintenanceText(const std::string& text);
  engine::Observable<engine::Unit> OnCloseSubject() const { return onCloseSubject_.AsObservable(); }

  void Show() override;
  void Close() override;

 protected:
  void OnStart() override;
  void OnFocus(bool focused) override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> viewOfficialAccountButton_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> maintenanceText_;
  engine::Subject<engine::Unit> onCloseSubject_;
  bool closing_ = false;
};

}  // namespace hv
