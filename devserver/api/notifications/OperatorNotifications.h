#pragma once
// OperatorNotifications: the notification envelopes the operator endpoint
// (POST /operator/notify) sends, one of the 41 payload kinds of the envelope's oneof
// to one account, over the room channel or as a push message:
//
//   {"userId": 7, "kind": "messageReceived",            // or "uid": a presence uid
//    "payload": {"threadId": 3, "message": "hi"},     // the payload object, default {}
//    "customData": {"userName": "Mia", "text": "hi"}, // the texts' parameters, default {}
//    "banner": true, "badge": true, "chat": false,    // the envelope's display flags
//    "actionButton": true,                            // give the banner an action caption
//    "via": "room" | "push"}                          // default "room"
//
// The texts are the language table's keys "NOTIFICATION_TITLE_<CATEGORY>" and
// "NOTIFICATION_MESSAGE_<CATEGORY>" (category of the kind), the caption
// "NOTIFICATION_ACTION_HELP" for a battle help and "NOTIFICATION_ACTION_OPEN" otherwise.
// The envelope is checked against the schema before it goes out. Stateless.

#include "devserver/api/ApiDispatcher.h"

#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

struct OperatorNotification {
  std::int32_t userId = 0;           // 0: the account of `uid`
  std::optional<std::uint32_t> uid;  // a presence uid of the room channel
  bool viaPush = false;
  Json envelope;  // the whole envelope, "action" "notification" first
};

class OperatorNotifications {
 public:
  // The 41 member names of the envelope's oneof.
  static const std::vector<std::string_view>& Kinds();
  // The category value name a kind's envelope carries; nullopt for an unknown kind.
  static std::optional<std::string_view> CategoryOf(std::string_view kind);

  // The notification of an operator's request body; nullopt with `error` set when the
  // body is not one (unknown kind, a payload the schema refuses, no user).
  static std::optional<OperatorNotification> FromRequest(const Json& body, std::string& error);
};

}  // namespace hv::devserver
