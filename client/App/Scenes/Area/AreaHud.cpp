#include "App/Scenes/Area/AreaHud.h"

#include <optional>

#include "App/Data/AssetAddresses.h"
#include "App/Scenes/Area/AreaCustomize.h"

#include "Core/Records/Extensions/InputFieldExtension.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/Records/Extensions/SceneObjectExtensions.h"
#include "Core/Services/User/LogoutPresenter.h"
#include "Core/UI/Chat/SendTextChatPresenter.h"
#include "Core/UI/Chat/SpeechBubblePresenter.h"
#include "Core/UI/Chat/SpeechBubbleWindowPresenter.h"
#include "Core/UI/Chat/TextChatLogPresenter.h"
#include "Core/UI/Chat/TextChatPresenter.h"
#include "Core/UI/DevOverlay/RoomChannelPresenters.h"
#include "Core/UI/Fade/FadePresenter.h"
#include "Core/UI/Fade/TimerPresenter.h"
#include "Core/UI/Hud/AppVersionPresenter.h"
#include "Core/UI/Hud/AreaAddressPresenter.h"
#include "Core/UI/Hud/AreaInfoPresenter.h"
#include "Core/UI/Hud/BaseUIController.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/UI/Hud/OpenDialogButton.h"
#include "Core/UI/Voxel/CubeListController.h"
#include "Core/UI/Voxel/HomePagesTemplate.h"
#include "Core/UI/Hud/SettingsPresenter.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Core/UI/Notification/QKBaseUIButtonPresenter.h"
#include "Core/UI/Notification/QKBaseUIShopBubblePresenter.h"
#include "Core/UI/Notification/QKNotificationActionsPresenter.h"
#include "Core/UI/Notification/QKNotificationPresenter.h"
#include "Core/UI/PlayerID/LabelBillboard.h"
#include "Core/UI/PlayerID/NameplatePresenter.h"
#include "Core/UI/PlayerID/PlayerLabel.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventPresenter.h"
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"
#include "Core/UI/Twitter/TwitterFollowRequestPresenter.h"
#include "Core/UI/WebView/OpenWebViewButton.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Debug/OvraService.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/UI/Chat/SendTextChatView.h"
#include "Core/UI/Chat/SpeechBubbleView.h"
#include "Core/UI/Chat/SpeechBubbleWindowView.h"
#include "Core/UI/Chat/TextChatCell.h"
#include "Core/UI/Chat/TextChatCellController.h"
#include "Core/UI/Chat/TextChatView.h"
#include "Core/Services/Widgets/CountableDialogHandler.h"
#include "Core/UI/DevOverlay/FpsPresenter.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Fade/FadeView.h"
#include "Core/UI/Fade/TimerView.h"
#include "Core/UI/Hud/AppVersionView.h"
#include "Core/UI/Hud/AreaAddressView.h"
#include "Core/UI/Hud/AreaInfoButton.h"
#include "Core/UI/Hud/HomeMenuButtons.h"
#include "Core/QuarryKnights/Widgets/QKShopDialog.h"
#include "Core/Shops/QuarryKnights/QKShopViews.h"
#include "Core/UI/Hud/InGameHomeUI.h"
#include "Core/UI/Hud/MenuView.h"
#include "Core/UI/Notification/QKNotificationView.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"
#include "Core/QuarryKnights/Units/UnitUpgradeListDialog.h"
#include "Core/Services/Widgets/SettingsView.h"
#include "Localize/LocalizedText.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/ListTemplates.h"
#include "View/UI/SortingOrders.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/Screen.h"
#include "engine/UI/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Pin;
using dialog_templates::Rect;
using dialog_templates::Stretch;

// The HUD is laid out on a canvas of 1280 x 720 points in landscape and 720 x 1280 in
// portrait (the scaler keeps the shorter side near 720), inside the safe area. Each
// edge holds what fits its shorter length: the top row the header and the menu, the
// right column the view switches and the home tabs, the bottom row chat, voice and
// emotes, the left column the shops and the player's own switches.
constexpr float kMargin = kHudMargin;
constexpr float kButtonSize = kHudButtonSize;
constexpr float kGap = kHudGap;
constexpr float kStep = kHudStep;
// The chat panel opens right of the left column, above the bottom row and below the
// shop row: narrow enough for a portrait screen, low enough for a landscape one.
constexpr float kChatWidth = 560;
constexpr float kChatLogHeight = 210;
// Ends above the open chat panel on a landscape screen.
constexpr float kBubbleWindowHeight = 140;
constexpr float kHomePanelWidth = 400;
constexpr float kHomeRowHeight = 88;
// The bubbles button's right edge, right of the screen's centre.
constexpr float kBubbleButtonRight = 240;

engine::Label* AddLabel(engine::SceneObject* parent, const char* name, engine::Vector2 size, float fontSize,
                        engine::Vector2 position = {0, 0}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  auto* label = o->AddComponent<engine::Label>();
  label->SetFontSize(fontSize);
  return label;
}

// A panel the user opens draws over the games' buttons, which themselves draw over the
// HUD's bar: a canvas of its own in the order of the HUD's panels, taking its own taps.
void RaiseOverGames(engine::SceneObject* panel) {
  auto* canvas = panel->AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(sorting_order::kHudPanels);
  panel->AddComponent<engine::CanvasRaycaster>();
}

// A sub-tree that a fader shows and hides; it starts as `shown`.
EasyFadeUIView* MakeFaded(engine::SceneObject* o, bool shown) {
  o->AddComponent<engine::CanvasGroup>();
  auto* fader = o->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(shown);
  return fader;
}

// Shows the area information's backdrop only while the information has a text: an
// empty dark panel under the header says nothing.
class InfoBackdrop : public engine::Behaviour {
 public:
  void SetParts(engine::Image* backdrop, engine::Label* text) {
    backdrop_ = engine::Ref<engine::Image>(backdrop);
    text_ = engine::Ref<engine::Label>(text);
  }

 protected:
  void OnStart() override { Follow(); }
  void OnLateUpdate() override { Follow(); }

 private:
  void Follow() {
    auto* backdrop = backdrop_.Get();
    auto* text = text_.Get();
    if (backdrop != nullptr && text != nullptr) backdrop->SetEnabled(!text->text().empty());
  }

  engine::Ref<engine::Image> backdrop_;
  engine::Ref<engine::Label> text_;
};

// Top left: the area's name and room with the world's icon, and the area information
// with the pair of buttons that show and hide it.
engine::SceneObject* MakeHeader(engine::SceneObject* base) {
  auto* header = MakeRect("Header", base);
  Pin(header, {0, 1}, {640, 136}, {kMargin, -kMargin});

  // Narrow enough to leave the top row's right end to the photo and menu buttons in portrait.
  auto* address = MakeRect("AreaAddress", header);
  Pin(address, {0, 1}, {420, 64});
  auto* icon = MakeRect("Icon", address);
  Pin(icon, {0, 0.5f}, {56, 56}, {4, 0});
  auto* iconView = address->AddComponent<AreaIconView>();
  iconView->SetIcon(icon->AddComponent<engine::Image>());
  auto* addressView = address->AddComponent<AreaAddressView>();
  auto* addressText = AddLabel(address, "Text", {340, 48}, 26, {30, 0});
  addressView->SetAddressText(addressText);
  address->AddComponent<AreaAddressPresenter>()->SetViews(addressView, iconView);

  auto* info = MakeRect("AreaInfo", header);
  Pin(info, {0, 1}, {640, 120}, {0, -72});
  auto* show = MakeButton("ShowInfoButton", info, {0, 0});
  Pin(&show->object(), {0, 1}, {56, 56});
  auto* hide = MakeButton("HideInfoButton", info, {0, 0});
  Pin(&hide->object(), {0, 1}, {56, 56});
  auto* buttons = info->AddComponent<AreaInfoButton>();
  buttons->SetButtons(show, hide);
  auto* panel = MakeRect("InfoPanel", info);
  Pin(panel, {0, 1}, {560, 120}, {64, 0});
  RaiseOverGames(panel);
  auto* backdrop = panel->AddComponent<engine::Image>();
  backdrop->SetColor({0.f, 0.f, 0.f, 0.4f});
  auto* infoText = AddLabel(panel, "Text", {540, 100}, 22);
  panel->AddComponent<InfoBackdrop>()->SetParts(backdrop, infoText);
  info->AddComponent<AreaInfoPresenter>()->SetParts(panel, buttons);
  return header;
}

