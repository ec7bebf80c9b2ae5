#pragma once
// QKNotificationService: turns each notification text from the room channel or a push
// message into what the client does with it. A text is admitted by the app's state
// (room-channel texts in the foreground, pushed texts in the background), parsed
// (NotificationEnvelope) and localised with its parameters; then it is either one
// system line of the text chat, or: the page relays of its payload, the badge of its
// category, and a banner record with the payload's tap action.
//
//   auto* notifications = hv::ServiceLocator::Get<hv::QKNotificationService>();
//   notifications->OnDefaultNotificationReceived().Subscribe([](const hv::QKNotificationData& d) { ... });
//   notifications->OnReceiveMessage(frameText, hv::NotificationSource::WebSocket);
//
// Everything leaves on hot streams: observers run inside OnReceiveMessage. A text that
// fails anywhere (not an envelope, no localisation keys, no web domain yet for a page
// action, no current world for a battle help, an observer's error) is dropped without
// a trace; what was published before stays published. Nothing is stored between texts.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Services/Notification/NotificationEnvelope.h"
#include "Core/Services/Notification/NotificationPageRecords.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include "qk-common-notification.pb.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

using NotificationCategory = socket::NotificationCategory;

// What a banner shows.
struct QKNotificationData {
  NotificationCategory Category = socket::NOTIFICATION_CATEGORY_UNSPECIFIED;
  std::string Title;
  std::string Message;
  std::function<void()> OnClickAction;     // may be empty
  std::optional<std::string> ActionText;  // absent: the envelope has no caption key
  bool CloseWhenActionClicked = true;

  bool ShouldShowActionButton() const { return ActionText && !ActionText->empty() && OnClickAction != nullptr; }
};

class IWebViewManager;
class ILocalizationService;

class QKNotificationService final : public Service<QKNotificationService> {
 public:
  // Both are used at a notification, not made with the service (it is made at start-up).
  using Dependencies = engine::Deps<DeferredAppService<IWebViewManager>, DeferredAppService<ILocalizationService>>;
  QKNotificationService(DeferredAppService<IWebViewManager> webViews, DeferredAppService<ILocalizationService> texts)
      : webViews_(webViews), texts_(texts) {}

  // Which message page an id opens.
  enum class MessageType { Thread = 0, ClanInvitation = 1 };

  // Handles one envelope text. Never throws.
  void OnReceiveMessage(std::string_view json, NotificationSource source);

  // Clears the present badge, then asks for the present box. Also the present-box
  // button's tap.
  void OpenPresentBoxDialog();

  // A notification shown in the chat: its localised title as the name, its localised
  // text as the message.
  void PostChatLine(std::string localizedTitle, std::string localizedText, std::string iconUrl = {});

  using Event = engine::Observable<engine::Unit>;
  engine::Observable<QKNotificationData> OnDefaultNotificationReceived() const { return defaultNotification_.AsObservable(); }
  Event OnClanNotificationBadgeReceived() const { return clanBadge_.AsObservable(); }
  Event OnClanNotificationBadgeClear() const { return clanBadgeClear_.AsObservable(); }
  Event OnMessageNotificationBadgeReceived() const { return messageBadge_.AsObservable(); }
  Event OnMessageNotificationBadgeClear() const { return messageBadgeClear_.AsObservable(); }
  Event OnFriendNotificationBadgeReceived() const { return friendBadge_.AsObservable(); }
  Event OnFriendNotificationBadgeClear() const { return friendBadgeClear_.AsObservable(); }
  Event OnPresentNotificationBadgeReceived() const { return presentBadge_.AsObservable(); }
  Event OnPresentNotificationBadgeClear() const { return presentBadgeClear_.AsObservable(); }
  Event OnPresentDialogOpenReceived() const { return presentDialogOpen_.AsObservable(); }
  Event OnBattleNotificationBadgeReceived() const { return battleBadge_.AsObservable(); }
  Event OnBattleNotificationBadgeClear() const { return battleBadgeClear_.AsObservable(); }
  engine::Observable<std::string> OnBattleHelpRequest() const { return battleHelpRequest_.AsObservable(); }
  engine::Observable<int32_t> OnReceivedMessage() const { return receivedMessage_.AsObservable(); }
  engine::Observable<SendClanChatMessageData> OnSendClanChatMessage() const { return clanChatMessage_.AsObservable(); }
  engine::Observable<SendClanChatDeletedData> OnSendClanChatDeleted() const { return clanChatDeleted_.AsObservable(); }
  engine::Observable<SendClanChatReactionData> OnSendClanChatReaction() const { return clanChatReaction_.AsObservable(); }
  engine::Observable<SendClanChatEditedData> OnSendClanChatEdited() const { return clanChatEdited_.AsObservable(); }
  engine::Observable<SendThreadMessageData> OnSendThreadMessage() const { return threadMessage_.AsObservable(); }
  engine::Observable<SendThreadMessageDeletedData> OnSendThreadMessageDeleted() const {
    return threadMessageDeleted_.AsObservable();
  }
  engine::Observable<SendThreadMessageReactionData> OnSendThreadMessageReaction() const {
    return threadMessageReaction_.AsObservable();
  }
  engine::Observable<SendThreadMessageEditedData> OnSendThreadMessageEdited() const {
    return threadMessageEdited_.AsObservable();
  }
  engine::Observable<TextChatData> OnReceivedTextChatAsObservable() const { return onReceivedTextChat_.AsObservable(); }

