#include "App/Scenes/Area/AreaHud.h"

#include <optional>

#include "App/Scenes/Area/AreaCustomize.h"

#include "Core/Extensions/InputFieldExtension.h"
#include "Core/Extensions/SceneObjectExtensions.h"
#include "Core/Presenters/Account/LogoutPresenter.h"
#include "Core/Presenters/Chat/SendTextChatPresenter.h"
#include "Core/Presenters/Chat/SpeechBubblePresenter.h"
#include "Core/Presenters/Chat/SpeechBubbleWindowPresenter.h"
#include "Core/Presenters/Chat/TextChatLogPresenter.h"
#include "Core/Presenters/Chat/TextChatPresenter.h"
#include "Core/Presenters/DevOverlay/RoomChannelPresenters.h"
#include "Core/Presenters/Fade/FadePresenter.h"
#include "Core/Presenters/Fade/TimerPresenter.h"
#include "Core/Presenters/Hud/AppVersionPresenter.h"
#include "Core/Presenters/Hud/AreaAddressPresenter.h"
#include "Core/Presenters/Hud/AreaInfoPresenter.h"
#include "Core/Presenters/Hud/BaseUIController.h"
#include "Core/Presenters/Hud/InGameUIController.h"
#include "Core/Presenters/Hud/OpenDialogButton.h"
#include "Core/Presenters/Voxel/HomePagesTemplate.h"
#include "Core/Presenters/Hud/SettingsPresenter.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Core/Presenters/Notification/QKBaseUIButtonPresenter.h"
#include "Core/Presenters/Notification/QKNotificationActionsPresenter.h"
#include "Core/Presenters/Notification/QKNotificationPresenter.h"
#include "Core/Presenters/PlayerID/NameplatePresenter.h"
#include "Core/Presenters/PlayerStatus/PlayerStatusUIEventPresenter.h"
#include "Core/Presenters/Twitter/TwitterFollowRequestPresenter.h"
#include "Core/Presenters/WebView/OpenWebViewButton.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Debug/OvraService.h"
#include "Core/Service/User/AreaInformationService.h"
#include "Core/Service/WebView/IWebViewManager.h"
#include "Core/Service/Player/Local/LocalPlayer.h"
#include "Core/Socket/IOnlineUsersManager.h"
#include "Core/Socket/RoomSenderFilter.h"
#include "Core/Views/Chat/SendTextChatView.h"
#include "Core/Views/Chat/SpeechBubbleView.h"
#include "Core/Views/Chat/SpeechBubbleWindowView.h"
#include "Core/Views/Chat/TextChatCell.h"
#include "Core/Views/Chat/TextChatCellController.h"
#include "Core/Views/Chat/TextChatView.h"
#include "Core/Views/CountableDialogHandler.h"
#include "Core/Views/DevOverlay/FpsPresenter.h"
#include "Core/Views/EasyFadeUIView.h"
#include "Core/Views/Fade/FadeView.h"
#include "Core/Views/Fade/TimerView.h"
#include "Core/Views/Hud/AppVersionView.h"
#include "Core/Views/Hud/AreaAddressView.h"
#include "Core/Views/Hud/AreaInfoButton.h"
#include "Core/Views/Hud/HomeMenuButtons.h"
#include "Core/Presenters/QK/QKShopDialog.h"
#include "Core/Views/QuarryKnights/QKShopViews.h"
#include "Core/Views/Hud/InGameHomeUI.h"
#include "Core/Views/Hud/MenuView.h"
#include "Core/Views/Notification/QKNotificationView.h"
#include "Core/Views/PlayerStatus/PlayerStatusUIEventHandler.h"
#include "Core/Views/QK/UnitUpgradeListDialog.h"
#include "Core/Views/SettingsView.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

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
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"

#include <limits>