// Top right: the menu button and the menu it folds out (settings, app version, user
// number, logout), and the menu's close button.
engine::SceneObject* MakeMenu(engine::SceneObject* base) {
  auto* menu = MakeRect("Menu", base);
  Pin(menu, {1, 1}, {360, 600}, {-kMargin, -kMargin});
  auto* menuButton = MakeButton("MenuButton", menu, {0, 0});
  Pin(&menuButton->object(), {1, 1}, {kButtonSize, kButtonSize});

  auto* panel = MakeRect("MenuPanel", menu);
  Pin(panel, {1, 1}, {360, 480}, {0, -kStep});
  panel->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.85f});
  RaiseOverGames(panel);
  auto* fader = MakeFaded(panel, false);
  auto* close = MakeButton("CloseButton", panel, {0, 0});
  Pin(&close->object(), {1, 1}, {72, 72}, {-8, -8});

  // The panel's wide buttons: the icon over its caption.
  auto caption = [](engine::Button* button, const char* key) {
    auto* label = AddLabel(&button->object(), "Text", {300, 72}, 26);
    label->SetRaycastTarget(false);
    auto* text = label->object().AddComponent<LocalizedText>();
    text->SetTextLabel(label);
    text->SetKey(key);
  };
  auto* settings = MakeButton("SettingsButton", panel, {0, 0});
  Pin(&settings->object(), {0.5f, 1}, {300, 72}, {0, -96});
  caption(settings, "SETTINGS_TITLE");
  auto* settingsView = settings->object().AddComponent<SettingsView>();
  settingsView->SetSettingsButton(settings);
  auto* settingsPresenter = settings->object().AddComponent<SettingsPresenter>();
  settingsPresenter->SetSettingsView(settingsView);
  settingsPresenter->SetSettingsDialog(DialogType::Of<UserSettingsDialog>());

  auto* logout = MakeButton("LogoutButton", panel, {0, 0});
  Pin(&logout->object(), {0.5f, 1}, {300, 72}, {0, -184});
  caption(logout, "LOGOUT_DIALOG_TITLE");
  auto* logoutPresenter = logout->object().AddComponent<LogoutPresenter>();
  logoutPresenter->logoutButton = engine::Ref<engine::Button>(logout);

  // The held characters and weapons to upgrade.
  auto* upgrades = MakeButton("UnitUpgradeButton", panel, {0, 0});
  Pin(&upgrades->object(), {0.5f, 1}, {300, 72}, {0, -272});
  caption(upgrades, "K-UG7L");
  auto* opener = upgrades->object().AddComponent<OpenDialogButton>();
  opener->SetButton(upgrades);
  opener->SetOpenDialog(DialogType::Of<UnitUpgradeListDialog>());

  auto* version = MakeRect("AppVersion", panel);
  Pin(version, {0.5f, 0}, {320, 40}, {0, 60});
  auto* versionView = version->AddComponent<AppVersionView>();
  versionView->SetVersionText(AddLabel(version, "Text", {320, 40}, 20));
  version->AddComponent<AppVersionPresenter>();
  auto* ovraId = MakeRect("OvraID", panel);
  Pin(ovraId, {0.5f, 0}, {320, 40}, {0, 16});
  ovraId->AddComponent<OvraIDView>()->SetOvraIdText(AddLabel(ovraId, "Text", {320, 40}, 20));

  auto* view = menu->AddComponent<MenuView>();
  view->SetMenuFadeUIView(fader);
  view->SetButtons(menuButton, close);
  return menu;
}

// Bottom right: the emote button and its palette (the palette's emotes, and its size
// to fit them, are the emote list's business).
engine::SceneObject* MakeEmote(engine::SceneObject* base) {
  auto* emote = MakeRect("Emote", base);
  Pin(emote, {1, 0}, {480, 400}, {-kMargin, kMargin});
  auto* button = MakeButton("EmoteButton", emote, {0, 0});
  Pin(&button->object(), {1, 0}, {kButtonSize, kButtonSize});
  auto* palette = MakeRect("EmotePalette", emote);
  // Its foot over the voice's counters, which would show through it.
  Pin(palette, {1, 0}, {320, 76}, {0, kHudVoiceCountersTop + kGap - kMargin});
  palette->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.7f});
  RaiseOverGames(palette);
  auto* view = emote->AddComponent<EmoteView>();
  view->SetEmoteFadeUIView(MakeFaded(palette, false));
  view->SetEmoteButton(button);
  return emote;
}

// Left column, below the customize button: the user's own profile icon over the
// switch of everyone's name plates (the hide button while they show, the show button
// while they do not).
engine::SceneObject* MakeNameplate(engine::SceneObject* base) {
  auto* group = MakeRect("Nameplate", base);
  Pin(group, {0, 1}, {kButtonSize, 72 + kGap + kButtonSize}, {kMargin, -kMargin - 4 * kStep});
  // Under the picture, for as long as the user has none: a plain face.
  auto* placeholder = MakeRect("MyProfilePlaceholder", group);
  Pin(placeholder, {0.5f, 1}, {72, 72});
  placeholder->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* icon = MakeRect("MyProfileIcon", group);
  Pin(icon, {0.5f, 1}, {72, 72});
  auto* image = icon->AddComponent<engine::RawImage>();
  image->SetRaycastTarget(false);
  auto* myIcon = icon->AddComponent<MyProfileIcon>();
  myIcon->SetRawImage(image);
  auto makeButton = [group](const char* name, const char* caption) {
    auto* button = MakeButton(name, group, {0, 0});
    Pin(&button->object(), {0.5f, 0}, {kButtonSize, kButtonSize});
    auto* text = AddLabel(&button->object(), "Text", {kButtonSize, kButtonSize}, 20);
    text->SetAlignment(engine::Alignment::MiddleCenter);
    text->SetRaycastTarget(false);
    text->object().AddComponent<LocalizedText>()->SetKey(caption);
    return button;
  };
  auto* view = group->AddComponent<NameplateView>();
  view->SetButtons(makeButton("NameplateHideButton", "HUD_NAMEPLATE_HIDE"),
                   makeButton("NameplateShowButton", "HUD_NAMEPLATE_SHOW"));
  group->AddComponent<NameplatePresenter>();
  group->AddComponent<MyProfileIconPresenter>();
  return group;
}

// Keeps the open chat panel off the voice's counters: where the base is too narrow for
// the two side by side (upright) the panel's foot rises above them, its top where it
// was (the games keep clear of it) and its log shorter.
class ChatPanelPlacement : public engine::Behaviour {
 public:
  ChatPanelPlacement() = default;
  ChatPanelPlacement(const ChatPanelPlacement& other) = default;
  HV_CLONEABLE(ChatPanelPlacement)
  void SetLog(engine::RectTransform* log) { log_ = engine::Ref<engine::RectTransform>(log); }

 protected:
  void OnStart() override { Place(); }
  void OnLateUpdate() override { Place(); }

 private:
  void Place() {
    auto* chat = transform().parent();
    auto* base = chat ? chat->parent() : nullptr;
    if (base == nullptr) return;
    const float width = Rect(&base->object()).rect().width;
    if (width == width_) return;
    width_ = width;
    const bool beside = kMargin + kStep + kChatWidth + kGap <= width - kHudVoiceCountersLeft;
    // In the chat group's points, whose foot lies kMargin above the base's.
    const float foot = beside ? kStep + kGap : kHudVoiceCountersTop + kGap - kMargin;
    const float height = kHudChatPanelTop - kMargin - foot;
    Rect(&object()).SetAnchoredPosition({kStep, foot});
    Rect(&object()).SetSizeDelta({kChatWidth, height});
    // The send row under the log keeps its height.
    constexpr float kUnderLog = kHudChatPanelTop - kMargin - kStep - kGap - kChatLogHeight;
    if (auto* log = log_.Get()) log->SetSizeDelta({kChatWidth, height - kUnderLog});
  }

  float width_ = -1;
  engine::Ref<engine::RectTransform> log_;
};

// Bottom left: the chat button, and the chat panel it opens beside the left column,
// clear of its buttons: the log of the 20 newest lines above the send field.
engine::SceneObject* MakeTextChat(engine::SceneObject* base, engine::SceneObject* templates) {
  auto* chat = MakeRect("TextChat", base);
  Pin(chat, {0, 0}, {kStep + kChatWidth, kChatLogHeight + 120 + kStep + kGap}, {kMargin, kMargin});
  auto* chatButton = MakeButton("ChatButton", chat, {0, 0});
  Pin(&chatButton->object(), {0, 0}, {kButtonSize, kButtonSize});

  auto* panel = MakeRect("ChatPanel", chat);
  Pin(panel, {0, 0}, {kChatWidth, kChatLogHeight + 120}, {kStep, kStep + kGap});
  static_assert(kMargin + kStep + kGap + kChatLogHeight + 120 == kHudChatPanelTop, "the games keep clear of this top");
  RaiseOverGames(panel);
  auto* fader = MakeFaded(panel, false);

  auto* log = MakeRect("ChatLog", panel);
  Pin(log, {0, 1}, {kChatWidth, kChatLogHeight});
  log->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.35f});
  auto* list = dialog_templates::MakeVerticalList(log);
  // The row template stays off, outside the panel: the list copies it.
  auto* row = MakeRect(TextChatCellController::CellTemplateName, templates);
  Rect(row).SetSizeDelta({kChatWidth, 100});
  auto* cell = row->AddComponent<TextChatCell>();
  cell->textBuffer = {6, 10};
  cell->defaultTexture = engine::Texture2D::Create(2, 2);
  cell->qkSystemDefaultTexture = engine::Texture2D::Create(2, 2);
  AddLabel(row, "Username", {kChatWidth - 80, 33}, 22, {40, 30});
  AddLabel(row, "Message", {kChatWidth - 80, 42}, 28, {40, -10});
  auto* rowIcon = MakeRect("Icon", row);
  Pin(rowIcon, {0, 0.5f}, {64, 64}, {4, 0});
  rowIcon->AddComponent<engine::RawImage>();
  log->AddComponent<TextChatCellController>()->SetScroller(list, row);
  log->AddComponent<TextChatLogPresenter>();

  auto* send = MakeRect("SendPanel", panel);
  Pin(send, {0, 0}, {kChatWidth, 100});
  auto* fieldObject = MakeRect("Field", send);
  Pin(fieldObject, {0, 0.5f}, {kChatWidth - 160, 88});
  fieldObject->AddComponent<engine::Image>();
  auto* field = fieldObject->AddComponent<InputFieldExtension>();
  // The line scrolls inside a clipped area of the box, dark on the light box, its end
  // and the caret always in view.
  auto* textArea = MakeRect("TextArea", fieldObject);
  Stretch(textArea);
  Rect(textArea).SetOffsetMin({16, 8});
  Rect(textArea).SetOffsetMax({-16, -8});
  textArea->AddComponent<engine::Image>()->SetRaycastTarget(false);
  textArea->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  auto* text = AddLabel(textArea, "Text", {kChatWidth - 192, 72}, 28);
  text->SetColor(dialog_templates::kTextColor);
  text->SetAlignment(engine::Alignment::MiddleLeft);
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  dialog_templates::AttachCaret(*field, textArea);
  auto* sendButton = MakeButton("SendButton", send, {0, 0});
  Pin(&sendButton->object(), {1, 0.5f}, {150, 88});
  auto* failed = MakeRect("SendFailed", send);
  Pin(failed, {0, 1}, {kChatWidth, 32}, {0, 32});
  AddLabel(failed, "Text", {kChatWidth, 32}, 20)->object().AddComponent<LocalizedText>()->SetKey("CHAT_SEND_FAILED");
  send->AddComponent<SendTextChatView>()->SetParts(sendButton, field, failed);
  send->AddComponent<SendTextChatPresenter>();
  panel->AddComponent<ChatPanelPlacement>()->SetLog(&Rect(log));

  auto* view = chat->AddComponent<TextChatView>();
  view->SetParts(&chatButton->object(), fader);
  chat->AddComponent<TextChatPresenter>();
  // The chat button toggles the panel.
  chatButton->onClick.AddListener([panel = engine::Ref<TextChatView>(view)] {
    if (auto* v = panel.Get()) v->IsTextChatOpen() ? v->CloseTextChat() : v->OpenTextChat();
  });
  return chat;
}

