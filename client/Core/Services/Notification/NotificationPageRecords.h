#pragma once
// NotificationPageRecords: the records the notification service relays to the open web
// pages (clan chat, direct-message threads, "received-message"). Each is sent to a page
// as ToJson(): {"type": ..., "data": {...}}, written by the JSON library, so peer texts
// (names, messages, emoji) can never break out of their strings.
//
//   hv::SendReceivedMessageData record{42};
//   page->Send(record.ToJson());   // {"type":"received-message","data":{"threadId":42}}
//
// Plain values; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct SendReceivedMessageData {
  int32_t threadId = 0;
  std::string ToJson() const;
};

struct WebViewClanChatMessageData {
  int32_t clanId = 0;
  int64_t chatId = 0;
  int32_t fromUserId = 0;
  std::string fromUserName;
  std::string fromUserIcon;
  std::string message;
  std::string messageType;  // "text", "mention" or "reply"
  int64_t timestamp = 0;    // Unix seconds
  int64_t replyToChatId = -1;
  std::vector<int32_t> mentionUserIds;  // the relay carries none: always []
};

struct SendClanChatMessageData {
  WebViewClanChatMessageData data;
  std::string ToJson() const;
};

struct SendClanChatReactionData {
  int32_t clanId = 0;
  int64_t chatId = 0;
  int32_t fromUserId = 0;
  std::string emoji;
  std::string action;  // "add" or "remove"
  std::string ToJson() const;
};

struct SendClanChatEditedData {
  int32_t clanId = 0;
  int64_t chatId = 0;
  std::string newMessage;
  std::string ToJson() const;
};

struct SendClanChatDeletedData {
  int32_t clanId = 0;
  int64_t chatId = 0;
  std::string ToJson() const;
};

struct WebViewThreadMessageData {
  int32_t threadId = 0;
  int64_t messageId = 0;
  int32_t fromUserId = 0;
  std::string fromUserName;
  std::string fromUserIcon;
  std::string message;
  std::string messageType;  // "text", "mention" or "reply"
  int64_t timestamp = 0;    // Unix seconds
  int64_t replyToMessageId = -1;
  std::vector<int32_t> mentionUserIds;  // the relay carries none: always []
};

struct SendThreadMessageData {
  WebViewThreadMessageData data;
  std::string ToJson() const;
};

struct SendThreadMessageReactionData {
  int32_t threadId = 0;
  int64_t messageId = 0;
  int32_t fromUserId = 0;
  std::string emoji;
  std::string action;  // "add" or "remove"
  std::string ToJson() const;
};

struct SendThreadMessageEditedData {
  int32_t threadId = 0;
  int64_t messageId = 0;
  std::string newMessage;
  std::string ToJson() const;
};

struct SendThreadMessageDeletedData {
  int32_t threadId = 0;
  int64_t messageId = 0;
  std::string ToJson() const;
};

}  // namespace hv
