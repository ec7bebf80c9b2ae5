/*
 * Lets the user pick a microphone by name and stores the choice in the settings. The row opens the
 * choice dialog, which waits for devices, copies their names and feeds them to its table as data
 * source. A press on a cell travels through the cell's subject to the dialog's Select, which
 * recolours the cells and writes the setting. The row shows the stored name again when the setting
 * changes and when the dialog's callback runs.
 */
#include "GameFramework/Presets/Dialog/MicSettings.h"

#include "AV/IVibrationService.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Async/Waits.h"
#include "engine/Audio/Microphones.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

/* MicDeviceSetting */

void MicDeviceSetting::OnCreated() {
  ShowDevice();
  Settings()
      .OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::MicDevice)) ShowDevice();
      })
      .AddTo(this);
}

void MicDeviceSetting::ShowDevice() {
  // Nothing stored: the label keeps the text of its layout.
  const std::string stored = Settings().GetString(SettingsKey::MicDevice, "");
  auto* t = object().transform().Find("Button/Value");
  auto* label = t ? t->owner()->GetComponent<engine::Label>() : nullptr;
  if (label && !stored.empty()) label->SetText(stored);
}

void MicDeviceSetting::OnClicked() {
  SettingsButtonContent::OnClicked();
  // The dialog may outlast the row that opened it, so the callback holds a Ref and does nothing
  // once the row is gone.
  ShowDialog<MicDeviceSettingDialog>([self = engine::Ref<MicDeviceSetting>(this)] {
    if (self) self->ShowDevice();
  });
}

/* MicDeviceSettingCell */

void MicDeviceSettingCell::FindParts() {
  // Called from each method that needs the label, since a cell may be given its device or colour
  // before OnCreate has run. The look-up is repeated only while no label is held.
  if (!deviceName_) deviceName_ = object().GetComponentInChildren<engine::Label>(true);
}

void MicDeviceSettingCell::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
  if (auto* button = object().GetComponent<engine::Button>()) {
    // Sends the name held at the moment of the press, not the one at connection time, so a cell
    // given another device reports the new one.
    button->onClick.AddListener([this] { onButtonClicked_.OnNext(device_); }).AddTo(this);
  }
}

void MicDeviceSettingCell::SetDevice(std::string name) {
  FindParts();
  device_ = std::move(name);
  if (auto* label = deviceName_.Get()) label->SetText(device_);
}

void MicDeviceSettingCell::Select() {
  FindParts();
  if (auto* label = deviceName_.Get()) label->SetColor(selectedColor);
}

void MicDeviceSettingCell::UnSelect() {
  FindParts();
  if (auto* label = deviceName_.Get()) label->SetColor(normalColor);
}

/* MicDeviceSettingDialog */

void MicDeviceSettingDialog::OnStart() {
  Dialog::OnStart();
  // Read before the table gets its data source, because ImplementCellContent compares each name
  // with it to mark the stored device.
  selectedDevice_ = settings_->GetString(SettingsKey::MicDevice, "");
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
  WaitForDevicesAsync().Forget();
}

engine::Task<void> MicDeviceSettingDialog::WaitForDevicesAsync() {
  auto present = engine::WaitUntil([] { return !engine::Microphones::Current().devices().empty(); }, DestroyToken());
  co_await present;
  const auto& devices = engine::Microphones::Current().devices();
  // The names are copied once, when the first devices appear; a device plugged in later is not
  // added to the open dialog. The list must be filled before the table is handed its source, which
  // answers with the list's size.
  deviceList_.insert(deviceList_.end(), devices.begin(), devices.end());
  if (auto* table = tableView_.Get()) table->SetDataSource(this);
}

void MicDeviceSettingDialog::Select(const std::string& device) {
  VibrateSelection();
  // Cells the table fills later take their colour from this value, while the loop below recolours
  // only those it already has.
  selectedDevice_ = device;
  if (auto* table = tableView_.Get()) {
    for (auto* cell : table->GetCells()) {
      auto* content = cell->object().GetComponent<MicDeviceSettingCell>();
      if (!content) continue;
      if (content->GetDevice() == device) {
        content->Select();
      } else {
        content->UnSelect();
      }
    }
  }
  settings_->SetString(SettingsKey::MicDevice, device);
}

void MicDeviceSettingDialog::Close() {
  // Taken before the base close, which can change both states. A call while hidden or animating
  // therefore gives no vibration and no close event.
  const bool closes = IsShowing() && !IsAnimating();
  Dialog::Close();
  if (!closes) return;
  VibrateSelection();
  onClose_.OnNext(engine::Unit{});
}

int MicDeviceSettingDialog::GetNumberOfCells(TableView&) { return static_cast<int>(deviceList_.size()); }

engine::Vector2 MicDeviceSettingDialog::GetCellSize(TableView& view, int) {
  auto* cellTemplate = view.CellTemplate();
  auto* rect = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  // Every row has the size of the cell template, whatever its index; without a template the size
  // is zero.
  return rect ? rect->rect().size() : engine::Vector2{};
}

void MicDeviceSettingDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* content = cell.object().GetComponent<MicDeviceSettingCell>();
  const int index = cell.Index();
  // With three names, indices 0 to 2 are filled; -1 or 3 leaves the cell as it is.
  if (!content || index < 0 || index >= static_cast<int>(deviceList_.size())) return;
  const std::string& name = deviceList_[static_cast<size_t>(index)];
  content->SetDevice(name);
  if (name == selectedDevice_) {
    content->Select();
  } else {
    content->UnSelect();
  }
  content->OnButtonClickedAsObservable().Subscribe([this](const std::string& d) { Select(d); }).AddTo(this);
}

/* MIcSettingsContents */

void MIcSettingsContents::InstantiateCellContents() {
  for (const auto& factory : cellContentTemplates_) {
    auto* probe = Probe(factory);
    // A factory whose probe is null or not enabled adds no row.
    if (probe && probe->IsEnabled()) AddPrototype(factory, probe);
  }
  InsertAdditionals();
}

/* MicSettingDialog */

void MicSettingDialog::OnStart() {
  Dialog::OnStart();
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
  // The body is fitted one frame after the start, and the wait ends with the dialog if it is
  // destroyed first.
  FitNextFrame().Forget();
}

engine::Task<void> MicSettingDialog::FitNextFrame() {
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  if (auto* fitter = bodyFitter_.Get()) fitter->Apply();
}

void MicSettingDialog::Close() {
  const bool closes = IsShowing() && !IsAnimating();
  Dialog::Close();
  if (closes) onClose_.OnNext(engine::Unit{});
}

}  // namespace hv