// The bubbles' tail: a triangle pointing down, white for its image to tint, with
// smoothed edges. Made for each HUD (the texture lives with the scene that draws it).
std::shared_ptr<engine::Sprite> MakeBubbleTailSprite() {
  constexpr int kWidth = 32, kHeight = 16, kSamples = 4;
  auto texture = engine::Texture2D::Create(kWidth, kHeight);
  std::vector<engine::Color8> pixels(static_cast<size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int inside = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          // Its tip at the bottom row's middle, its base the top row.
          const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kSamples;
          const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kSamples;
          if (std::fabs(px - kWidth / 2.f) <= py * (kWidth / 2.f) / kHeight) ++inside;
        }
      }
      const auto alpha = static_cast<uint8_t>(255 * inside / (kSamples * kSamples));
      pixels[static_cast<size_t>(y * kWidth + x)] = engine::Color8(255, 255, 255, alpha);
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  return std::make_shared<engine::Sprite>("bubble_tail", engine::Rect(0, 0, kWidth, kHeight), engine::Vector2{0.5f, 0.5f},
                                          100.f, engine::Vector4{}, texture);
}

// A bubble's tail under its bottom edge, in its background's colour.
engine::SceneObject* MakeBubbleTail(engine::SceneObject* bubble, const std::shared_ptr<engine::Sprite>& sprite,
                                    engine::Color color, engine::Vector2 anchor, engine::Vector2 size, float x) {
  auto* tail = MakeRect("Tail", bubble);
  Rect(tail).SetAnchors(anchor, anchor);
  Rect(tail).SetPivot({anchor.x, 1});
  Rect(tail).SetSizeDelta(size);
  Rect(tail).SetAnchoredPosition({x, 0});
  auto* image = tail->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return tail;
}

// Sizes a bubble window item to its message, wrapped at the item's width under the
// sender's name, on its own background.
class BubbleItemFit : public engine::Behaviour {
 public:
  static constexpr float Width = 460;
  static constexpr float NameHeight = 28;
  static constexpr float Padding = 8;

  BubbleItemFit() = default;
  BubbleItemFit(const BubbleItemFit& other) = default;
  HV_CLONEABLE(BubbleItemFit)

 protected:
  void OnLateUpdate() override {
    auto* name = transform().Find("Name");
    auto* message = transform().Find("Message");
    auto* text = message ? message->object().GetComponent<engine::Label>() : nullptr;
    if (name == nullptr || text == nullptr || text->text() == fitted_) return;
    fitted_ = text->text();
    const float inner = Width - 2 * Padding;
    Rect(&message->object()).SetSizeDelta({inner, 36});
    const float height = std::ceil(text->preferredHeight());
    const float total = Padding + NameHeight + height + Padding;
    Rect(&object()).SetSizeDelta({Width, total});
    Rect(&name->object()).SetSizeDelta({inner, NameHeight});
    Rect(&name->object()).SetAnchoredPosition({0, total / 2 - Padding - NameHeight / 2});
    Rect(&message->object()).SetSizeDelta({inner, height});
    Rect(&message->object()).SetAnchoredPosition({0, total / 2 - Padding - NameHeight - height / 2});
  }

 private:
  std::string fitted_ = "\x01";
};

// Stacks the window's items from its bottom up, the newest lowest, so that no two lie
// on one another; what rises past the window's top is cut there.
class BubbleWindowStack : public engine::Behaviour {
 public:
  static constexpr float Gap = 6;
  // The newest item's tail hangs below it, inside the window.
  static constexpr engine::Vector2 TailSize{24, 12};

 protected:
  void OnLateUpdate() override {
    float y = TailSize.y;
    for (int i = transform().childCount() - 1; i >= 0; --i) {
      auto& child = transform().GetChild(i)->object();
      if (!child.IsActiveSelf() || child.GetComponent<SpeechBubbleItemView>() == nullptr) continue;
      auto& rect = Rect(&child);
      rect.SetAnchors({0.5f, 0}, {0.5f, 0});
      rect.SetPivot({0.5f, 0});
      rect.SetAnchoredPosition({0, y});
      y += rect.sizeDelta().y + Gap;
    }
  }
};

// The shop row's right end and its foot, from the base's top left (MakeShopMenu).
constexpr float kShopRowRight = kMargin + 4 * kStep - kGap;
constexpr float kShopRowFoot = kMargin + 144 + kButtonSize;
constexpr float kBubbleWindowWidth = 480;
constexpr engine::Color kBubbleItemColor{0.f, 0.f, 0.f, 0.55f};

// Keeps the bubble window and its button clear of the shop row: in the second row
// between the shops and the right-hand column where it fits there (landscape), centred
// as far as it can be; else below the shops (portrait, or a base the home panel or a
// notch narrows).
class BubbleWindowPlacement : public engine::Behaviour {
 public:
  void SetButton(engine::RectTransform* button) { button_ = engine::Ref<engine::RectTransform>(button); }

 protected:
  void OnStart() override { Place(); }
  void OnLateUpdate() override { Place(); }

 private:
  void Place() {
    auto* parent = transform().parent();
    if (parent == nullptr) return;
    const float width = Rect(&parent->object()).rect().width;
    if (width == width_) return;
    width_ = width;
    const float left = kShopRowRight + kGap;
    const float right = width - kMargin - kButtonSize - kGap;
    float x = 0;
    float top = kShopRowFoot + kGap;
    if (right - left >= kBubbleWindowWidth) {
      const float half = kBubbleWindowWidth / 2;
      x = std::clamp(0.f, left + half - width / 2, right - half - width / 2);
      top = kMargin + kStep;
    }
    Rect(&object()).SetAnchoredPosition({x, -top});
    if (auto* button = button_.Get()) button->SetAnchoredPosition({x + kBubbleButtonRight - 28, -top});
  }

  float width_ = -1;
  engine::Ref<engine::RectTransform> button_;
};

// Top centre, below the top row and above the chat panel: the window of the newest
// lines as bubbles, each fading on its own.
engine::SceneObject* MakeBubbleWindow(engine::SceneObject* base, engine::SceneObject* templates,
                                      const std::shared_ptr<engine::Sprite>& tail) {
  auto* window = MakeRect("SpeechBubbleWindow", base);
  Pin(window, {0.5f, 1}, {kBubbleWindowWidth, kBubbleWindowHeight}, {0, -kMargin - kStep});
  auto* fader = MakeFaded(window, true);
  window->AddComponent<engine::Image>()->SetRaycastTarget(false);
  window->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  window->AddComponent<BubbleWindowStack>();
  auto* item = MakeRect("SpeechBubbleItem", templates);
  Rect(item).SetSizeDelta({BubbleItemFit::Width, 80});
  item->AddComponent<engine::CanvasGroup>();
  item->AddComponent<EasyFadeUIView>();
  auto* background = MakeRect("Background", item);
  Stretch(background);
  auto* backgroundImage = background->AddComponent<engine::Image>();
  backgroundImage->SetColor(kBubbleItemColor);
  backgroundImage->SetRaycastTarget(false);
  auto* itemView = item->AddComponent<SpeechBubbleItemView>();
  auto* name = AddLabel(item, "Name", {440, 28}, 20, {0, 20});
  name->SetAlignment(engine::Alignment::MiddleLeft);
  auto* message = AddLabel(item, "Message", {440, 36}, 24, {0, -14});
  message->SetVerticalOverflow(engine::Label::VerticalOverflow::Overflow);
  for (auto* label : {name, message}) label->SetRaycastTarget(false);
  item->AddComponent<BubbleItemFit>();
  // Shown on the newest item only, under its left end, as the speakers' bubbles have one.
  MakeBubbleTail(item, tail, kBubbleItemColor, {0, 0}, BubbleWindowStack::TailSize, 28);
  item->SetActive(false);
  // Over the window's top right corner but not a child of it: the button that hides the
  // window must stay to show it. The top row is full on a portrait screen.
  auto* iconButton = MakeButton("BubbleWindowButton", base, {0, 0});
  Pin(&iconButton->object(), {0.5f, 1}, {56, 56}, {kBubbleButtonRight - 28, -kMargin - kStep});
  auto* view = window->AddComponent<SpeechBubbleWindowView>();
  view->SetParts(itemView, fader, iconButton);
  iconButton->onClick.AddListener([window = engine::Ref<SpeechBubbleWindowView>(view)] {
    if (auto* v = window.Get()) v->OnClickIconButton();
  });
  window->AddComponent<SpeechBubbleWindowPresenter>();
  window->AddComponent<BubbleWindowPlacement>()->SetButton(&Rect(&iconButton->object()));
  return window;
}