  // Whether the app state lets a text of `source` through (exposed for the push road).
  static bool Admits(NotificationSource source);

 private:
  void Handle(std::string_view json);
  // The tap action of the envelope's payload, after its relays went out.
  std::function<void()> PayloadAction(const socket::NotificationMessage& envelope);
  void RaiseBadge(NotificationCategory category);

  std::function<void()> ClanPage(int32_t clanId);
  std::function<void()> MessagePage(int32_t id, MessageType type);
  std::function<void()> FriendsPage(std::string_view path);
  std::function<void()> ThreadMessage(int32_t threadId, int64_t messageId, int32_t fromUserId,
                                      std::string fromUserName, std::string message, std::string messageType,
                                      std::optional<int64_t> replyToMessageId);
  std::function<void()> ClanChatMessage(int32_t clanId, int64_t chatId, int32_t fromUserId, std::string fromUserName,
                                        std::string message, std::string messageType,
                                        std::optional<int64_t> replyToChatId);
  std::function<void()> BattleHelp(const std::string& worldId);
  void OpenPage(const std::string& url) const;

  DeferredAppService<IWebViewManager> webViews_;
  DeferredAppService<ILocalizationService> texts_;

  engine::Subject<QKNotificationData> defaultNotification_;
  engine::Subject<engine::Unit> clanBadge_;
  engine::Subject<engine::Unit> clanBadgeClear_;
  engine::Subject<engine::Unit> messageBadge_;
  engine::Subject<engine::Unit> messageBadgeClear_;
  engine::Subject<engine::Unit> friendBadge_;
  engine::Subject<engine::Unit> friendBadgeClear_;
  engine::Subject<engine::Unit> presentBadge_;
  engine::Subject<engine::Unit> presentBadgeClear_;
  engine::Subject<engine::Unit> presentDialogOpen_;
  engine::Subject<engine::Unit> battleBadge_;
  engine::Subject<engine::Unit> battleBadgeClear_;
  engine::Subject<std::string> battleHelpRequest_;
  engine::Subject<int32_t> receivedMessage_;
  engine::Subject<SendClanChatMessageData> clanChatMessage_;
  engine::Subject<SendClanChatDeletedData> clanChatDeleted_;
  engine::Subject<SendClanChatReactionData> clanChatReaction_;
  engine::Subject<SendClanChatEditedData> clanChatEdited_;
  engine::Subject<SendThreadMessageData> threadMessage_;
  engine::Subject<SendThreadMessageDeletedData> threadMessageDeleted_;
  engine::Subject<SendThreadMessageReactionData> threadMessageReaction_;
  engine::Subject<SendThreadMessageEditedData> threadMessageEdited_;
  engine::Subject<TextChatData> onReceivedTextChat_;
};

}  // namespace hv
