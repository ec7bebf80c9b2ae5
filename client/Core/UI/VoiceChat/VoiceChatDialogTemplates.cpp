/*
 * Builds the object trees of the voice dialogs and lists them by name. Templates returns entries
 * that pair a name with a function building that dialog under a given parent. The plain dialogs go
 * through Make, with a lambda that creates the buttons and labels on the body and hands them over
 * with SetParts; the mic mode list and the sound dialog bring builders of their own. The sound
 * dialog also carries its presenter and lifetime scope on the body, added after the parts they
 * work with.
 */
#include "Core/UI/VoiceChat/VoiceChatDialogTemplates.h"

#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"
#include "Core/UI/VoiceChat/SoundSettingViews.h"
#include "Core/UI/VoiceChat/SoundSettingsLifetimeScope.h"
#include "Core/UI/VoiceChat/SpeakerDialogs.h"
#include "Core/UI/VoiceChat/VoiceChatDialogs.h"
#include "GameFramework/Presets/Dialog/SoundSettings.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Slider.h"

namespace hv::voice_chat_dialogs {

namespace {

using namespace dialog_templates;

// A centred label in a 540 by 160 box. The box is often larger than its words and may lie over a
// control, so it is no raycast target and lets presses through.
engine::Label* Text(const std::string& name, engine::SceneObject& body, engine::Vector2 at) {
  auto* o = MakeRect(name, &body);
  Rect(o).SetAnchoredPosition(at);
  Rect(o).SetSizeDelta({540, 160});
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  label->SetFontSize(28);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* Close(engine::SceneObject& body) { return MakeCloseButton(body); }
engine::Button* Ok(engine::SceneObject& body, const std::string& name = "OkButton") {
  return MakeButton(name, &body, {0, -120});
}

// Callers name only T; Configure is deduced from the lambda they pass.
template <class T, class Configure>
Template Make(const std::string& name, Configure configure) {
  // Name and configure are captured by copy, because the entry is called long after Make has
  // returned. The name serves both as the entry's key and as the name given to the built dialog.
  return {name, [name, configure](engine::SceneObject* parent) {
            return BuildDialog<T>(parent, name, std::function<void(T&, engine::SceneObject&)>(configure));
          }};
}

// A white caption over the whole of a button.
void Caption(engine::Button* button, const std::string& key) {
  // A child of the button, stretched over it; with the raycast target off below, a press on the
  // words still reaches the button.
  auto* o = MakeRect("Text", &button->object());
  Stretch(o);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(engine::Color::White());
  label->SetFontSize(28);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  o->AddComponent<LocalizedText>()->SetKey(key);
}

// The sound dialog: tab bar on top, the mic side (mode cell and volume slider) and the
// speaker side (the all-sound toggle and the voice volume slider) below it.
engine::SceneObject* BuildSoundSettingsDialog(engine::SceneObject* parent) {
  return BuildDialog<SoundSettingsDialog>(
      parent, "SoundSettingsDialog", [](SoundSettingsDialog& dialog, engine::SceneObject& body) {
        // Everything below hangs from this body: the tab bar, the two tab markers, and one parent
        // object for each side, so that a side can be shown or hidden as a whole.
        Rect(&body).SetSizeDelta({600, 640});
        auto* close = MakeCloseButton(body);
        dialog.SetCloseButton(close);
        auto* tabBar = MakeRect("Tabs", &body);
        auto* tabs = tabBar->AddComponent<SwitchSoundActiveTab>();
        auto* micTab = MakeButton("MicTab", tabBar, {-150, 180});
        auto* speakerTab = MakeButton("SpeakerTab", tabBar, {150, 180});
        Caption(micTab, "SETTINGS_MIC_DEVICE");
        Caption(speakerTab, "SETTINGS_VOICE");
        tabs->SetButtons(micTab, speakerTab);
        auto* micMarker = MakeRect("MicActiveTab", &body);
        // The tree starts with the speaker tab marked and the mic marker off. Neither side is
        // hidden here; both are handed to the presenter with the markers.
        micMarker->SetActive(false);
        auto* speakerMarker = MakeRect("SpeakerActiveTab", &body);

        auto* mic = MakeRect("MicSettings", &body);
        auto* modeCell = MakeRect("MicModeSetting", mic);
        auto* modeButton = MakeButton("MicModeButton", modeCell, {0, 60});
        // Placed exactly over the mode button as its caption. It is a sibling and not a child of
        // the button, so the press gets through only because Text turns the raycast target off.
        auto* modeText = Text("CurrentMode", *modeCell, {0, 60});
        auto* modeSetting = modeCell->AddComponent<MicModeSetting>();
        modeSetting->SetParts(modeButton, modeText);
        auto* volumeCell = MakeRect("MicVolumeSetting", mic);
        auto* sliderObject = MakeRect("Slider", volumeCell);
        Rect(sliderObject).SetSizeDelta({400, 40});
        Rect(sliderObject).SetAnchoredPosition({-50, -80});
        sliderObject->AddComponent<engine::Image>();
        auto* slider = sliderObject->AddComponent<engine::Slider>();
        // The slider's value is the stored volume itself, 0 to 1. MicVolumeSetting scales it by
        // 400 for the number beside it, so half way shows 200 and the right end 400.
        slider->SetRange(0.f, 1.f);
        auto* fill = MakeRect("Fill", sliderObject);
        // The fill takes no presses, so one on the filled part goes to the slider object behind
        // it.
        fill->AddComponent<engine::Image>()->SetRaycastTarget(false);
        slider->SetFillRect(&Rect(fill));
        // The label's 540-wide box starts from a point only 280 to the right of the 400-wide
        // slider's, so the two overlap; the slider can still be dragged there because the label
        // ignores presses.
        auto* value = Text("Value", *volumeCell, {230, -80});
        auto* volumeSetting = volumeCell->AddComponent<MicVolumeSetting>();
        volumeSetting->SetParts(slider, value);

        auto* speaker = MakeRect("SpeakerSettings", &body);
        auto* mute = MakeRect("AudioMute", speaker);
        auto* toggle = mute->AddComponent<ToggleButton>();
        // The on and off buttons share one spot and are both handed to the ToggleButton.
        auto* onButton = MakeButton("OnButton", mute, {0, 0});
        auto* offButton = MakeButton("OffButton", mute, {0, 0});
        Caption(onButton, "SETTINGS_ON");
        Caption(offButton, "SETTINGS_OFF");
        toggle->SetOnButton(onButton);
        toggle->SetOffButton(offButton);
        auto* muteImage = MakeRect("MuteImage", mute);
        auto* unmuteImage = MakeRect("UnmuteImage", mute);
        auto* muteView = mute->AddComponent<AudioMuteView>();
        // The on button's image goes in as the fill image and the off button's as the handle
        // image, the two groups AudioMuteView colours separately. Each list holds a single image
        // here.
        muteView->SetParts(
            unmuteImage, muteImage, toggle, {onButton->owner()->GetComponent<engine::Image>()},
            {offButton->owner()->GetComponent<engine::Image>()});

        // The other players' voices: the settings list's voice volume row, here too.
        auto* voiceCell = MakeRect("VoiceVolumeSetting", speaker);
        // Moves the whole row; the title and slider are placed relative to it, the title 60 above
        // the slider (40 against -20).
        Rect(voiceCell).SetAnchoredPosition({0, -120});
        Text("Title", *voiceCell, {0, 40})->object().AddComponent<LocalizedText>()->SetKey("SETTINGS_VOICE_VOLUME");
        auto* voiceSliderObject = MakeRect("Slider", voiceCell);
        Rect(voiceSliderObject).SetSizeDelta({400, 40});
        Rect(voiceSliderObject).SetAnchoredPosition({0, -20});
        voiceSliderObject->AddComponent<engine::Image>()->SetColor(engine::Color8(158, 158, 158, 255).ToColor());
        auto* voiceSlider = voiceSliderObject->AddComponent<engine::Slider>();
        voiceSlider->SetRange(0.f, 1.f);
        auto* voiceFill = MakeRect("Fill", voiceSliderObject);
        // Full height; the slider sets the horizontal anchors to its value.
        Rect(voiceFill).SetAnchors({0, 0}, {1, 1});
        // With the anchors spanning the parent, a zero size delta adds nothing to the anchored
        // area, so the fill ends where the slider puts its anchor.
        Rect(voiceFill).SetSizeDelta({0, 0});
        auto* voiceFillImage = voiceFill->AddComponent<engine::Image>();
        voiceFillImage->SetColor(kButtonColor);
        voiceFillImage->SetRaycastTarget(false);
        voiceSlider->SetFillRect(&Rect(voiceFill));
        // Finds its slider when added.
        voiceCell->AddComponent<VoiceVolumeSetting>();

        auto* presenter = body.AddComponent<SoundSettingDialogPresenter>();
        // Order matters: the two markers and the two sides are all plain scene objects, mic before
        // speaker in both pairs, so a swap would compile and show the wrong side.
        presenter->SetParts({tabs, micMarker, speakerMarker, mic, speaker, modeSetting, volumeSetting, muteView});
        body.AddComponent<SoundSettingsLifetimeScope>();  // last: it finds the presenter
      });
}

}  // namespace

const std::vector<Template>& Templates() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid and later calls get the same list.
  static const std::vector<Template> all = {
      Make<VoiceChatDialog>("VoiceChatDialog",
                            [](VoiceChatDialog& d, engine::SceneObject& body) {
                              d.SetParts(Close(body), Ok(body), Text("VoiceChatText", body, {0, 20}));
                            }),
      Make<MicPermissionDialog>("MicPermissionDialog",
                                [](MicPermissionDialog& d, engine::SceneObject& body) {
                                  // The message is fixed, so its label gets a localisation key and
                                  // is not handed to the dialog as a part. Dialogs whose text
                                  // arrives at opening get their label through SetParts instead.
                                  Text("Message", body, {0, 20})
                                      ->object().AddComponent<LocalizedText>()->SetKey("VOICE_MIC_PERMISSION");
                                  d.SetParts(Close(body), Ok(body));
                                }),
      Make<SpeakerRequestDialog>("SpeakerRequestDialog",
                                 [](SpeakerRequestDialog& d, engine::SceneObject& body) {
                                   // This dialog takes OK before close, unlike the other dialogs
                                   // in the list. Both are plain buttons, so the wrong order would
                                   // compile and make the close button accept the invitation.
                                   d.SetParts(Ok(body), Close(body), Text("GuideText", body, {0, 20}));
                                 }),
      Make<HostRequestDialog>("HostRequestDialog",
                              [](HostRequestDialog& d, engine::SceneObject& body) {
                                d.SetParts(Close(body), Ok(body), Text("GuideText", body, {0, 20}));
                              }),
      Make<SpeakerDialog>("SpeakerDialog",
                          [](SpeakerDialog& d, engine::SceneObject& body) {
                            Text("Message", body, {0, 20})
                                ->object().AddComponent<LocalizedText>()->SetKey("VOICE_SPEAKER_NOW");
                            d.SetParts(Close(body), Ok(body));
                          }),
      Make<AdminMessageDialog>("AdminMessageDialog",
                               [](AdminMessageDialog& d, engine::SceneObject& body) {
                                 d.SetParts(Close(body), Ok(body), Text("MessageText", body, {0, 20}));
                               }),
      Make<ReportedDialog>("ReportedDialog",
                           [](ReportedDialog& d, engine::SceneObject& body) {
                             Text("Message", body, {0, 20})
                                 ->object().AddComponent<LocalizedText>()->SetKey("VOICE_REPORT_SENT");
                             d.SetParts(Close(body), Ok(body));
                           }),
      {"MicModeSettingDialog", MicModeSettingDialog::BuildTemplate},
      {"SoundSettingsDialog", BuildSoundSettingsDialog},
  };
  return all;
}

}  // namespace hv::voice_chat_dialogs