// Keeps the base panel over the part of the screen's safe area the world is shown in,
// as fractions of the full-screen canvas it stretches over, so that it holds at any
// scale: while the home panel slides in, the base narrows with the world's cameras and
// its right-hand buttons move left of the panel instead of under it. The panel itself
// hangs off the base's right edge. What no longer fits beside the right-hand column
// (in portrait: the shops, the voice row, the bubbles button) waits unseen until the
// panel goes.
class HudSafeArea : public engine::Behaviour {
 public:
  void SetHome(engine::RectTransform* home, engine::Camera* homeCamera, float width) {
    home_ = engine::Ref<engine::RectTransform>(home);
    homeCamera_ = engine::Ref<engine::Camera>(homeCamera);
    width_ = width;
  }
  // `part` is seen only while the base is at least `minWidth` wide: below that it would
  // run into the right-hand column or the chat button. Faded out rather than switched
  // off, so that its presenters go on as they are.
  void ShowsOnlyFrom(engine::SceneObject* part, float minWidth) {
    auto* group = part->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = part->AddComponent<engine::CanvasGroup>();
    narrowed_.push_back({engine::Ref<engine::CanvasGroup>(group), minWidth});
  }

 protected:
  void OnStart() override { Fit(); }
  void OnLateUpdate() override { Fit(); }

 private:
  void Fit() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width <= 0 || height <= 0) return;
    const engine::Rect safe = engine::Screen::safeArea();
    auto& rect = Rect(&object());
    const bool resized = engine::Screen::Version() != version_;
    if (resized) {
      version_ = engine::Screen::Version();
      rect.SetAnchors({safe.x / width, safe.y / height},
                      {(safe.x + safe.width) / width, (safe.y + safe.height) / height});
    }
    // The share of the screen the home camera draws, in the canvas's units, up to the
    // panel's width (the panel sits flush with the safe area's right edge when open).
    float inset = 0;
    auto* camera = homeCamera_.Get();
    auto* canvas = object().GetComponentInParent<engine::Canvas>();
    const float scale = canvas != nullptr && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    if (camera != nullptr) inset = std::clamp((1.f - std::clamp(camera->rect().x, 0.f, 1.f)) * width / scale, 0.f, width_);
    // Written only on a change: a write marks the whole HUD's layout for a rebuild.
    if (!resized && inset == inset_ && started_) return;
    started_ = true;
    inset_ = inset;
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({-inset, 0});
    if (auto* home = home_.Get()) home->SetAnchoredPosition({width_, 0});
    for (auto& [groupRef, minWidth] : narrowed_) {
      auto* group = groupRef.Get();
      if (group == nullptr) continue;
      const bool fits = rect.rect().width + 0.5f >= minWidth;
      group->SetAlpha(fits ? 1.f : 0.f);
      group->SetInteractable(fits);
      group->SetBlocksRaycasts(fits);
    }
  }

  uint64_t version_ = 0;
  float inset_ = 0;
  bool started_ = false;
  engine::Ref<engine::RectTransform> home_;
  engine::Ref<engine::Camera> homeCamera_;
  float width_ = 0;
  std::vector<std::pair<engine::Ref<engine::CanvasGroup>, float>> narrowed_;
};

// The right edge: the home panel and the column of its tabs (below the view switches),
// its pages above the row of menu buttons. While open it narrows the world's cameras
// to the part of the screen left of it.
engine::SceneObject* MakeHome(engine::SceneObject* base, engine::SceneObject* root, engine::Camera* mainCamera,
                              CountableDialogHandler* dialogs) {
  auto* home = MakeRect("Home", base);
  Rect(home).SetAnchors({1, 0}, {1, 1});
  Rect(home).SetPivot({1, 0.5f});
  Rect(home).SetSizeDelta({kHomePanelWidth, 0});
  auto* tabs = MakeRect("HomeMenuButtons", home);
  Rect(tabs).SetAnchors({0, 1}, {0, 1});
  Rect(tabs).SetPivot({1, 1});
  Rect(tabs).SetSizeDelta({kButtonSize, 3 * kStep - kGap});
  Rect(tabs).SetAnchoredPosition({-kMargin, -kMargin - 2 * kStep});
  auto* buttons = tabs->AddComponent<HomeMenuButtons>();
  float y = 0;
  for (auto [type, name] : {std::pair{HomeMenuButtons::TabType::Home, "HomeTab"},
                            std::pair{HomeMenuButtons::TabType::AI, "AITab"},
                            std::pair{HomeMenuButtons::TabType::Craft, "CraftTab"}}) {
    auto* tab = MakeButton(name, tabs, {0, 0});
    Pin(&tab->object(), {0.5f, 1}, {kButtonSize, kButtonSize}, {0, y});
    auto* highlight = MakeRect("Highlight", &tab->object());
    Stretch(highlight);
    auto* image = highlight->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    // A light veil over the chosen tab, its icon still seen through it.
    image->SetColor({1.f, 1.f, 1.f, 0.35f});
    buttons->AddTab(type, tab, image);
    y -= kStep;
  }
  auto* panel = MakeRect("HomePanel", home);
  Stretch(panel);
  // Below the top row: the menu button stays in reach while the panel is open.
  Rect(panel).SetOffsetMax({0, -(kMargin + kStep)});
  // Opaque: the world's marks (a facility's upgrade icon) must not show through it.
  constexpr engine::Color kHomePanelColor{0.08f, 0.09f, 0.12f, 1.f};
  panel->AddComponent<engine::Image>()->SetColor(kHomePanelColor);
  RaiseOverGames(panel);
  // The pages above the menu row (MakeNotificationMenu) at the panel's foot.
  auto* pages = MakeRect("Pages", panel);
  Stretch(pages);
  Rect(pages).SetOffsetMin({0, kHomeRowHeight + 2 * kGap});
  BuildHomePages(pages, kHomePanelWidth);
  // The panel's own camera draws the strip the world gives up; it starts off-screen.
  auto* cameraObject = engine::SceneObject::Create("HomeUICamera", root);
  auto* homeCamera = cameraObject->AddComponent<engine::Camera>();
  homeCamera->SetRect({1.f, 0.f, 1.f, 1.f});
  // It draws no world (it stood at the world's origin and showed whatever was there in
  // the strip above the panel): only the panel's colour, by the menu button.
  homeCamera->SetCullingMask(0);
  homeCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  homeCamera->SetBackgroundColor(kHomePanelColor);
  auto* view = home->AddComponent<InGameHomeUI>();
  view->SetCameras(homeCamera, mainCamera, nullptr);
  view->SetPanel(&Rect(panel), dialogs, buttons);
  if (auto* fit = base->GetComponent<HudSafeArea>()) fit->SetHome(&Rect(home), homeCamera, kHomePanelWidth);
  return home;
}

// The home panel's foot: the menu buttons that carry a notification badge (clan,
// friends, messages, presents, battles). A tap clears the badge and opens the feature.
engine::SceneObject* MakeNotificationMenu(engine::SceneObject* homePanel) {
  auto* menu = MakeRect("NotificationMenu", homePanel);
  constexpr float kSize = (kHomePanelWidth - 2 * kGap - 4 * kGap) / 5;
  Pin(menu, {0.5f, 0}, {5 * kSize + 4 * kGap, kHomeRowHeight}, {0, kGap});
  struct Entry {
    NotificationCategory category;
    const char* name;
    const char* key;
    const char* page;  // a path under the web domain; none: the button opens no page
  };
  const Entry entries[] = {
      {socket::NOTIFICATION_CATEGORY_CLAN, "ClanButton", "NOTIFICATION_MENU_CLAN", "qk2/clan"},
      {socket::NOTIFICATION_CATEGORY_FRIEND, "FriendButton", "NOTIFICATION_MENU_FRIEND", "qk2/friends"},
      {socket::NOTIFICATION_CATEGORY_MESSAGE, "MessageButton", "NOTIFICATION_MENU_MESSAGE", "qk2/message"},
      {socket::NOTIFICATION_CATEGORY_PRESENT, "PresentBoxButton", "NOTIFICATION_MENU_PRESENT", nullptr},
      {socket::NOTIFICATION_CATEGORY_BATTLE, "BattleButton", "NOTIFICATION_MENU_BATTLE", "qk2/battle"},
  };
  float x = 0;
  for (const Entry& entry : entries) {
    auto* button = MakeButton(entry.name, menu, {0, 0});
    Pin(&button->object(), {0, 1}, {kSize, kHomeRowHeight}, {x, 0});
    x += kSize + kGap;
    auto* caption = AddLabel(&button->object(), "Text", {kSize, kHomeRowHeight}, 16);
    caption->SetRaycastTarget(false);
    auto* text = caption->object().AddComponent<LocalizedText>();
    text->SetTextLabel(caption);
    text->SetKey(entry.key);
    auto* badgeObject = MakeRect("Badge", &button->object());
    Pin(badgeObject, {1, 1}, {24, 24}, {4, 4});
    auto* badge = badgeObject->AddComponent<engine::Image>();
    badge->SetColor({0.93f, 0.16f, 0.2f, 1.f});
    badge->SetRaycastTarget(false);
    badgeObject->SetActive(false);
    auto* presenter = button->object().AddComponent<QKBaseUIButtonPresenter>();
    presenter->SetParts(entry.category, button, badge);
    if (entry.category == socket::NOTIFICATION_CATEGORY_PRESENT) {
      presenter->SetOnTapped([] { ServiceLocator::Get<QKNotificationService>()->OpenPresentBoxDialog(); });
    } else if (entry.page != nullptr) {
      auto* open = button->object().AddComponent<OpenWebViewButton>();
      open->SetButton(button);
      open->settings.url = entry.page;
      open->settings.useQKHeader = true;
      // The battle page offers the stages of this world while the castle stands.
      const bool battle = entry.category == socket::NOTIFICATION_CATEGORY_BATTLE;
      open->settings.addWorldIdParameter = battle;
      open->settings.addCastleAliveParameter = battle;
    }
  }
  return menu;
}

