#include "Core/Presenters/VoiceChat/VoiceChatHud.h"

#include "Core/Presenters/VoiceChat/OpenVoiceDialogs.h"
#include "Core/Presenters/VoiceChat/SoundSettingDialogPresenter.h"
#include "Core/Presenters/VoiceChat/VoiceChatPresenter.h"
#include "Core/Presenters/VoiceChat/VoiceStatePresenters.h"
#include "Core/Views/VoiceChat/VoiceIndicator.h"
#include "View/UI/DialogTemplates.h"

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
  // A column on the right, from the middle of a 1080 x 1920 screen down to just above the
  // emote button and its palette (the lowest 420 points), clear of the chat on the left.

  // The mic button and its two faces.
  auto* micButton = MakeButton("MicButton", root, {420, -200});
  auto* unmute = Icon("UnmuteMicImage", micButton->owner(), {0, 0});
  auto* mute = Icon("MuteMicImage", micButton->owner(), {0, 0});
  auto* micView = root->AddComponent<SwitchMicStateView>();
  micView->SetParts(micButton, unmute, mute);

  // Join and leave: each button on its panel; the one done hides, the other shows.
  VoiceChannelConnectionView::Parts parts;
  // Outside the channel at first: only the join panel shows.
  auto panel = [&](const char* name, bool shown) {
    auto* fade = Fade(name, root, shown);
    auto* switcher = fade->owner()->AddComponent<DisplaySwitcher>();
    switcher->SetTarget(fade);
    return switcher;
  };
  parts.connectWindow = panel("ConnectWindow", true);
  parts.disconnectWindow = panel("DisconnectWindow", false);
  auto* connectPanel = parts.connectWindow->owner();
  auto* disconnectPanel = parts.disconnectWindow->owner();
  parts.connectButton = MakeButton("JoinVoiceButton", connectPanel, {200, -200});
  parts.disconnectButton = MakeButton("LeaveVoiceButton", disconnectPanel, {200, -300});
  parts.connectLoadingImage = Spinner("JoinSpinner", connectPanel, {200, -200});
  parts.disconnectLoadingImage = Spinner("LeaveSpinner", disconnectPanel, {200, -300});
  parts.connectIcon = Icon("InChannelIcon", root, {420, -100})->owner();
  parts.disconnectIcon = Icon("OutOfChannelIcon", root, {420, -100})->owner();
  parts.recommendWindow = Fade("RecommendWindow", root, false);
  parts.webOnlyText = MakeRect("WebOnlyText", root);
  auto* connection = root->AddComponent<VoiceChannelConnectionView>();
  connection->SetParts(parts);

  auto* noticeObject = MakeRect("ConnectChannelNotice", root);
  noticeObject->AddComponent<engine::CanvasGroup>();
  auto* notice = noticeObject->AddComponent<VoiceChannelNotice>();
  notice->SetInitDisplay(false);
  auto* noticeText = MakeRect("Text", notice->owner())->AddComponent<engine::Label>();
  noticeText->SetText("Nobody is in the voice chat yet.");
  noticeText->SetRaycastTarget(false);

  // The voice scope hands it the mic button, the connection view and the notice.
  root->AddComponent<VoiceChatPresenter>();

  // The member counter and the level meters.
  auto* counter = MakeRect("VCRoom", root);
  Rect(counter).SetAnchoredPosition({420, -20});
  auto* counterText = MakeRect("UserCounter", counter)->AddComponent<engine::Label>();
  counterText->SetRaycastTarget(false);
  auto* room = counter->AddComponent<VCRoomView>();
  room->SetUserCounterText(counterText);
  counter->AddComponent<VCRoomPresenter>()->SetView(room);
  auto* meters = MakeRect("VoiceIndicator", root);
  auto meter = [&](const char* name, engine::Vector2 at) {
    auto* image = Icon(name, meters, at);
    image->SetType(engine::Image::Type::Filled);
    return image;
  };
  auto* indicator = meters->AddComponent<VoiceIndicator>();
  indicator->SetMeters(meter("LeftMeter", {380, -280}), meter("RightMeter", {460, -280}));
  meters->AddComponent<VoiceLevelPresenter>()->SetView(indicator);

  // The sound settings and the dialogs that arrive over the room channel.
  root->AddComponent<OpenSoundSettingsDialog>()->SetButton(MakeButton("SoundSettingsButton", root, {420, -380}));
  root->AddComponent<OpenSpeakerRequestDialog>();
  root->AddComponent<OpenAdminMessageDialog>();
  return root;
}

}  // namespace hv
