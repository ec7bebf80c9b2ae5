/*
 * Turns one envelope text into events on the service's subjects, all within the OnReceiveMessage
 * call. Handle parses and localises, and a chat-line envelope ends there; otherwise PayloadAction
 * publishes the payload's relays and returns a closure for the tap, after which the badge and then
 * the banner go out. A step that cannot go on throws to the catch in OnReceiveMessage, so the
 * order of the steps decides what observers have already seen. The closures hold this, so the
 * service must outlive any banner that can still be tapped.
 */
#include "Core/Services/Notification/QKNotificationService.h"

#include "Core/Records/Extensions/ApplicationBackgroundObserver.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/ILocalizationService.h"

#include "engine/Core/Debug.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

namespace hv {

namespace {

// The web view's size when a page is opened without one.
constexpr int kDefaultWebViewWidth = 1800;
constexpr int kDefaultWebViewHeight = 940;

// Read when the notification is handled, so a tap opens the page of that moment.
std::string WebDomain() {
  // Both checks are needed: the system info may be absent, or present without its domains. The
  // throw passes through the page builders and ends the whole text, so no banner goes out with a
  // link that lacks its host.
  auto system = AreaInformationService::LatestSystemInfo();
  if (system == nullptr || !system->has_domains()) throw std::runtime_error("no web domain yet");
  return system->domains().web();
}

// The cast drops the fraction, so 1999 ms gives 1. The relayed chat records are stamped with this,
// which makes their timestamp the device's time of handling and not the time of sending.
int64_t NowUnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The two sources are exact opposites: in any one app state a text is taken from one of them and
// refused from the other.
bool QKNotificationService::Admits(NotificationSource source) {
  const bool background = ApplicationBackgroundObserver::Instance()->IsBackground();
  switch (source) {
    case NotificationSource::WebSocket:
      return !background;
    case NotificationSource::PushNotification:
      return background;
  }
  // Reached just by a value outside the two enumerators, which is let through.
  return true;
}

void QKNotificationService::OnReceiveMessage(std::string_view json, NotificationSource source) {
  if (json.empty()) return;
  try {
    // The state at arrival decides. A refused text is not kept for later, so a change of state
    // does not bring it back.
    if (!Admits(source)) return;
    Handle(json);
  } catch (...) {
    // Dropped whole, without a trace: the notification is not for us to show.
  }
}

void QKNotificationService::Handle(std::string_view json) {
  std::optional<socket::NotificationMessage> parsed = NotificationEnvelope::Parse(json);
  if (!parsed) return;
  const socket::NotificationMessage& envelope = *parsed;
  // Ends the text before anything is published, so an envelope without keys sends no relay and
  // raises no badge, even if it has a payload.
  if (!envelope.has_localizekey()) return;

  const engine::FormatParameters parameters = NotificationEnvelope::Parameters(envelope.customdata());
  auto& texts = *texts_.Get();
  // An empty key gives an empty text without a lookup. The lambda refers to locals of this call,
  // so it must not be stored.
  auto localise = [&](const std::string& key) { return key.empty() ? std::string() : texts.GetLocalizedValue(key, parameters); };
  const auto& keys = envelope.localizekey();

  QKNotificationData data;
  data.Category = envelope.notificationcategory();
  data.Title = localise(keys.notificationtitle());
  data.Message = localise(keys.notificationmessage());
  // Left absent rather than empty when there is no caption key, so the banner can tell the two
  // apart.
  if (!keys.ingameactionbutton().empty()) data.ActionText = localise(keys.ingameactionbutton());
  data.CloseWhenActionClicked = true;

  // The chat display wins over everything below: with this flag set, the payload is not looked at
  // and the badge and banner flags have no effect.
  if (envelope.ischatdisplay()) {
    engine::Debug::Log("notification: a chat line from \"{}\"", data.Title);
    PostChatLine(data.Title, data.Message);
    return;
  }

  // Built before the badge and the banner, because it can throw. With no web domain yet, a clan
  // notification then raises no badge that would have no banner to go with it.
  std::function<void()> action = PayloadAction(envelope);
  if (envelope.isbadgedisplay()) RaiseBadge(data.Category);
  data.OnClickAction = std::move(action);
  // The two display flags are independent. An envelope with neither has still sent its relays
  // above.
  if (envelope.isnotificationdisplay()) defaultNotification_.OnNext(data);
}

// The category is the envelope's own field and is not derived from the payload, while the tap
// clears the badge that belongs to the payload's page. The two match only if the sender keeps them
// in step.
void QKNotificationService::RaiseBadge(NotificationCategory category) {
  switch (category) {
    case socket::NOTIFICATION_CATEGORY_CLAN:
      clanBadge_.OnNext({});
      break;
    case socket::NOTIFICATION_CATEGORY_FRIEND:
      friendBadge_.OnNext({});
      break;
    case socket::NOTIFICATION_CATEGORY_MESSAGE:
      messageBadge_.OnNext({});
      break;
    case socket::NOTIFICATION_CATEGORY_PRESENT:
      presentBadge_.OnNext({});
      break;
    case socket::NOTIFICATION_CATEGORY_BATTLE:
      battleBadge_.OnNext({});
      break;
    default:
      break;
  }
}

void QKNotificationService::OpenPresentBoxDialog() {
  presentBadgeClear_.OnNext({});
  presentDialogOpen_.OnNext({});
}

void QKNotificationService::PostChatLine(std::string localizedTitle, std::string localizedText, std::string iconUrl) {
  TextChatData line;
  // No player wrote this line, so it carries user id 0 and the system flag below; the name is the
  // notification's title.
  line.userID = 0;
  line.name = std::move(localizedTitle);
  line.msg = std::move(localizedText);
  line.profileImageURL = std::move(iconUrl);
  line.isQKSystemChat = true;
  onReceivedTextChat_.OnNext(line);
}

void QKNotificationService::OpenPage(const std::string& url) const {
  webViews_->OpenFullScreenWebView(url, {}, kDefaultWebViewWidth, kDefaultWebViewHeight);
}

// Clan 7 gives the web domain followed by "/qk2/clan?clanId=7". The address is fixed now, but the
// badge is cleared and the page opened only when the closure runs at the tap.
std::function<void()> QKNotificationService::ClanPage(int32_t clanId) {
  std::string url = WebDomain() + "/qk2/clan?clanId=" + std::to_string(clanId);
  return [this, url = std::move(url)] {
    clanBadgeClear_.OnNext({});
    OpenPage(url);
  };
}

// The type picks the query name: id 12 opens "?threadId=12" for a thread and "?invitationId=12"
// for a clan invitation. The address is built first, so a missing web domain throws before the id
// is published.
std::function<void()> QKNotificationService::MessagePage(int32_t id, MessageType type) {
  std::string url = WebDomain() + (type == MessageType::Thread ? "/qk2/message?threadId=" : "/qk2/message?invitationId=") +
                    std::to_string(id);
  std::function<void()> action = [this, url = std::move(url)] {
    messageBadgeClear_.OnNext({});
    OpenPage(url);
  };
  // Goes out on arrival, not at the tap, and for both types, so an observer gets the bare number
  // without knowing whether it is a thread or an invitation.
  receivedMessage_.OnNext(id);
  return action;
}

// The path is appended as it is, so it must start with a slash and bring its own query.
std::function<void()> QKNotificationService::FriendsPage(std::string_view path) {
  std::string url = WebDomain() + std::string(path);
  return [this, url = std::move(url)] {
    friendBadgeClear_.OnNext({});
    OpenPage(url);
  };
}

std::function<void()> QKNotificationService::ThreadMessage(int32_t threadId, int64_t messageId, int32_t fromUserId,
                                                           std::string fromUserName, std::string message,
                                                           std::string messageType,
                                                           std::optional<int64_t> replyToMessageId) {
  // Called first for two reasons: it throws before the record is sent if there is no web domain,
  // and it publishes the thread id, so observers get the id before the message record.
  std::function<void()> action = MessagePage(threadId, MessageType::Thread);
  SendThreadMessageData record;
  record.data.threadId = threadId;
  record.data.messageId = messageId;
  record.data.fromUserId = fromUserId;
  record.data.fromUserName = std::move(fromUserName);
  record.data.message = std::move(message);
  record.data.messageType = std::move(messageType);
  record.data.timestamp = NowUnixSeconds();
  // -1 stands for "not a reply", since the record's field is a plain number; a reply to message 40
  // carries 40.
  record.data.replyToMessageId = replyToMessageId.value_or(-1);
  threadMessage_.OnNext(record);
  return action;
}

// The clan counterpart of ThreadMessage, with the same order and the same -1 for no reply.
// ClanPage publishes nothing itself, so the chat record is the single relay here.
std::function<void()> QKNotificationService::ClanChatMessage(int32_t clanId, int64_t chatId, int32_t fromUserId,
                                                             std::string fromUserName, std::string message,
                                                             std::string messageType,
                                                             std::optional<int64_t> replyToChatId) {
  std::function<void()> action = ClanPage(clanId);
  SendClanChatMessageData record;
  record.data.clanId = clanId;
  record.data.chatId = chatId;
  record.data.fromUserId = fromUserId;
  record.data.fromUserName = std::move(fromUserName);
  record.data.message = std::move(message);
  record.data.messageType = std::move(messageType);
  record.data.timestamp = NowUnixSeconds();
  record.data.replyToChatId = replyToChatId.value_or(-1);
  clanChatMessage_.OnNext(record);
  return action;
}

// An unknown current world throws and drops the whole text, whereas a null result only leaves the
// banner without an action: the badge and the banner can still go out. That is the outcome for a
// request from the world the player is already in.
std::function<void()> QKNotificationService::BattleHelp(const std::string& worldId) {
  const std::string current = AreaInformationService::GetCurrentWorldID();
  if (current.empty()) throw std::runtime_error("no current world yet");
  if (worldId == current) return nullptr;
  // Only a world-id form ever reaches the loader; anything else gets no action at all.
  if (!NotificationEnvelope::IsWellFormedWorldId(worldId)) return nullptr;
  // The id is copied into the closure, because the reference points into the parsed envelope,
  // which is gone by the time of a tap.
  return [this, worldId] {
    battleBadgeClear_.OnNext({});
    battleHelpRequest_.OnNext(worldId);
  };
}

// Each payload kind ends in a closure for the tap or in null. Where a kind has relays they are
// published here, during the call, whether or not the envelope asks for a badge or a banner, so
// open pages can follow changes that are not shown to the player.
std::function<void()> QKNotificationService::PayloadAction(const socket::NotificationMessage& e) {
  using Case = socket::NotificationMessage::NotificationCustomDataCase;
  switch (e.notificationCustomData_case()) {
    case Case::kClanMemberJoined:
      return ClanPage(e.clanmemberjoined().clanid());
    case Case::kClanApplicationReceived:
      return ClanPage(e.clanapplicationreceived().clanid());
    case Case::kClanApplicationApproved:
      return ClanPage(e.clanapplicationapproved().clanid());
    case Case::kClanApplicationRejected:
      return ClanPage(e.clanapplicationrejected().clanid());
    case Case::kClanInvitationReceived:
      // The one clan payload that opens the message page: it passes an invitation id, not a clan
      // id, and its tap clears the message badge.
      return MessagePage(e.claninvitationreceived().invitationid(), MessageType::ClanInvitation);
    case Case::kClanInvitationDeclined:
      return ClanPage(e.claninvitationdeclined().clanid());
    case Case::kClanMemberRemoved:
      return ClanPage(e.clanmemberremoved().clanid());
    case Case::kClanMemberLeft:
      return ClanPage(e.clanmemberleft().clanid());
    case Case::kClanUpdated:
      return ClanPage(e.clanupdated().clanid());
    case Case::kClanMemberRoleChanged:
      return ClanPage(e.clanmemberrolechanged().clanid());
    case Case::kClanChatMessage: {
      const auto& p = e.clanchatmessage();
      return ClanChatMessage(p.clanid(), p.chatid(), p.fromuserid(), p.fromusername(), p.messagepreview(), "text",
                             std::nullopt);
    }
    case Case::kClanChatMention: {
      const auto& p = e.clanchatmention();
      return ClanChatMessage(p.clanid(), p.chatid(), p.fromuserid(), p.fromusername(), p.messagepreview(), "mention",
                             std::nullopt);
    }
    case Case::kClanChatReply: {
      const auto& p = e.clanchatreply();
      return ClanChatMessage(p.clanid(), p.chatid(), p.fromuserid(), p.fromusername(), p.messagepreview(), "reply",
                             p.replytochatid());
    }
    // Both kinds share one record type and stream; the last field, "add" or "remove", tells
    // observers which it was.
    case Case::kClanChatReaction:
    case Case::kClanChatUnreaction: {
      SendClanChatReactionData record;
      if (e.notificationCustomData_case() == Case::kClanChatReaction) {
        const auto& p = e.clanchatreaction();
        record = {p.clanid(), p.chatid(), p.fromuserid(), p.emoji(), "add"};
      } else {
        const auto& p = e.clanchatunreaction();
        record = {p.clanid(), p.chatid(), p.fromuserid(), p.emoji(), "remove"};
      }
      // Made before the relay, so without a web domain the reaction is not published either. The
      // clan edit and delete cases keep the same order.
      std::function<void()> action = ClanPage(record.clanId);
      clanChatReaction_.OnNext(record);
      return action;
    }
    case Case::kClanChatMessageEdited: {
      const auto& p = e.clanchatmessageedited();
      std::function<void()> action = ClanPage(p.clanid());
      clanChatEdited_.OnNext(SendClanChatEditedData{p.clanid(), p.chatid(), p.messagepreview()});
      return action;
    }
    case Case::kClanChatMessageDeleted: {
      const auto& p = e.clanchatmessagedeleted();
      std::function<void()> action = ClanPage(p.clanid());
      clanChatDeleted_.OnNext(SendClanChatDeletedData{p.clanid(), p.chatid()});
      return action;
    }
    case Case::kFriendInvitationReceived:
      return FriendsPage("/qk2/friends?tab=requests");
    case Case::kFriendInvitationApproved:
      return FriendsPage("/qk2/friends");
    case Case::kMessageReceived: {
      const auto& p = e.messagereceived();
      return ThreadMessage(p.threadid(), p.messageid(), p.fromuserid(), p.fromusername(), p.message(), "text",
                           std::nullopt);
    }
    case Case::kMessageMention: {
      const auto& p = e.messagemention();
      return ThreadMessage(p.threadid(), p.messageid(), p.fromuserid(), p.fromusername(), p.message(), "mention",
                           std::nullopt);
    }
    case Case::kMessageReply: {
      const auto& p = e.messagereply();
      // Replies relay the preview text, while plain messages and mentions of a thread relay the
      // message field.
      return ThreadMessage(p.threadid(), p.messageid(), p.fromuserid(), p.fromusername(), p.messagepreview(), "reply",
                           p.replytomessageid());
    }
    case Case::kMessageReaction:
    case Case::kMessageUnreaction: {
      SendThreadMessageReactionData record;
      if (e.notificationCustomData_case() == Case::kMessageReaction) {
        const auto& p = e.messagereaction();
        record = {p.threadid(), p.messageid(), p.fromuserid(), p.emoji(), "add"};
      } else {
        const auto& p = e.messageunreaction();
        record = {p.threadid(), p.messageid(), p.fromuserid(), p.emoji(), "remove"};
      }
      // Sent before the page action is made, so this relay stands even when MessagePage then
      // throws for want of a web domain. Observers also get the reaction before the thread id. The
      // thread edit and delete cases work the same way, in contrast to the clan ones.
      threadMessageReaction_.OnNext(record);
      return MessagePage(record.threadId, MessageType::Thread);
    }
    case Case::kMessageEdited: {
      const auto& p = e.messageedited();
      threadMessageEdited_.OnNext(SendThreadMessageEditedData{p.threadid(), p.messageid(), p.messagepreview()});
      return MessagePage(p.threadid(), MessageType::Thread);
    }
    case Case::kMessageDeleted: {
      const auto& p = e.messagedeleted();
      threadMessageDeleted_.OnNext(SendThreadMessageDeletedData{p.threadid(), p.messageid()});
      return MessagePage(p.threadid(), MessageType::Thread);
    }
    case Case::kPresentRewardReceived:
    case Case::kPresentHelperRewardReceived:
      // Needs no web domain, so a present banner works before the system info has arrived.
      return [this] { OpenPresentBoxDialog(); };
    case Case::kBattleHelpRequest:
      return BattleHelp(e.battlehelprequest().worldid());
    default:
      // An envelope with no payload, or a kind not listed here, still gets its badge and banner;
      // without an action the banner shows no action button.
      return nullptr;
  }
}

}  // namespace hv