// Top left, the row below the header: the shops (the avatar shop on its avatar tab,
// the emote and worker shops and the gacha).
engine::SceneObject* MakeShopMenu(engine::SceneObject* base) {
  auto* menu = MakeRect("ShopMenu", base);
  Pin(menu, {0, 1}, {kShopRowRight - kMargin, kButtonSize}, {kMargin, -(kShopRowFoot - kButtonSize)});
  struct Entry {
    const char* name;
    const char* captionKey;
    std::optional<DialogType> dialog;  // none: the avatar shop
  };
  const Entry entries[] = {
      {"ShopButton", "HUD_SHOP", std::nullopt},
      {"EmoteShopButton", "HUD_EMOTE_SHOP", DialogType::Of<QKEmoteDialog>()},
      {"WorkerShopButton", "HUD_WORKER_SHOP", DialogType::Of<QKWorkerShopDialog>()},
      {"GachaButton", "HUD_GACHA", DialogType::Of<QKGachaDialog>()},
  };
  float x = 0;
  for (const Entry& entry : entries) {
    auto* button = MakeButton(entry.name, menu, {0, 0});
    Pin(&button->object(), {0, 1}, {kButtonSize, kButtonSize}, {x, 0});
    x += kStep;
    auto* caption = AddLabel(&button->object(), "Text", {kButtonSize, kButtonSize}, 20);
    caption->SetRaycastTarget(false);
    caption->object().AddComponent<LocalizedText>()->SetKey(entry.captionKey);
    if (entry.dialog) {
      auto* opener = button->object().AddComponent<OpenDialogButton>();
      opener->SetButton(button);
      opener->SetOpenDialog(*entry.dialog);
    } else {
      // A builder with no owner to hand the dialogs in: looked up at the press.
      button->onClick.AddListener(
          [] { QKShopDialog::OpenShopDialog(ServiceLocator::Get<DialogService>(), "avatar", {}).Forget(); });
      // Its bubble: a free reward waits in the shop.
      auto* bubble = MakeRect("ShopBubble", &button->object());
      // Centred on the button's top right corner.
      Rect(bubble).SetAnchors({1, 1}, {1, 1});
      Rect(bubble).SetPivot({0.5f, 0.5f});
      Rect(bubble).SetSizeDelta({72, 30});
      Rect(bubble).SetAnchoredPosition({-12, -4});
      auto* back = bubble->AddComponent<engine::Image>();
      back->SetColor({1.f, 0.74f, 0.18f, 1.f});
      back->SetRaycastTarget(false);
      auto* note = AddLabel(bubble, "Text", {72, 30}, 17);
      note->SetRaycastTarget(false);
      note->SetColor({0.2f, 0.1f, 0.f, 1.f});
      note->SetAlignment(engine::Alignment::MiddleCenter);
      note->object().AddComponent<LocalizedText>()->SetKey("HUD_SHOP_BUBBLE");
      bubble->SetActive(false);
      button->object().AddComponent<QKBaseUIShopBubblePresenter>()->SetParts(button, bubble);
    }
  }
  return menu;
}

// The banner: cards slide in from the left edge, below the header. Its card template
// waits, switched off, among the HUD's templates.
void MakeNotificationBanner(engine::SceneObject* canvas, engine::SceneObject* templates) {
  constexpr float kCardWidth = 640;
  constexpr float kCardHeight = 150;
  auto* card = MakeRect("NotificationCell", templates);
  Rect(card).SetAnchors({0, 1}, {0, 1});
  Rect(card).SetPivot({0, 1});
  Rect(card).SetSizeDelta({kCardWidth, kCardHeight});
  // Opaque: the shops' captions it slides over must not show through it.
  card->AddComponent<engine::Image>()->SetColor({0.08f, 0.1f, 0.16f, 1.f});
  auto* cell = card->AddComponent<QKNotificationCell>();
  auto* content = MakeRect("Content", card);
  Stretch(content);
  auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
  layout->SetPadding({24, QKNotificationCell::PaddingWithoutAction, 16, 16});
  cell->contentLayoutGroup = layout;
  cell->titleText = AddLabel(content, "Title", {kCardWidth - 60, 44}, 28);
  cell->titleText->SetAlignment(engine::Alignment::MiddleLeft);
  cell->messageText = AddLabel(content, "Message", {kCardWidth - 60, 70}, 22);
  cell->messageText->SetAlignment(engine::Alignment::UpperLeft);
  auto* action = MakeButton("ActionButton", card, {0, 0});
  Pin(&action->object(), {1, 0.5f}, {160, 64}, {-48, -12});
  cell->actionButton = action;
  cell->actionButtonText = AddLabel(&action->object(), "Text", {160, 64}, 22);
  cell->actionButtonText->SetRaycastTarget(false);
  auto* close = MakeButton("CloseButton", card, {0, 0});
  Pin(&close->object(), {1, 1}, {40, 40}, {-6, -6});
  cell->closeButton = close;

  auto* banner = MakeRect("NotificationBanner", canvas);
  Pin(banner, {0, 1}, {kCardWidth, kCardHeight}, {kMargin, -kMargin - 144});
  auto* view = banner->AddComponent<QKNotificationView>();
  view->cellTemplate = cell;
  banner->AddComponent<QKNotificationPresenter>();
  banner->AddComponent<QKNotificationActionsPresenter>();
}

// Top right, below the top row and left of the right column, development servers
// only: frame rate, packets, ping and room count.
engine::SceneObject* MakeDevOverlays(engine::SceneObject* canvas) {
  auto* overlays = MakeRect("DevOverlay", canvas);
  Pin(overlays, {1, 1}, {200, 176}, {-kMargin - kStep, -kMargin - kStep});
  TemplateLifetimeScope::Inject(overlays->AddComponent<OnlyForDevObject>());
  auto* fps = MakeRect("Fps", overlays);
  Pin(fps, {0, 1}, {200, 40});
  auto* fpsView = fps->AddComponent<FpsView>();
  fpsView->SetFpsLabel(AddLabel(fps, "Text", {200, 40}, 20));
  fps->AddComponent<FpsPresenter>();
  auto* packet = MakeRect("Packet", overlays);
  Pin(packet, {0, 1}, {200, 40}, {0, -44});
  packet->AddComponent<PacketView>()->SetLabel(AddLabel(packet, "Text", {200, 40}, 20));
  packet->AddComponent<PacketPresenter>();
  auto* ping = MakeRect("Ping", overlays);
  Pin(ping, {0, 1}, {200, 40}, {0, -88});
  ping->AddComponent<PingView>()->SetLabel(AddLabel(ping, "Text", {200, 40}, 20));
  ping->AddComponent<PingPresenter>();
  auto* room = MakeRect("Room", overlays);
  Pin(room, {0, 1}, {200, 40}, {0, -132});
  room->AddComponent<RoomView>()->SetLabel(AddLabel(room, "Text", {200, 40}, 20));
  room->AddComponent<RoomPresenter>();
  // Read-outs only: a tap goes through them to the HUD beneath.
  for (auto* label : overlays->GetComponentsInChildren<engine::Label>(true)) label->SetRaycastTarget(false);
  return overlays;
}

// Sizes a speech bubble to its line: one line as wide as it is, a longer one wrapped at
// the bubble's widest, the background around it with a margin. The bubble's pivot is
// its bottom, so a wrapped line grows upwards, away from the name plate below.
class SpeechBubbleFit : public engine::Behaviour {
 public:
  static constexpr float MaxTextWidth = 360;
  static constexpr float Padding = 14;

  void SetText(engine::Label* text) { text_ = engine::Ref<engine::Label>(text); }

 protected:
  void OnLateUpdate() override {
    auto* text = text_.Get();
    if (text == nullptr) return;
    if (text->text() == fitted_) return;
    fitted_ = text->text();
    auto& textRect = Rect(&text->object());
    const float width = std::min(MaxTextWidth, std::ceil(text->preferredWidth()) + 1);
    textRect.SetSizeDelta({width, textRect.sizeDelta().y});
    const float height = std::ceil(text->preferredHeight());
    textRect.SetSizeDelta({width, height});
    Rect(&object()).SetSizeDelta({width + 2 * Padding, height + 2 * Padding});
  }

 private:
  engine::Ref<engine::Label> text_;
  std::string fitted_ = "\x01";
};

