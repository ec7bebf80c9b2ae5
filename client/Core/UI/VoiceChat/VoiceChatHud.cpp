#include "Core/UI/VoiceChat/VoiceChatHud.h"

#include "Core/UI/VoiceChat/OpenVoiceDialogs.h"
#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/UI/VoiceChat/VoiceStatePresenters.h"
#include "Core/UI/VoiceChat/VoiceIndicator.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

namespace hv {

namespace {

using namespace dialog_templates;

EasyFadeUIView* Fade(const char* name, engine::SceneObject* parent, bool shown) {
  auto* o = MakeRect(name, parent);
  o->AddComponent<engine::CanvasGroup>();
  auto* fade = o->AddComponent<EasyFadeUIView>();
  fade->SetInitDisplay(shown);
  return fade;
}

// The controls' row sits on the bottom edge, right of the screen's middle and left of
// the emote button: offsets from the bottom right corner, in points of the HUD canvas.
constexpr float kButtonSize = kHudButtonSize;
constexpr float kRowY = kHudMargin;
constexpr float kAboveRowY = kRowY + kHudStep;

void PinBottomRight(engine::SceneObject* o, engine::Vector2 size, engine::Vector2 at) {
  Rect(o).SetAnchors({1, 0}, {1, 0});
  Rect(o).SetPivot({1, 0});
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
}

engine::Button* RowButton(const char* name, engine::SceneObject* parent, float right) {
  auto* button = MakeButton(name, parent, {0, 0});
  PinBottomRight(button->owner(), {kButtonSize, kButtonSize}, {-right, kRowY});
  return button;
}

engine::Image* Icon(const char* name, engine::SceneObject* parent, engine::Vector2 at) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(at);
  Rect(o).SetSizeDelta({60, 60});
  auto* image = o->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  return image;
}

LoadingImage* Spinner(const char* name, engine::SceneObject* parent, engine::Vector2 at) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(at);
  auto* loading = o->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&Icon("Spin", o, {0, 0})->owner()->transform());
  return loading;
}

}  // namespace

engine::SceneObject* VoiceChatHud::Build(engine::SceneObject* canvas) {
  auto* root = MakeRect("VoiceChat", canvas);
  Stretch(root);
  // A row on the bottom edge, left of the emote button (the rightmost 116 points), clear
  // of the chat button on the left: sound settings, leave, join, the mic.

  // The mic button and its two faces.
  auto* micButton = RowButton("MicButton", root, 116);
  auto* unmute = Icon("UnmuteMicImage", micButton->owner(), {0, 0});
  auto* mute = Icon("MuteMicImage", micButton->owner(), {0, 0});
  auto* micView = root->AddComponent<SwitchMicStateView>();
  micView->SetParts(micButton, unmute, mute);

  // Join and leave: each button on its panel; the one done hides, the other shows.
  VoiceChannelConnectionView::Parts parts;
  // Outside the channel at first: only the join panel shows.
  auto panel = [&](const char* name, bool shown) {
    auto* fade = Fade(name, root, shown);
    Stretch(fade->owner());
    auto* switcher = fade->owner()->AddComponent<DisplaySwitcher>();
    switcher->SetTarget(fade);
    return switcher;
  };
  parts.connectWindow = panel("ConnectWindow", true);
  parts.disconnectWindow = panel("DisconnectWindow", false);
  auto* connectPanel = parts.connectWindow->owner();
  auto* disconnectPanel = parts.disconnectWindow->owner();
  // Join and leave side by side, each in its own slot of the row.
  parts.connectButton = RowButton("JoinVoiceButton", connectPanel, 212);
  parts.disconnectButton = RowButton("LeaveVoiceButton", disconnectPanel, 308);
  parts.connectLoadingImage = Spinner("JoinSpinner", connectPanel, {0, 0});
  parts.disconnectLoadingImage = Spinner("LeaveSpinner", disconnectPanel, {0, 0});
  PinBottomRight(parts.connectLoadingImage->owner(), {kButtonSize, kButtonSize}, {-212, kRowY});
  PinBottomRight(parts.disconnectLoadingImage->owner(), {kButtonSize, kButtonSize}, {-308, kRowY});
  // Above the mic: whether this player is in the channel.
  parts.connectIcon = Icon("InChannelIcon", root, {0, 0})->owner();
  parts.disconnectIcon = Icon("OutOfChannelIcon", root, {0, 0})->owner();
  PinBottomRight(parts.connectIcon, {40, 40}, {-140, kAboveRowY});
  PinBottomRight(parts.disconnectIcon, {40, 40}, {-140, kAboveRowY});
  parts.recommendWindow = Fade("RecommendWindow", root, false);
  parts.webOnlyText = MakeRect("WebOnlyText", root);
  auto* connection = root->AddComponent<VoiceChannelConnectionView>();
  connection->SetParts(parts);

  auto* noticeObject = MakeRect("ConnectChannelNotice", root);
  noticeObject->AddComponent<engine::CanvasGroup>();
  auto* notice = noticeObject->AddComponent<VoiceChannelNotice>();
  notice->SetInitDisplay(false);
  auto* noticeText = MakeRect("Text", notice->owner())->AddComponent<engine::Label>();
  noticeText->object().AddComponent<LocalizedText>()->SetKey("VOICE_NOBODY_IN_CHANNEL");
  noticeText->SetRaycastTarget(false);

  // The voice scope hands it the mic button, the connection view and the notice.
  root->AddComponent<VoiceChatPresenter>();

  // The member counter and the level meters.
  auto* counter = MakeRect("VCRoom", root);
  PinBottomRight(counter, {88, 40}, {-212, kAboveRowY});
  // A bare number reads as nothing: the people icon says what it counts.
  auto* people = Icon("PeopleIcon", counter, {0, 0});
  Rect(people->owner()).SetAnchors({0, 0.5f}, {0, 0.5f});
  Rect(people->owner()).SetPivot({0, 0.5f});
  Rect(people->owner()).SetSizeDelta({32, 32});
  auto* counterObject = MakeRect("UserCounter", counter);
  Stretch(counterObject);
  Rect(counterObject).SetOffsetMin({36, 0});
  auto* counterText = counterObject->AddComponent<engine::Label>();
  counterText->SetAlignment(engine::Alignment::MiddleLeft);
  counterText->SetRaycastTarget(false);
  auto* room = counter->AddComponent<VCRoomView>();
  room->SetUserCounterText(counterText);
  counter->AddComponent<VCRoomPresenter>()->SetView(room);
  auto* meters = MakeRect("VoiceIndicator", root);
  Stretch(meters);
  auto meter = [&](const char* name, engine::Vector2 at) {
    auto* image = Icon(name, meters, {0, 0});
    PinBottomRight(image->owner(), {12, 40}, at);
    image->SetType(engine::Image::Type::Filled);
    return image;
  };
  auto* indicator = meters->AddComponent<VoiceIndicator>();
  indicator->SetMeters(meter("LeftMeter", {-196, kAboveRowY}), meter("RightMeter", {-116, kAboveRowY}));
  meters->AddComponent<VoiceLevelPresenter>()->SetView(indicator);

  // The sound settings and the dialogs that arrive over the room channel.
  root->AddComponent<OpenSoundSettingsDialog>()->SetButton(RowButton("SoundSettingsButton", root, 404));
  root->AddComponent<OpenSpeakerRequestDialog>();
  root->AddComponent<OpenAdminMessageDialog>();
  return root;
}

}  // namespace hv
