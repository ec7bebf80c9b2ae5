/*
 * Builds the JSON texts for chat, thread and received-message events. Each ToJson puts its fields
 * into an object under fixed key names and hands it to Write, which wraps it with the type name
 * and serializes it. The ordered JSON type keeps keys as inserted, so type comes before data and
 * the fields follow the order written here. Renaming a key or type string changes what the pages
 * receive.
 */
#include "Core/Services/Notification/NotificationPageRecords.h"

#include <nlohmann/json.hpp>

namespace hv {

namespace {

using Json = nlohmann::ordered_json;

// Takes data by value so that callers can move a finished object in. The indent of -1 puts the
// whole record on one line, and the replace handler writes U+FFFD where the default one would
// throw.
std::string Write(const char* type, Json data) {
  Json record;
  record["type"] = type;
  record["data"] = std::move(data);
  // Ill-formed UTF-8 from a peer is replaced, never a reason to lose the record.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Pages read the key unconditionally: an empty list is written rather than none.
void PutMentions(Json& data, const std::vector<int32_t>& ids) { data["mentionUserIds"] = ids; }

}  // namespace

// An inner pair that starts with a text makes the library build an object, {"threadId":42} for id
// 42, and not an array.
std::string SendReceivedMessageData::ToJson() const { return Write("received-message", Json{{"threadId", threadId}}); }

std::string SendClanChatMessageData::ToJson() const {
  Json d{{"clanId", data.clanId},
         {"chatId", data.chatId},
         {"fromUserId", data.fromUserId},
         {"fromUserName", data.fromUserName},
         {"fromUserIcon", data.fromUserIcon},
         {"message", data.message},
         {"messageType", data.messageType},
         {"timestamp", data.timestamp},
         {"replyToChatId", data.replyToChatId}};
  // Added once the object is built, so mentionUserIds is its last key.
  PutMentions(d, data.mentionUserIds);
  return Write("clan-chat-message", std::move(d));
}

std::string SendClanChatReactionData::ToJson() const {
  return Write("clan-chat-reaction", Json{{"clanId", clanId},
                                          {"chatId", chatId},
                                          {"fromUserId", fromUserId},
                                          {"emoji", emoji},
                                          {"action", action}});
}

std::string SendClanChatEditedData::ToJson() const {
  return Write("clan-chat-edited", Json{{"clanId", clanId}, {"chatId", chatId}, {"newMessage", newMessage}});
}

std::string SendClanChatDeletedData::ToJson() const {
  return Write("clan-chat-deleted", Json{{"clanId", clanId}, {"chatId", chatId}});
}

// Same shape as the clan record, with threadId, messageId and replyToMessageId in place of clanId,
// chatId and replyToChatId. A message that is no reply still carries the reply key, at its default
// of -1.
std::string SendThreadMessageData::ToJson() const {
  Json d{{"threadId", data.threadId},
         {"messageId", data.messageId},
         {"fromUserId", data.fromUserId},
         {"fromUserName", data.fromUserName},
         {"fromUserIcon", data.fromUserIcon},
         {"message", data.message},
         {"messageType", data.messageType},
         {"timestamp", data.timestamp},
         {"replyToMessageId", data.replyToMessageId}};
  PutMentions(d, data.mentionUserIds);
  return Write("thread-message", std::move(d));
}

std::string SendThreadMessageReactionData::ToJson() const {
  return Write("thread-message-reaction", Json{{"threadId", threadId},
                                               {"messageId", messageId},
                                               {"fromUserId", fromUserId},
                                               {"emoji", emoji},
                                               {"action", action}});
}

std::string SendThreadMessageEditedData::ToJson() const {
  return Write("thread-message-edited",
               Json{{"threadId", threadId}, {"messageId", messageId}, {"newMessage", newMessage}});
}

std::string SendThreadMessageDeletedData::ToJson() const {
  return Write("thread-message-deleted", Json{{"threadId", threadId}, {"messageId", messageId}});
}

}  // namespace hv