// A bubble above every player of the area, the local one and each online one, made
// once the player's account is known: lines are matched to bubbles by the account the
// server stamps on them, so a bubble is keyed by the same stamp, never by what the
// player's own records claim. It stands on the player's label, above the name plate
// and the HP bar, turns to the camera as the label does, and is drawn over the world
// so that a wall before its player hides none of it; its tail points down at the
// player.
class PlayerSpeechBubbles : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<UserRepositorySlot>, AppService<RoomSenderFilter>)
  void Construct(UserRepositorySlot* users, RoomSenderFilter* filter) {
    users_ = users;
    filter_ = filter;
  }
  void SetTailSprite(std::shared_ptr<engine::Sprite> sprite) { tailSprite_ = std::move(sprite); }
  // Without a label: above a standing avatar's head.
  static constexpr float HeadHeight = 2.2f;
  // On the label's pivot: the tail's tip, clear of the label's parts.
  static constexpr float AboveLabel = PlayerLabelTop * PlayerLabelScale + 0.04f;
  // Screen pixels kept between two bubbles, one raised over the other.
  static constexpr float StackGap = 4;
  // The tail, in the bubble's points; it keeps this far from the bubble's ends.
  static constexpr engine::Vector2 TailSize{28, 16};
  static constexpr float TailInset = 30;
  static constexpr engine::Color BubbleColor{1.f, 1.f, 1.f, 1.f};

 protected:
  void OnUpdate() override {
    if (auto user = users_->current) {
      if (auto* local = engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayer>()) {
        Attach(local->object(), user->UserData()->UserID());
      }
    }
    auto* users = ServiceLocator::TryGet<IOnlineUsersManager>();  // none: no online players in this scene
    if (users == nullptr) return;
    auto* filter = filter_;
    for (IOnlinePlayer* player : users->OnlinePlayers()) {
      auto* component = dynamic_cast<engine::Component*>(player);
      if (component == nullptr || component->owner() == nullptr) continue;
      const int64_t account = filter->AccountOf(player->UserId());
      if (account <= 0 || account > std::numeric_limits<int32_t>::max()) continue;
      Attach(component->object(), static_cast<int32_t>(account));
    }
  }

  // Each shown bubble is kept wholly inside the safe area, between the HUD's side
  // columns where it is narrow enough, its tail moving along it to stay over its
  // player. Players side by side would have their bubbles on one another: each that
  // overlaps one lower on the screen rises above it, and comes back down once the other
  // has gone; none rises past the safe area's top. A bubble moved across onto another
  // player's name plate or HP bar rises above those too, so the name stays readable.
  void OnLateUpdate() override {
    auto* camera = engine::Camera::main();
    std::vector<Shown> shown;
    std::vector<std::pair<const engine::SceneObject*, engine::Rect>> plates;  // by bubble: its player's label on the screen
    std::erase_if(bubbles_, [](const Placed& p) { return p.bubble.Get() == nullptr; });
    const std::optional<Bounds> bounds = ScreenBounds();
    for (const Placed& placed : bubbles_) {
      auto* bubble = placed.bubble.Get();
      bubble->transform().SetLocalPosition({0, placed.baseY, 0});
      engine::RectTransform* tail = placed.tail.Get() ? &Rect(placed.tail.Get()) : nullptr;
      if (tail != nullptr) tail->SetAnchoredPosition({0, 0});
      if (camera == nullptr) continue;
      if (auto plate = LabelOnScreen(*camera, placed)) plates.emplace_back(bubble, *plate);
      auto* group = bubble->GetComponent<engine::CanvasGroup>();
      if (group == nullptr || group->alpha() <= 0.f || !bubble->IsActiveInHierarchy()) continue;
      auto found = ScreenOf(*camera, *bubble, tail);
      if (!found) continue;
      if (bounds && found->flip > 0) KeepAcross(*camera, *found, *bounds);
      shown.push_back(*found);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.screen.yMin() < b.screen.yMin(); });
    const auto overlaps = [](const engine::Rect& r, const engine::Rect& o) {
      return r.xMin() < o.xMax() && r.xMax() > o.xMin() && r.yMin() < o.yMax() + StackGap && r.yMax() > o.yMin();
    };
    const auto clearOf = [&](Shown& s, const engine::Rect& o) {
      if (!overlaps(s.screen, o)) return true;
      Raise(s, o.yMax() + StackGap - s.screen.yMin());
      return false;
    };
    const std::vector<engine::Rect> panels = bounds ? HudPanels() : std::vector<engine::Rect>{};
    const auto underPanel = [&](const engine::Rect& r) {
      return std::any_of(panels.begin(), panels.end(), [&](const engine::Rect& o) { return overlaps(r, o); });
    };
    for (size_t i = 0; i < shown.size(); ++i) {
      const engine::Rect start = shown[i].screen;
      float below = 1e30f;  // the lowest foot of the labels it first lay on
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t j = 0; j < i; ++j) moved |= !clearOf(shown[i], shown[j].screen);
        for (const auto& [owner, plate] : plates) {
          if (owner == shown[i].bubble || shown[i].flip < 0) continue;
          if (overlaps(start, plate)) below = std::min(below, plate.yMin());
          moved |= !clearOf(shown[i], plate);
        }
      }
      // Risen under the HUD's panels over the scene (the window of bubbles, the open
      // chat), it hangs under those labels instead where that spot is clear, else it
      // stays where it was: a line under a panel's lines reads worst of all.
      if (below == 1e30f || !underPanel(shown[i].screen)) continue;
      engine::Rect low = start;
      low.y += below - StackGap - start.yMax();
      const bool clear = low.yMin() >= bounds->safe.yMin() && !underPanel(low) &&
                         std::none_of(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const Shown& o) { return overlaps(low, o.screen); }) &&
                         std::none_of(plates.begin(), plates.end(), [&](const auto& p) {
                           return p.first != shown[i].bubble && overlaps(low, p.second);
                         });
      Raise(shown[i], (clear ? low : start).yMin() - shown[i].screen.yMin());
    }
    if (!bounds) return;
    for (Shown& s : shown) {
      if (s.flip > 0 && s.screen.yMax() > bounds->safe.yMax()) Raise(s, bounds->safe.yMax() - s.screen.yMax());
    }
  }

 private:
  struct Placed {
    engine::Ref<engine::SceneObject> bubble;
    float baseY = 0;
    engine::Ref<engine::SceneObject> tail;
    engine::Ref<engine::SceneObject> label, plate, hp;  // the player's label and its parts; none without one
  };
  UserRepositorySlot* users_ = nullptr;
  RoomSenderFilter* filter_ = nullptr;
  std::shared_ptr<engine::Sprite> tailSprite_;
  struct Shown {
    engine::SceneObject* bubble;
    engine::Rect screen;  // with its tail; y grows upwards on the screen
    float metresPerPixel;
    float flip;  // -1 where the camera draws upside down
    engine::RectTransform* tail;  // none without the tail's sprite
  };
  // In screen pixels: the safe area, and the stretch of it between the HUD's side columns.
  struct Bounds {
    engine::Rect safe, between;
  };

  std::optional<Bounds> ScreenBounds() const {
    auto* base = transform().Find("BasePanel");
    auto* canvas = object().GetComponent<engine::Canvas>();
    if (base == nullptr || canvas == nullptr) return std::nullopt;
    const engine::Rect safe = Rect(&base->object()).WorldRect();
    const float column = (kMargin + kStep) * canvas->scaleFactor();
    return Bounds{safe, engine::Rect::MinMaxRect(safe.xMin() + column, safe.yMin(), safe.xMax() - column, safe.yMax())};
  }

  // The HUD's shown panels that lie over the scene, in screen pixels: the window of
  // bubbles' lines and the open chat.
  std::vector<engine::Rect> HudPanels() const {
    std::vector<engine::Rect> panels;
    const auto add = [&](engine::SceneObject& o) {
      auto* group = o.GetComponentInParent<engine::CanvasGroup>();
      if (o.IsActiveInHierarchy() && (group == nullptr || group->alpha() > 0.f)) panels.push_back(Rect(&o).WorldRect());
    };
    if (auto* window = transform().Find("BasePanel/SpeechBubbleWindow")) {
      if (auto* view = window->object().GetComponent<SpeechBubbleWindowView>()) {
        for (SpeechBubbleItemView* item : view->Items()) add(item->object());
      }
    }
    if (auto* chat = transform().Find("BasePanel/TextChat/ChatPanel")) add(chat->object());
    return panels;
  }

  // Across: between the columns where it fits there, else inside the safe area, in the
  // middle of it where it is wider still.
  static void KeepAcross(const engine::Camera& camera, Shown& s, const Bounds& bounds) {
    const engine::Rect& r = s.screen;
    const engine::Rect& within = r.width <= bounds.between.width ? bounds.between : bounds.safe;
    float dx = 0;
    if (r.width > within.width) dx = within.center().x - r.center().x;
    else if (r.xMin() < within.xMin()) dx = within.xMin() - r.xMin();
    else if (r.xMax() > within.xMax()) dx = within.xMax() - r.xMax();
    if (dx == 0) return;
    auto& t = s.bubble->transform();
    const engine::Vector3 by = camera.transform().right() * (dx * s.metresPerPixel);
    t.SetPosition(t.position() + by);
    s.screen.x += dx;
    // The tail goes back by as much along the bubble, as far as the bubble's ends.
    if (auto* tail = s.tail) {
      const float points = engine::Vector3::Dot(by, t.right()) / std::max(t.worldScale().x, 1e-6f);
      const float reach = std::max(0.f, Rect(s.bubble).rect().width / 2 - TailInset);
      tail->SetAnchoredPosition({std::clamp(-points, -reach, reach), 0});
    }
  }

  // Up by `pixels` on the screen (down where negative).
  static void Raise(Shown& s, float pixels) {
    auto& t = s.bubble->transform();
    const float parentScale = t.parent() != nullptr ? std::max(t.parent()->worldScale().y, 1e-6f) : 1.f;
    auto position = t.localPosition();
    position.y += pixels * s.metresPerPixel / parentScale;
    t.SetLocalPosition(position);
    s.screen.y += pixels;
  }

  // The bubble's rectangle on the screen with its tail, y upwards, and the world's
  // metres per screen pixel at it; none when it is behind the camera.
  static std::optional<Shown> ScreenOf(const engine::Camera& camera, engine::SceneObject& bubble, engine::RectTransform* tail) {
    const engine::Vector3 base = bubble.transform().position();
    const engine::Vector3 at = camera.WorldToScreenPoint(base);
    const engine::Vector3 up = camera.WorldToScreenPoint(base + engine::Vector3{0, 1, 0});
    const float pixelsPerMetre = up.y - at.y;
    if (at.z <= 0.f || std::fabs(pixelsPerMetre) < 1e-3f) return std::nullopt;
    const float flip = pixelsPerMetre > 0 ? 1.f : -1.f;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::vector<engine::RectTransform*> parts{&Rect(&bubble)};
    if (tail != nullptr && tail->object().IsActiveSelf()) parts.push_back(tail);
    for (auto* part : parts) {
      for (const auto& corner : part->GetWorldCorners()) {
        const engine::Vector3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= 0.f) return std::nullopt;
        // Across, only the bubble's own ends count: the tail lies within them.
        if (part == parts.front()) {
          x0 = std::min(x0, p.x);
          x1 = std::max(x1, p.x);
        }
        y0 = std::min(y0, flip * p.y);
        y1 = std::max(y1, flip * p.y);
      }
    }
    return Shown{&bubble, engine::Rect::MinMaxRect(x0, y0, x1, y1), 1.f / std::fabs(pixelsPerMetre), flip, tail};
  }

  // The name plate and HP bar of the bubble's player, as one rectangle on the screen, y
  // upwards; none when the label is hidden or behind the camera.
  static std::optional<engine::Rect> LabelOnScreen(const engine::Camera& camera, const Placed& placed) {
    const engine::SceneObject* label = placed.label.Get();
    if (label == nullptr || !label->IsActiveInHierarchy()) return std::nullopt;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (engine::SceneObject* part : {placed.plate.Get(), placed.hp.Get()}) {
      if (part == nullptr || !part->IsActiveInHierarchy()) continue;
      if (auto* group = part->GetComponent<engine::CanvasGroup>(); group != nullptr && group->alpha() <= 0.f) continue;
      for (const auto& corner : Rect(part).GetWorldCorners()) {
        const engine::Vector3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= 0.f) return std::nullopt;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    }
    if (x0 > x1) return std::nullopt;
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
  }

  void Attach(engine::SceneObject& player, int32_t userId) {
    if (userId <= 0) return;
    if (auto* found = TransformExtension::FindDeepChild(player.transform(), {BubbleName})) {
      if (auto* presenter = found->object().GetComponent<SpeechBubblePresenter>()) presenter->SetPlayerUserId(userId);
      return;
    }
    auto* label = TransformExtension::FindDeepChild(player.transform(), {PlayerLabelName});
    auto* bubble = MakeRect(BubbleName, label != nullptr && label->parent() != nullptr ? &label->parent()->object() : &player);
    // The bubble's bottom stands the tail's height above where its tip points.
    const float above = (label != nullptr ? AboveLabel : HeadHeight) + TailSize.y * PlayerLabelScale;
    bubble->transform().SetLocalPosition({0, above, 0});
    bubble->transform().SetLocalScale({PlayerLabelScale, PlayerLabelScale, PlayerLabelScale});
    auto* bubbleCanvas = bubble->AddComponent<engine::Canvas>();
    bubbleCanvas->SetRenderMode(engine::RenderMode::WorldSpace);
    bubbleCanvas->SetDrawsOverScene(true);
    Rect(bubble).SetPivot({0.5f, 0});
    Rect(bubble).SetSizeDelta({SpeechBubbleFit::MaxTextWidth + 2 * SpeechBubbleFit::Padding, 64});
    bubble->AddComponent<LabelBillboard>();
    bubble->AddComponent<engine::CanvasGroup>();
    auto* fader = bubble->AddComponent<EasyFadeUIView>();
    auto* background = MakeRect("Background", bubble);
    Stretch(background);
    auto* backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->SetColor(BubbleColor);
    backgroundImage->SetRaycastTarget(false);
    // The HUD's rounded frame, as its buttons and panels have, where the UI art is in.
    if (engine::AssetRegistry::Instance().HasKey(button_art::kButtonFrame)) {
      button_art::SetFrame(*backgroundImage, button_art::kButtonFrame);
    }
    engine::SceneObject* tail = tailSprite_ ? MakeBubbleTail(bubble, tailSprite_, BubbleColor, {0.5f, 0}, TailSize, 0) : nullptr;
    auto* text = AddLabel(bubble, "Text", {SpeechBubbleFit::MaxTextWidth, 36}, 28);
    text->SetColor(dialog_templates::kTextColor);
    text->SetAlignment(engine::Alignment::MiddleCenter);
    text->SetVerticalOverflow(engine::Label::VerticalOverflow::Overflow);
    text->SetRaycastTarget(false);
    bubble->AddComponent<SpeechBubbleFit>()->SetText(text);
    auto* view = bubble->AddComponent<SpeechBubbleView>();
    view->SetParts(fader, text);
    auto* presenter = bubble->AddComponent<SpeechBubblePresenter>();
    presenter->Construct(view);
    presenter->SetPlayerUserId(userId);
    const auto part = [&](const char* name) {
      engine::Transform* t = label != nullptr ? label->Find(name) : nullptr;
      return engine::Ref<engine::SceneObject>(t != nullptr ? &t->object() : nullptr);
    };
    bubbles_.push_back({engine::Ref<engine::SceneObject>(bubble), bubble->transform().localPosition().y,
                        engine::Ref<engine::SceneObject>(tail),
                        engine::Ref<engine::SceneObject>(label != nullptr ? &label->object() : nullptr), part("NamePlate"),
                        part("HP")});
  }

  static constexpr const char* BubbleName = "SpeechBubble";
  std::vector<Placed> bubbles_;
};

