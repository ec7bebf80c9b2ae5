/*
 * Ties three views of one stored value together: a row that shows it, a dialog of cells that
 * changes it, and a dialog that holds such rows. Cells and dialogs report through subjects exposed
 * as observables, so the receiver decides what a press or a close leads to. The views set their
 * parts through setters and hold them as Refs, which are checked before each use.
 */
#pragma once
// The microphone settings: the device row, the device choice dialog it opens, and the
// microphone settings dialog whose content lists every enabled row it is given. The
// chosen device's name is stored under MicDevice; the voice chat reads it when it
// starts. Nothing here asks for a permission: the voice chat asks for recording alone.

#include "GameFramework/Presets/Dialog/DisplaySettings.h"
#include "GameFramework/Presets/Dialog/SettingsCellContent.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <string>
#include <vector>

namespace hv {

// Shows the stored device name on its button and opens the choice dialog on a click. It keeps no
// copy of the name: ShowDevice reads the setting each time.
class MicDeviceSetting : public SettingsButtonContent {
 public:
  std::string EntryKey() const override { return "MicDevice"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::MicDevice; }
  bool IsEnabled() const override { return true; }
  void OnClicked() override;

 protected:
  void OnCreated() override;

 private:
  void ShowDevice();
};

// One device in the choice list: holds the name, shows it and reports presses with it. It does not
// decide whether it is selected; the dialog calls Select or UnSelect.
class MicDeviceSettingCell : public engine::Behaviour {
 public:
  MicDeviceSettingCell() = default;
  // Copies the colours alone. The label, the device name and the subject start out empty, so a
  // clone finds the label below itself and does not send its presses to the original's
  // subscribers.
  MicDeviceSettingCell(const MicDeviceSettingCell& other)
      : engine::Behaviour(other), normalColor(other.normalColor), selectedColor(other.selectedColor) {}
  HV_CLONEABLE(MicDeviceSettingCell)

  void SetDevice(std::string name);
  // The dialog compares this with the chosen name to find the cell to highlight, so two devices of
  // the same name are highlighted together.
  const std::string& GetDevice() const { return device_; }
  void Select();
  void UnSelect();
  engine::Label* DeviceName() const { return deviceName_.Get(); }
  engine::Observable<std::string> OnButtonClickedAsObservable() const { return onButtonClicked_.AsObservable(); }

  // Only stores the colours; the label takes them on at the next Select or UnSelect.
  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor = normal;
    selectedColor = selected;
  }
  engine::Color normalColor = engine::Color8(40, 40, 40, 255).ToColor();
  engine::Color selectedColor = engine::Color8(255, 115, 51, 255).ToColor();

 protected:
  void OnCreate() override;

 private:
  void FindParts();
  engine::Ref<engine::Label> deviceName_;
  std::string device_;
  engine::Subject<std::string> onButtonClicked_;
};

// Serves as the data source of its own table. The device list stays empty until a microphone is
// present, and the table receives the source only then.
class MicDeviceSettingDialog : public Dialog, public ITableViewDataSource, public engine::Injectable {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>)
  void Construct(SettingsService* settings, IVibrationService* vibration) {
    settings_ = settings;
    vibration_ = vibration;
  }
  // Has to be set before the devices arrive: the source is handed over once, right after that
  // wait, and is skipped when there is no table.
  void SetTableView(TableView* view) { tableView_ = view; }
  TableView* GetTableView() const { return tableView_.Get(); }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }

  void Select(const std::string& device);
  void Close() override;
  // Fires for a close that starts while the dialog is showing and not animating. The event is sent
  // right after the base close is called, without waiting for its end.
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }
  const std::vector<std::string>& DeviceList() const { return deviceList_; }

  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& cell) override;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> WaitForDevicesAsync();
  // Uses the service without a check, so Construct must have run before the first selection or
  // close.
  void VibrateSelection() { vibration_->Vibrate(VibrationType::Selection); }

  engine::Ref<TableView> tableView_;
  engine::Ref<engine::Button> closeButton_;
  std::vector<std::string> deviceList_;
  std::string selectedDevice_;
  engine::Subject<engine::Unit> onClose_;
  SettingsService* settings_ = nullptr;
  IVibrationService* vibration_ = nullptr;
};

// Lists every enabled template it has (no table look-up), extra rows above the last.
class MIcSettingsContents : public UserSettingsContent {
 protected:
  void InstantiateCellContents() override;
};

// The frame around the microphone rows: it handles the close button and the fit to the screen,
// while the rows belong to MIcSettingsContents on its body.
class MicSettingDialog : public Dialog {
 public:
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  void SetBodyFitter(DialogBodyFitter* fitter) { bodyFitter_ = fitter; }
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> FitNextFrame();
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<DialogBodyFitter> bodyFitter_;
  engine::Subject<engine::Unit> onClose_;
};

}  // namespace hv