namespace hv {

namespace {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;
using dialog_templates::Stretch;

constexpr float kChatWidth = 600;
constexpr float kChatLogHeight = 420;
constexpr float kHomePanelWidth = 400;

// Pins `o` to a corner or edge of its parent (anchor and pivot alike) at an offset.
void Pin(engine::SceneObject* o, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {0, 0}) {
  Rect(o).SetAnchors(anchor, anchor);
  Rect(o).SetPivot(anchor);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(offset);
}

engine::Label* AddLabel(engine::SceneObject* parent, const char* name, engine::Vector2 size, float fontSize,
                        engine::Vector2 position = {0, 0}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  auto* label = o->AddComponent<engine::Label>();
  label->SetFontSize(fontSize);
  return label;
}

// A sub-tree that a fader shows and hides; it starts as `shown`.
EasyFadeUIView* MakeFaded(engine::SceneObject* o, bool shown) {
  o->AddComponent<engine::CanvasGroup>();
  auto* fader = o->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(shown);
  return fader;
}

// Top left: the area's name and room with the world's icon, and the area information
// with the pair of buttons that show and hide it.
engine::SceneObject* MakeHeader(engine::SceneObject* base) {
  auto* header = MakeRect("Header", base);
  Pin(header, {0, 1}, {640, 200}, {20, -20});

  auto* address = MakeRect("AreaAddress", header);
  Pin(address, {0, 1}, {520, 64});
  auto* icon = MakeRect("Icon", address);
  Pin(icon, {0, 0.5f}, {56, 56}, {4, 0});
  auto* iconView = address->AddComponent<AreaIconView>();
  iconView->SetIcon(icon->AddComponent<engine::Image>());
  auto* addressView = address->AddComponent<AreaAddressView>();
  auto* addressText = AddLabel(address, "Text", {440, 48}, 30, {40, 0});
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
  panel->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.4f});
  AddLabel(panel, "Text", {540, 100}, 22);
  info->AddComponent<AreaInfoPresenter>()->SetParts(panel, buttons);
  return header;
}

// Top right: the menu button and the menu it folds out (settings, app version, user
// number, logout), and the menu's close button.
engine::SceneObject* MakeMenu(engine::SceneObject* base) {
  auto* menu = MakeRect("Menu", base);
  Pin(menu, {1, 1}, {360, 600}, {-20 - kHomePanelWidth / 4, -20});
  auto* menuButton = MakeButton("MenuButton", menu, {0, 0});
  Pin(&menuButton->object(), {1, 1}, {96, 96});

  auto* panel = MakeRect("MenuPanel", menu);
  Pin(panel, {1, 1}, {360, 480}, {0, -110});
  panel->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.85f});
  auto* fader = MakeFaded(panel, false);
  auto* close = MakeButton("CloseButton", panel, {0, 0});
  Pin(&close->object(), {1, 1}, {72, 72}, {-8, -8});

  auto* settings = MakeButton("SettingsButton", panel, {0, 0});
  Pin(&settings->object(), {0.5f, 1}, {300, 72}, {0, -96});
  auto* settingsView = settings->object().AddComponent<SettingsView>();
  settingsView->SetSettingsButton(settings);
  auto* settingsPresenter = settings->object().AddComponent<SettingsPresenter>();
  settingsPresenter->SetSettingsView(settingsView);
  settingsPresenter->SetSettingsDialog(DialogType::Of<UserSettingsDialog>());

  auto* logout = MakeButton("LogoutButton", panel, {0, 0});
  Pin(&logout->object(), {0.5f, 1}, {300, 72}, {0, -184});
  auto* logoutPresenter = logout->object().AddComponent<LogoutPresenter>();
  logoutPresenter->logoutButton = engine::Ref<engine::Button>(logout);

  // The held characters and weapons to upgrade.
  auto* upgrades = MakeButton("UnitUpgradeButton", panel, {0, 0});
  Pin(&upgrades->object(), {0.5f, 1}, {300, 72}, {0, -272});
  auto* caption = AddLabel(&upgrades->object(), "Text", {300, 72}, 26);
  caption->SetRaycastTarget(false);
  auto* captionText = caption->object().AddComponent<LocalizedText>();
  captionText->SetTextLabel(caption);
  captionText->SetKey("K-UG7L");
  auto* opener = upgrades->object().AddComponent<OpenDialogButton>();
  opener->SetButton(upgrades);
  opener->SetOpenDialog(DialogType::Of<UnitUpgradeListDialog>());

  auto* version = MakeRect("AppVersion", panel);
  Pin(version, {0.5f, 0}, {320, 40}, {0, 60});
  auto* versionView = version->AddComponent<AppVersionView>();
  versionView->SetVersionText(AddLabel(version, "Text", {320, 40}, 20));
  version->AddComponent<AppVersionPresenter>()->Construct(versionView);
  auto* ovraId = MakeRect("OvraID", panel);
  Pin(ovraId, {0.5f, 0}, {320, 40}, {0, 16});
  ovraId->AddComponent<OvraIDView>()->SetOvraIdText(AddLabel(ovraId, "Text", {320, 40}, 20));

  auto* view = menu->AddComponent<MenuView>();
  view->SetMenuFadeUIView(fader);
  view->SetButtons(menuButton, close);
  return menu;
}