// Every found view and presenter of the HUD gets its collaborators here; the room
// channel's objects and the HUD state stack come from the area's scope above.
class HudLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& b) override {
    ConfigureHudCustomize(b);
    b.AddComponentFound<SendTextChatView>();
    b.AddComponentFound<SendTextChatPresenter>();
    b.AddComponentFound<TextChatView>();
    b.AddComponentFound<TextChatPresenter>();
    b.AddComponentFound<TextChatCellController>();
    b.AddComponentFound<TextChatLogPresenter>();
    b.AddComponentFound<SpeechBubbleWindowView>();
    b.AddComponentFound<SpeechBubbleWindowPresenter>();
    b.AddComponentFound<FpsView>();
    b.AddComponentFound<FpsPresenter>();
    b.AddComponentFound<PacketView>();
    b.AddComponentFound<PacketPresenter>();
    b.AddComponentFound<PingView>();
    b.AddComponentFound<PingPresenter>();
    b.AddComponentFound<RoomView>();
    b.AddComponentFound<RoomPresenter>();
    b.AddComponentFound<PlayerStatusUIEventView>();
    b.AddComponentFound<PlayerStatusUIEventPresenter>();
    b.AddComponentFound<TwitterFollowRequestPresenter>();
    b.AddComponentFound<ScreenshotPresenter>();
    b.AddComponentFound<SettingsPresenter>();
    b.AddComponentFound<LogoutPresenter>();
    b.AddComponentFound<AppVersionView>();
    b.AddComponentFound<AppVersionPresenter>();
    b.AddComponentFound<OvraIDView>();
    b.AddComponentFound<NameplateView>();
    b.AddComponentFound<NameplatePresenter>();
    b.AddComponentFound<MyProfileIcon>();
    b.AddComponentFound<MyProfileIconPresenter>();
    b.AddComponentFound<TimerView>();
    b.AddComponentFound<TimerPresenter>();
    b.AddComponentFound<FadeView>();
    b.AddComponentFound<FadePresenter>();
    b.AddComponentFound<AreaInfoPresenter>();
    b.AddComponentFound<AreaAddressPresenter>();
    b.AddComponentFound<HomeUIPresenter>();
    b.AddComponentFound<PlayerSpeechBubbles>();
    b.AddComponentFound<QKNotificationView>();
    b.AddComponentFound<EmoteView>();
    b.AddComponentFound<QKNotificationPresenter>();
    b.AddComponentFound<QKNotificationActionsPresenter>();
    // The HUD has several of these; each gets the app's services.
    for (auto* opener : object().GetComponentsInChildren<OpenDialogButton>(true)) b.AddComponent(opener);
    for (auto* opener : object().GetComponentsInChildren<OpenWebViewButton>(true)) b.AddComponent(opener);
    // The home pages' lists of voxel characters and cubes.
    for (auto* list : object().GetComponentsInChildren<CubeListControllerBase>(true)) b.AddComponent(list);
  }
};

}  // namespace

