#include "Core/UI/VoiceChat/SoundSettingViews.h"

#include "View/UI/TapFeedback.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/Async/Waits.h"

#include <string>

namespace hv {

/* MicVolumeSetting */

void MicVolumeSetting::OnStart() {
  if (auto* slider = slider_.Get()) {
    slider->onValueChanged.AddListener([this](float value) { OnValueChanged(value); }).AddTo(this);
  }
}

void MicVolumeSetting::Show(float volume) {
  if (auto* slider = slider_.Get()) slider->SetValueWithoutNotify(volume);
  if (auto* text = valueText_.Get()) text->SetText(std::to_string(DisplayValue(volume)));
}

void MicVolumeSetting::OnValueChanged(float value) {
  volumeChanged_.OnNext(value);
  if (auto* text = valueText_.Get()) text->SetText(std::to_string(DisplayValue(value)));
}

/* MicModeSettingCell */

void MicModeSettingCell::FindParts() {
  if (!modeName_) modeName_ = object().GetComponentInChildren<engine::Label>(true);
  if (!button_) button_ = object().GetComponent<engine::Button>();
}

void MicModeSettingCell::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { onButtonClicked_.OnNext(mode_); }).AddTo(this);
}

void MicModeSettingCell::SetMode(MicMode::Type mode, const std::string& name) {
  FindParts();
  mode_ = mode;
  if (auto* label = modeName_.Get()) label->SetText(name);
}

void MicModeSettingCell::Select() {
  FindParts();
  if (auto* label = modeName_.Get()) label->SetColor(selectedColor_);
}

void MicModeSettingCell::UnSelect() {
  FindParts();
  if (auto* label = modeName_.Get()) label->SetColor(normalColor_);
}

/* MicModeSettingDialog */

MicModeSettingDialog::MicModeSettingDialog() : modeList_(MicMode::List()) {}

engine::SceneObject* MicModeSettingDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<MicModeSettingDialog>(
      parent, "MicModeSettingDialog", [](MicModeSettingDialog& dialog, engine::SceneObject& body) {
        Rect(&body).SetSizeDelta({540, 560});
        auto* table = MakeTableList(&body, {500, 400}, {500, 100}, [](engine::SceneObject& cell) {
          auto* label = MakeRect("ModeName", &cell)->AddComponent<engine::Label>();
          label->SetRaycastTarget(false);
          cell.AddComponent<MicModeSettingCell>()->SetColors(kTextColor, engine::Color8(255, 115, 51, 255).ToColor());
        });
        dialog.SetParts(table, MakeCloseButton(body, 70, 5));  // above the list
      });
}

void MicModeSettingDialog::OnStart() {
  Dialog::OnStart();
  if (auto* table = tableView_.Get()) table->SetDataSource(this);
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

int MicModeSettingDialog::GetNumberOfCells(TableView&) { return static_cast<int>(modeList_.size()); }

engine::Vector2 MicModeSettingDialog::GetCellSize(TableView& tableView, int) {
  auto* cellTemplate = tableView.CellTemplate();
  auto* rt = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  return rt ? rt->rect().size() : engine::Vector2{};
}

void MicModeSettingDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* modeCell = cell.object().GetComponent<MicModeSettingCell>();
  const int index = cell.Index();
  if (!modeCell || index < 0 || index >= static_cast<int>(modeList_.size())) return;
  const MicMode::Type mode = modeList_[static_cast<size_t>(index)];
  modeCell->SetMode(mode, MicMode::Localize(mode, *language_, *texts_));
  if (mode == selectedMode_) {
    modeCell->Select();
  } else {
    modeCell->UnSelect();
  }
  modeCell->OnButtonClickedAsObservable().Subscribe([this](MicMode::Type picked) { Select(picked); }).AddTo(this);
}

void MicModeSettingDialog::Select(MicMode::Type mode) {
  SetSelectedMode(mode);
  onPick_.OnNext(mode);
}

void MicModeSettingDialog::SetSelectedMode(MicMode::Type mode) {
  selectedMode_ = mode;
  MarkCells();
}

void MicModeSettingDialog::MarkCells() {
  auto* table = tableView_.Get();
  if (!table) return;
  for (auto* cell : table->GetCells()) {
    auto* modeCell = cell->object().GetComponent<MicModeSettingCell>();
    if (!modeCell) continue;
    if (modeCell->GetMode() == selectedMode_) {
      modeCell->Select();
    } else {
      modeCell->UnSelect();
    }
  }
}

void MicModeSettingDialog::Close() {
  Dialog::Close();
  onClose_.OnNext(engine::Unit{});
}

/* MicModeSetting */

void MicModeSetting::OnStart() {
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { OnClicked(); }).AddTo(this);
}

void MicModeSetting::ShowModeName(const std::string& name) {
  if (auto* label = currentMode_.Get()) label->SetText(name);
}

void MicModeSetting::OnClicked() {
  vibration_->Vibrate(VibrationType::Selection);
  onClicked_.OnNext(engine::Unit{});
}

/* AudioMuteView */

void AudioMuteView::SetParts(engine::SceneObject* unmuteImage, engine::SceneObject* muteImage,
                             ToggleButton* toggleButton, std::vector<engine::Image*> fillImages,
                             std::vector<engine::Image*> handleImages) {
  unmuteImage_ = unmuteImage;
  muteImage_ = muteImage;
  toggleButton_ = toggleButton;
  fillImages_.assign(fillImages.begin(), fillImages.end());
  handleImages_.assign(handleImages.begin(), handleImages.end());
}

void AudioMuteView::OnStart() {
  if (auto* toggle = toggleButton_.Get()) {
    toggle->onClick.AddListener([this](bool on) { muteChosen_.OnNext(on); }).AddTo(this);
  }
}

void AudioMuteView::SetToggle(bool isMute) {
  if (auto* toggle = toggleButton_.Get()) toggle->SetIsOn(isMute);
}

void AudioMuteView::SetMuteState(bool isMute) {
  if (auto* o = muteImage_.Get()) o->SetActive(isMute);
  if (auto* o = unmuteImage_.Get()) o->SetActive(!isMute);
  SetColor(isMute);
}

void AudioMuteView::SetColor(bool isMute) {
  const engine::Color mute = MuteColor.ToColor();
  for (auto& image : fillImages_) {
    if (auto* i = image.Get()) i->SetColor(isMute ? mute : FillImagesColor.ToColor());
  }
  for (auto& image : handleImages_) {
    if (auto* i = image.Get()) i->SetColor(isMute ? mute : HandleImagesColor.ToColor());
  }
}

/* SwitchSoundActiveTab */

void SwitchSoundActiveTab::OnStart() {
  if (auto* b = micButton_.Get()) b->onClick.AddListener([this] { OnSelectMic(); }).AddTo(this);
  if (auto* b = speakerButton_.Get()) b->onClick.AddListener([this] { OnSelectSpeaker(); }).AddTo(this);
}

void SwitchSoundActiveTab::OnSelectMic() {
  TapFeedback::Play();
  onSelectTab_.OnNext(TabType::Mic);
}

void SwitchSoundActiveTab::OnSelectSpeaker() {
  TapFeedback::Play();
  onSelectTab_.OnNext(TabType::Speaker);
}

/* SoundSettingsDialog */

void SoundSettingsDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

void SoundSettingsDialog::Close() {
  vibration_->Vibrate(VibrationType::Selection);
  Dialog::Close();
  onClose_.OnNext(engine::Unit{});
}

}  // namespace hv