// Bottom right: the emote button and its palette (the palette's emotes are the emote
// list's business).
engine::SceneObject* MakeEmote(engine::SceneObject* base) {
  auto* emote = MakeRect("Emote", base);
  Pin(emote, {1, 0}, {480, 400}, {-20 - kHomePanelWidth / 4, 20});
  auto* button = MakeButton("EmoteButton", emote, {0, 0});
  Pin(&button->object(), {1, 0}, {120, 120});
  auto* palette = MakeRect("EmotePalette", emote);
  Pin(palette, {1, 0}, {480, 260}, {0, 140});
  palette->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.7f});
  auto* view = emote->AddComponent<EmoteView>();
  view->SetEmoteFadeUIView(MakeFaded(palette, false));
  view->SetEmoteButton(button);
  return emote;
}

// Left edge: the user's own profile icon over the switch of everyone's name plates
// (the hide button while they show, the show button while they do not).
engine::SceneObject* MakeNameplate(engine::SceneObject* base) {
  auto* group = MakeRect("Nameplate", base);
  Pin(group, {0, 0.5f}, {96, 200}, {20, 80});
  auto* icon = MakeRect("MyProfileIcon", group);
  Pin(icon, {0.5f, 1}, {80, 80});
  auto* image = icon->AddComponent<engine::RawImage>();
  image->SetRaycastTarget(false);
  auto* myIcon = icon->AddComponent<MyProfileIcon>();
  myIcon->SetRawImage(image);
  auto makeButton = [group](const char* name, const char* caption) {
    auto* button = MakeButton(name, group, {0, 0});
    Pin(&button->object(), {0.5f, 0}, {96, 72});
    auto* text = AddLabel(&button->object(), "Text", {96, 72}, 22);
    text->SetAlignment(engine::Alignment::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(caption);
    return button;
  };
  auto* view = group->AddComponent<NameplateView>();
  view->SetButtons(makeButton("NameplateHideButton", "Names\nOff"), makeButton("NameplateShowButton", "Names\nOn"));
  group->AddComponent<NameplatePresenter>()->Construct(view);
  group->AddComponent<MyProfileIconPresenter>()->Construct(myIcon);
  return group;
}

// Bottom left: the chat button, and the chat panel it opens: the log of the 20 newest
// lines above the send field.
engine::SceneObject* MakeTextChat(engine::SceneObject* base, engine::SceneObject* templates) {
  auto* chat = MakeRect("TextChat", base);
  Pin(chat, {0, 0}, {kChatWidth, kChatLogHeight + 260}, {20, 20});
  auto* chatButton = MakeButton("ChatButton", chat, {0, 0});
  Pin(&chatButton->object(), {0, 0}, {120, 120});

  auto* panel = MakeRect("ChatPanel", chat);
  Pin(panel, {0, 0}, {kChatWidth, kChatLogHeight + 120}, {0, 140});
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
  auto* text = AddLabel(fieldObject, "Text", {kChatWidth - 180, 42}, 28);
  text->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
  field->SetTextComponent(text);
  auto* sendButton = MakeButton("SendButton", send, {0, 0});
  Pin(&sendButton->object(), {1, 0.5f}, {150, 88});
  auto* failed = MakeRect("SendFailed", send);
  Pin(failed, {0, 1}, {kChatWidth, 32}, {0, 32});
  AddLabel(failed, "Text", {kChatWidth, 32}, 20)->SetText("The line was not sent. Try again.");
  send->AddComponent<SendTextChatView>()->SetParts(sendButton, field, failed);
  send->AddComponent<SendTextChatPresenter>();

  auto* view = chat->AddComponent<TextChatView>();
  view->SetParts(&chatButton->object(), fader);
  chat->AddComponent<TextChatPresenter>();
  // The chat button toggles the panel.
  chatButton->onClick.AddListener([panel = engine::Ref<TextChatView>(view)] {
    if (auto* v = panel.Get()) v->IsTextChatOpen() ? v->CloseTextChat() : v->OpenTextChat();
  });
  return chat;
}

// Top centre: the window of the newest lines as bubbles, each fading on its own.
engine::SceneObject* MakeBubbleWindow(engine::SceneObject* base, engine::SceneObject* templates) {
  auto* window = MakeRect("SpeechBubbleWindow", base);
  Pin(window, {0.5f, 1}, {520, 360}, {0, -20});
  auto* fader = MakeFaded(window, true);
  auto* item = MakeRect("SpeechBubbleItem", templates);
  Rect(item).SetSizeDelta({500, 80});
  item->AddComponent<engine::CanvasGroup>();
  item->AddComponent<EasyFadeUIView>();
  auto* itemView = item->AddComponent<SpeechBubbleItemView>();
  AddLabel(item, "Name", {480, 30}, 20, {0, 20});
  AddLabel(item, "Message", {480, 36}, 24, {0, -14});
  MakeRect("Tail", item);
  item->SetActive(false);
  auto* iconButton = MakeButton("BubbleWindowButton", window, {0, 0});
  Pin(&iconButton->object(), {1, 1}, {56, 56});
  window->AddComponent<SpeechBubbleWindowView>()->SetParts(itemView, fader, iconButton);
  window->AddComponent<SpeechBubbleWindowPresenter>();
  return window;
}

// The right edge: the home panel and the column of its tabs. While open it narrows the
// world's cameras to the part of the screen left of it.
engine::SceneObject* MakeHome(engine::SceneObject* base, engine::SceneObject* root, engine::Camera* mainCamera,
                              CountableDialogHandler* dialogs) {
  auto* home = MakeRect("Home", base);
  Rect(home).SetAnchors({1, 0}, {1, 1});
  Rect(home).SetPivot({1, 0.5f});
  Rect(home).SetSizeDelta({kHomePanelWidth, 0});
  auto* tabs = MakeRect("HomeMenuButtons", home);
  Pin(tabs, {0, 0.5f}, {96, 360}, {-96, 0});
  auto* buttons = tabs->AddComponent<HomeMenuButtons>();
  float y = 120;
  for (auto [type, name] : {std::pair{HomeMenuButtons::TabType::Home, "HomeTab"},
                            std::pair{HomeMenuButtons::TabType::AI, "AITab"},
                            std::pair{HomeMenuButtons::TabType::Craft, "CraftTab"}}) {
    auto* tab = MakeButton(name, tabs, {0, y});
    Rect(&tab->object()).SetSizeDelta({96, 96});
    auto* highlight = MakeRect("Highlight", &tab->object());
    Stretch(highlight);
    auto* image = highlight->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    buttons->AddTab(type, tab, image);
    y -= 120;
  }
  auto* panel = MakeRect("HomePanel", home);
  Stretch(panel);
  BuildHomePages(panel, kHomePanelWidth);
  // The panel's own camera draws the strip the world gives up; it starts off-screen.
  auto* cameraObject = engine::SceneObject::Create("HomeUICamera", root);
  auto* homeCamera = cameraObject->AddComponent<engine::Camera>();
  homeCamera->SetRect({1.f, 0.f, 1.f, 1.f});
  auto* view = home->AddComponent<InGameHomeUI>();
  view->SetCameras(homeCamera, mainCamera, nullptr);
  view->SetPanel(&Rect(panel), dialogs, buttons);
  return home;
}

// Top centre: the menu buttons that carry a notification badge (clan, friends,
// messages, presents, battles). A tap clears the badge and opens the feature.
engine::SceneObject* MakeNotificationMenu(engine::SceneObject* base) {
  auto* menu = MakeRect("NotificationMenu", base);
  // Top centre, in the row below the header's buttons.
  Pin(menu, {0.5f, 1}, {5 * 104.f, 96}, {0, -136});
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
      {socket::NOTIFICATION_CATEGORY_BATTLE, "BattleButton", "NOTIFICATION_MENU_BATTLE", nullptr},
  };
  float x = 0;
  for (const Entry& entry : entries) {
    auto* button = MakeButton(entry.name, menu, {0, 0});
    Pin(&button->object(), {0, 1}, {96, 96}, {x, 0});
    x += 104;
    auto* caption = AddLabel(&button->object(), "Text", {96, 96}, 18);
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
    }
  }
  return menu;
}