engine::SceneObject* AddHud(engine::SceneObject* root, engine::Camera* mainCamera) {
  auto* canvas = MakeRect("HudCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kHud);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  canvas->AddComponent<engine::CanvasRaycaster>();
  auto* base = canvas->AddComponent<BaseUIController>();
  auto* hud = canvas->AddComponent<InGameUIController>();
  hud->SetBaseUIController(base);

  // Row templates the HUD's lists copy: kept off.
  auto* templates = MakeRect("Templates", canvas);
  templates->SetActive(false);

  // The base panel and its groups, which the HUD states hide and restore.
  auto* panel = MakeRect("BasePanel", canvas);
  Stretch(panel);
  panel->AddComponent<HudSafeArea>();
  hud->AddView(InGameUIController::ViewType::Base, panel);
  base->AddView(BaseUIController::ViewType::BasePanel, panel);
  engine::SceneObject* header = MakeHeader(panel);
  base->AddView(BaseUIController::ViewType::Header, header);
  // Its own group too: the kunai game's state hides it.
  if (auto* info = header->transform().Find("AreaInfo")) base->AddView(BaseUIController::ViewType::AreaInfo, &info->object());
  base->AddView(BaseUIController::ViewType::Menu, MakeMenu(panel));
  auto* shops = MakeShopMenu(panel);
  base->AddView(BaseUIController::ViewType::Emote, MakeEmote(panel));
  base->AddView(BaseUIController::ViewType::TextChant, MakeTextChat(panel, templates));
  const std::shared_ptr<engine::Sprite> tail = MakeBubbleTailSprite();
  base->AddView(BaseUIController::ViewType::MainMenu, MakeBubbleWindow(panel, templates, tail));
  MakeNameplate(panel);

  // The dialog count the home panel steps aside for: the handler of the scene's "UI" root.
  CountableDialogHandler* dialogs = nullptr;
  for (auto* object : root->scene()->GetRootGameObjects()) {
    if (object->name() != "UI") continue;
    dialogs = object->GetComponent<CountableDialogHandler>();
    if (dialogs == nullptr) dialogs = object->AddComponent<CountableDialogHandler>();
  }
  auto* home = MakeHome(panel, root, mainCamera, dialogs);
  base->AddView(BaseUIController::ViewType::MainMenu2, home);
  MakeNotificationMenu(&home->transform().Find("HomePanel")->object());
  // The widths the base needs for each to stay clear of the right-hand column (the
  // menu, the view switches, the emote button) and of the chat button.
  auto* fit = panel->GetComponent<HudSafeArea>();
  fit->ShowsOnlyFrom(shops, kMargin + (4 * kStep - kGap) + kMargin + kStep);
  if (auto* bubbles = panel->transform().Find("BubbleWindowButton")) {
    fit->ShowsOnlyFrom(&bubbles->object(), 2 * (kBubbleButtonRight + kMargin + kStep));
  }

  MakeDevOverlays(canvas);
  AddHudCustomize(canvas);

  auto* timer = MakeRect("Timer", canvas);
  Pin(timer, {0.5f, 1}, {300, 60}, {0, -400});
  auto* timerView = canvas->AddComponent<TimerView>();
  timerView->SetTimerText(timer->AddComponent<engine::Label>());
  canvas->AddComponent<TimerPresenter>();
  auto* fade = MakeRect("Fade", canvas);
  Stretch(fade);
  auto* fadeImage = fade->AddComponent<engine::Image>();
  fadeImage->SetColor({0.f, 0.f, 0.f, 0.f});
  fadeImage->SetRaycastTarget(false);
  auto* fadeView = canvas->AddComponent<FadeView>();
  fadeView->SetFadeImage(fadeImage);
  canvas->AddComponent<FadePresenter>();

  // Taps on players' status labels: the screen's camera area is never a target, and a
  // tap that lands on the HUD (the "UI" layer) taps no player.
  auto* taps = canvas->AddComponent<PlayerStatusUIEventHandler>();
  if (auto* area = root->transform().Find("CameraAreaCanvas/CameraArea")) taps->SetCameraButton(&area->object());
  canvas->AddComponent<PlayerStatusUIEventView>();
  canvas->AddComponent<PlayerStatusUIEventPresenter>();
  canvas->AddComponent<TwitterFollowRequestPresenter>();
  canvas->AddComponent<PlayerSpeechBubbles>()->SetTailSprite(tail);
  MakeNotificationBanner(canvas, templates);

  const int uiLayer = engine::Layers::NameToLayer("UI");
  if (uiLayer >= 0) SceneObjectExtensions::SetLayerAllChildren(*canvas, uiLayer);
  return canvas;
}

void AddHudLifetimeScope(engine::SceneObject* hud) { hud->AddComponent<HudLifetimeScope>(); }

void ShowOnlyWhileTheBaseIsAtLeast(engine::SceneObject* hud, engine::SceneObject* part, float minWidth) {
  auto* panel = hud->transform().Find("BasePanel");
  auto* fit = panel ? panel->object().GetComponent<HudSafeArea>() : nullptr;
  if (fit != nullptr && part != nullptr) fit->ShowsOnlyFrom(part, minWidth);
}

void DecorateHud(engine::SceneObject* hud) {
  namespace A = Constants::AAS::Addresses;
  // By the buttons' names, which the tests and the taps use too; a name that appears
  // in more than one group (close, send, back) means the same thing in each.
  static constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
      {"MenuButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconMenuPng},
      {"CloseButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconClosePng},
      {"BackButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconBackPng},
      {"SettingsButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconSettingsPng},
      {"LogoutButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconLogoutPng},
      {"UnitUpgradeButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconUpgradePng},
      {"ScreenShotButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconPhotoPng},
      {"FirstPersonButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconFirstPersonPng},
      {"ThirdPersonButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconThirdPersonPng},
      {"ShowInfoButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconInfoPng},
      {"HideInfoButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconInfoHidePng},
      {"HomeTab", A::HVCoreViewSpritesAutoRegisteredUIHudIconHomePng},
      {"AITab", A::HVCoreViewSpritesAutoRegisteredUIHudIconAiPng},
      {"CraftTab", A::HVCoreViewSpritesAutoRegisteredUIHudIconCraftPng},
      {"ChatButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconChatPng},
      {"SendButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconSendPng},
      {"BubbleWindowButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconBubblesPng},
      {"EmoteButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconEmotePng},
      {"CustomizeButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconCustomizePng},
      {"NameplateShowButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconNamesOnPng},
      {"NameplateHideButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconNamesOffPng},
      {"ShopButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconShopPng},
      {"EmoteShopButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconEmoteShopPng},
      {"WorkerShopButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconWorkersPng},
      {"GachaButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconGachaPng},
      {"ClanButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconClanPng},
      {"FriendButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconFriendsPng},
      {"MessageButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconMessagesPng},
      {"PresentBoxButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconPresentsPng},
      {"BattleButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconBattlesPng},
      {"JoinVoiceButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconVoiceJoinPng},
      {"LeaveVoiceButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconVoiceLeavePng},
      {"SoundSettingsButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconSoundPng},
  };
  for (auto* button : hud->GetComponentsInChildren<engine::Button>(true)) {
    const auto found = std::find_if(std::begin(kIcons), std::end(kIcons),
                                    [&](const auto& entry) { return entry.first == button->object().name(); });
    if (found != std::end(kIcons)) {
      button_art::Decorate(button, found->second, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
    } else if (button->object().name() == "MicButton") {
      // Its two faces (below) are its icon.
      if (auto* image = button->object().GetComponent<engine::Image>()) {
        button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
      }
    } else {
      button_art::FrameCaptioned(button, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
    }
  }
  for (const char* path : {"BasePanel/Menu/MenuPanel", "BasePanel/Emote/EmotePalette", "BasePanel/TextChat/ChatPanel/ChatLog",
                           "BasePanel/Header/AreaInfo/InfoPanel", "Templates/NotificationCell",
                           "Templates/SpeechBubbleItem/Background"}) {
    auto* panel = hud->transform().Find(path);
    auto* image = panel ? panel->object().GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFramePanelPng);
  }
  // The chosen home tab's tint: the button's own rounded shape.
  for (const char* tab : {"HomeTab", "AITab", "CraftTab"}) {
    auto* highlight = hud->transform().Find(std::string("BasePanel/Home/HomeMenuButtons/") + tab + "/Highlight");
    auto* image = highlight ? highlight->object().GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  }
  // The shop's bubble: a button's rounded frame in its own colour.
  if (auto* bubble = hud->transform().Find("BasePanel/ShopMenu/ShopButton/ShopBubble")) {
    if (auto* image = bubble->object().GetComponent<engine::Image>()) {
      button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
    }
  }
  // Pictures with nothing to show until their sprite comes (the area's icon where the
  // world has none of its own, the face of a user without a picture, the voice state).
  for (auto [path, icon] : {std::pair{"BasePanel/Header/AreaAddress/Icon", A::HVCoreViewSpritesAutoRegisteredUIHudIconAreaPng},
                            std::pair{"BasePanel/Nameplate/MyProfilePlaceholder", A::HVCoreViewSpritesAutoRegisteredUIHudIconProfilePng},
                            std::pair{"BasePanel/Home/HomePanel/Pages/HomePage/ProfilePlaceholder",
                                      A::HVCoreViewSpritesAutoRegisteredUIHudIconProfilePng},
                            std::pair{"BasePanel/VoiceChat/InChannelIcon", A::HVCoreViewSpritesAutoRegisteredUIHudIconVoiceJoinPng},
                            std::pair{"BasePanel/VoiceChat/OutOfChannelIcon", A::HVCoreViewSpritesAutoRegisteredUIHudIconVoiceOffPng},
                            std::pair{"BasePanel/VoiceChat/VCRoom/PeopleIcon", A::HVCoreViewSpritesAutoRegisteredUIHudIconFriendsPng}}) {
    auto* picture = hud->transform().Find(path);
    if (picture == nullptr || picture->object().GetComponent<engine::Image>() == nullptr) continue;
    auto* loader = picture->object().GetComponent<AddressedSprite>();
    if (loader == nullptr) loader = picture->object().AddComponent<AddressedSprite>();
    loader->SetAddress(std::string(icon));
    loader->SetHiddenUntilLoaded(true);
  }
  // The mic's faces: the icons themselves.
  for (auto [path, icon] : {std::pair{"BasePanel/VoiceChat/MicButton/UnmuteMicImage", A::HVCoreViewSpritesAutoRegisteredUIHudIconMicPng},
                            std::pair{"BasePanel/VoiceChat/MicButton/MuteMicImage", A::HVCoreViewSpritesAutoRegisteredUIHudIconMicOffPng}}) {
    auto* face = hud->transform().Find(path);
    auto* image = face ? face->object().GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) button_art::SetFrame(*image, icon);
  }
}

}  // namespace hv