// Top centre, below the notification menu: the shops (the avatar shop on its avatar
// tab, the emote and worker shops and the gacha).
engine::SceneObject* MakeShopMenu(engine::SceneObject* base) {
  auto* menu = MakeRect("ShopMenu", base);
  Pin(menu, {0.5f, 1}, {4 * 104.f, 80}, {0, -240});
  struct Entry {
    const char* name;
    const char* caption;
    std::optional<DialogType> dialog;  // none: the avatar shop
  };
  const Entry entries[] = {
      {"ShopButton", "Shop", std::nullopt},
      {"EmoteShopButton", "Emotes", DialogType::Of<QKEmoteDialog>()},
      {"WorkerShopButton", "Workers", DialogType::Of<QKWorkerShopDialog>()},
      {"GachaButton", "Gacha", DialogType::Of<QKGachaDialog>()},
  };
  float x = 0;
  for (const Entry& entry : entries) {
    auto* button = MakeButton(entry.name, menu, {0, 0});
    Pin(&button->object(), {0, 1}, {96, 72}, {x, 0});
    x += 104;
    auto* caption = AddLabel(&button->object(), "Text", {96, 72}, 20);
    caption->SetRaycastTarget(false);
    caption->SetText(entry.caption);
    if (entry.dialog) {
      auto* opener = button->object().AddComponent<OpenDialogButton>();
      opener->SetButton(button);
      opener->SetOpenDialog(*entry.dialog);
    } else {
      button->onClick.AddListener([] { QKShopDialog::OpenShopDialog("avatar", {}).Forget(); });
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
  card->AddComponent<engine::Image>()->SetColor({0.08f, 0.1f, 0.16f, 0.92f});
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
  auto* cross = AddLabel(&close->object(), "Text", {40, 40}, 24);
  cross->SetText("x");
  cross->SetRaycastTarget(false);
  cell->closeButton = close;

  auto* banner = MakeRect("NotificationBanner", canvas);
  Pin(banner, {0, 1}, {kCardWidth, kCardHeight}, {20, -240});
  auto* view = banner->AddComponent<QKNotificationView>();
  view->cellTemplate = cell;
  banner->AddComponent<QKNotificationPresenter>()->Construct(view);
  banner->AddComponent<QKNotificationActionsPresenter>();
}

// Top right, left of the menu button, development servers only: frame rate, packets,
// ping and room count.
engine::SceneObject* MakeDevOverlays(engine::SceneObject* canvas) {
  auto* overlays = MakeRect("DevOverlay", canvas);
  Pin(overlays, {1, 1}, {200, 200}, {-236 - kHomePanelWidth / 4, -20});
  overlays->AddComponent<OnlyForDevObject>();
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

// A bubble above every player of the area, the local one and each online one, made
// once the player's account is known: lines are matched to bubbles by the account the
// server stamps on them, so a bubble is keyed by the same stamp, never by what the
// player's own records claim.
class PlayerSpeechBubbles : public engine::Behaviour {
 public:
  static constexpr float HeadHeight = 2.2f;

 protected:
  void OnUpdate() override {
    if (auto user = UserRepository::GetInstance()) {
      if (auto* local = engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayer>()) {
        Attach(local->object(), user->UserData()->UserID());
      }
    }
    auto* users = ServiceLocator::TryGet<IOnlineUsersManager>();  // none: no online players in this scene
    if (users == nullptr) return;
    auto* filter = ServiceLocator::Get<RoomSenderFilter>();
    for (IOnlinePlayer* player : users->OnlinePlayers()) {
      auto* component = dynamic_cast<engine::Component*>(player);
      if (component == nullptr || component->owner() == nullptr) continue;
      const int64_t account = filter->AccountOf(player->UserId());
      if (account <= 0 || account > std::numeric_limits<int32_t>::max()) continue;
      Attach(component->object(), static_cast<int32_t>(account));
    }
  }

 private:
  static void Attach(engine::SceneObject& player, int32_t userId) {
    if (userId <= 0) return;
    if (auto* found = player.transform().Find(BubbleName)) {
      if (auto* presenter = found->object().GetComponent<SpeechBubblePresenter>()) presenter->SetPlayerUserId(userId);
      return;
    }
    auto* bubble = MakeRect(BubbleName, &player);
    bubble->transform().SetLocalPosition({0, HeadHeight, 0});
    bubble->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    bubble->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    Rect(bubble).SetSizeDelta({320, 80});
    bubble->AddComponent<engine::CanvasGroup>();
    auto* fader = bubble->AddComponent<EasyFadeUIView>();
    auto* text = AddLabel(bubble, "Text", {300, 60}, 24);
    auto* view = bubble->AddComponent<SpeechBubbleView>();
    view->SetParts(fader, text);
    auto* presenter = bubble->AddComponent<SpeechBubblePresenter>();
    presenter->Construct(view);
    presenter->SetPlayerUserId(userId);
  }

  static constexpr const char* BubbleName = "SpeechBubble";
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
  }
};

}  // namespace

engine::SceneObject* AddHud(engine::SceneObject* root, engine::Camera* mainCamera) {
  auto* canvas = MakeRect("HudCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(50);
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
  hud->AddView(InGameUIController::ViewType::Base, panel);
  base->AddView(BaseUIController::ViewType::BasePanel, panel);
  base->AddView(BaseUIController::ViewType::Header, MakeHeader(panel));
  base->AddView(BaseUIController::ViewType::Menu, MakeMenu(panel));
  MakeNotificationMenu(panel);
  MakeShopMenu(panel);
  base->AddView(BaseUIController::ViewType::Emote, MakeEmote(panel));
  base->AddView(BaseUIController::ViewType::TextChant, MakeTextChat(panel, templates));
  base->AddView(BaseUIController::ViewType::MainMenu, MakeBubbleWindow(panel, templates));
  MakeNameplate(panel);

  // The dialog count the home panel steps aside for: the handler of the scene's "UI" root.
  CountableDialogHandler* dialogs = nullptr;
  for (auto* object : root->scene()->GetRootGameObjects()) {
    if (object->name() != "UI") continue;
    dialogs = object->GetComponent<CountableDialogHandler>();
    if (dialogs == nullptr) dialogs = object->AddComponent<CountableDialogHandler>();
  }
  base->AddView(BaseUIController::ViewType::MainMenu2, MakeHome(panel, root, mainCamera, dialogs));

  MakeDevOverlays(canvas);
  AddHudCustomize(canvas);

  auto* timer = MakeRect("Timer", canvas);
  Pin(timer, {0.5f, 1}, {300, 60}, {0, -400});
  auto* timerView = canvas->AddComponent<TimerView>();
  timerView->SetTimerText(timer->AddComponent<engine::Label>());
  canvas->AddComponent<TimerPresenter>()->Construct(timerView);
  auto* fade = MakeRect("Fade", canvas);
  Stretch(fade);
  auto* fadeImage = fade->AddComponent<engine::Image>();
  fadeImage->SetColor({0.f, 0.f, 0.f, 0.f});
  fadeImage->SetRaycastTarget(false);
  auto* fadeView = canvas->AddComponent<FadeView>();
  fadeView->SetFadeImage(fadeImage);
  canvas->AddComponent<FadePresenter>()->Construct(fadeView);

  // Taps on players' status labels: the screen's camera area is never a target, and a
  // tap that lands on the HUD (the "UI" layer) taps no player.
  auto* taps = canvas->AddComponent<PlayerStatusUIEventHandler>();
  if (auto* area = root->transform().Find("CameraAreaCanvas/CameraArea")) taps->SetCameraButton(&area->object());
  canvas->AddComponent<PlayerStatusUIEventView>();
  canvas->AddComponent<PlayerStatusUIEventPresenter>();
  canvas->AddComponent<TwitterFollowRequestPresenter>();
  canvas->AddComponent<PlayerSpeechBubbles>();
  MakeNotificationBanner(canvas, templates);

  const int uiLayer = engine::Layers::NameToLayer("UI");
  if (uiLayer >= 0) SceneObjectExtensions::SetLayerAllChildren(*canvas, uiLayer);
  return canvas;
}

void AddHudLifetimeScope(engine::SceneObject* hud) { hud->AddComponent<HudLifetimeScope>(); }

}  // namespace hv
