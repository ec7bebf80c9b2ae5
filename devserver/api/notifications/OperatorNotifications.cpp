/*
 * Turns an operator's JSON request into a complete notification envelope, or into an error text.
 * FromRequest settles the recipient, the kind and the channel in turn, stopping at the first that
 * does not fit, then builds the envelope and parses it against the protobuf schema as a last
 * check. A fixed table of kinds drives this: it decides which kinds are accepted and which
 * category goes into the text keys. Nothing is sent from here; the caller gets the recipient,
 * channel and envelope.
 */
#include "devserver/api/notifications/OperatorNotifications.h"

#include "devserver/api/ApiTime.h"

#include "engine/Data/Proto/ProtoJson.h"

#include "qk-common-notification.pb.h"

#include <chrono>
#include <utility>

namespace hv::devserver {

namespace {

struct Kind {
  // Also the envelope member that carries the payload, so it must match the schema's JSON name
  // exactly.
  std::string_view name;
  std::string_view category;  // without the "NOTIFICATION_CATEGORY_" prefix
};

constexpr Kind kKinds[] = {
    {"clanMemberJoined", "CLAN"},
    {"clanApplicationReceived", "CLAN"},
    {"clanApplicationApproved", "CLAN"},
    {"clanApplicationRejected", "CLAN"},
    {"clanInvitationReceived", "CLAN"},
    {"clanInvitationDeclined", "CLAN"},
    {"clanMemberRemoved", "CLAN"},
    {"clanMemberLeft", "CLAN"},
    {"clanUpdated", "CLAN"},
    {"clanMemberRoleChanged", "CLAN"},
    {"clanChatMessage", "CLAN"},
    {"clanChatMention", "CLAN"},
    {"clanChatReaction", "CLAN"},
    {"clanChatReply", "CLAN"},
    {"clanChatMessageEdited", "CLAN"},
    {"clanChatMessageDeleted", "CLAN"},
    {"clanChatUnreaction", "CLAN"},
    {"friendInvitationReceived", "FRIEND"},
    {"friendInvitationApproved", "FRIEND"},
    {"friendInvitationRejected", "FRIEND"},
    {"messageReceived", "MESSAGE"},
    {"messageMention", "MESSAGE"},
    {"messageReaction", "MESSAGE"},
    {"messageReply", "MESSAGE"},
    {"messageEdited", "MESSAGE"},
    {"messageDeleted", "MESSAGE"},
    {"messageUnreaction", "MESSAGE"},
    {"systemMaintenance", "SYSTEM"},
    {"systemEvent", "SYSTEM"},
    {"worldVisited", "WORLD"},
    {"worldBattleJoin", "WORLD"},
    {"facilityRecovered", "WORLD"},
    {"presentRewardReceived", "PRESENT"},
    {"presentHelperRewardReceived", "PRESENT"},
    {"battleHelpRequest", "BATTLE"},
    {"presentSubscriptionRewardReceived", "SUBSCRIPTION"},
    {"campaignTwitterApplicationApproved", "CAMPAIGN"},
    {"campaignTwitterApplicationRejected", "CAMPAIGN"},
    {"campaignTwitterApplicationCancelled", "CAMPAIGN"},
    {"direct", "DIRECT"},
    {"broadcast", "BROADCAST"},
};

// Any value that is not a JSON boolean counts as absent: "banner": "false" as text still gives the
// default, true.
bool Flag(const Json& body, const char* key, bool otherwise) {
  auto it = body.find(key);
  return it != body.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

}  // namespace

// Names come in table order. The views point at string literals, so they stay valid for the whole
// run.
const std::vector<std::string_view>& OperatorNotifications::Kinds() {
  static const std::vector<std::string_view> kinds = [] {
    std::vector<std::string_view> names;
    for (const Kind& k : kKinds) names.push_back(k.name);
    return names;
  }();
  return kinds;
}

std::optional<std::string_view> OperatorNotifications::CategoryOf(std::string_view kind) {
  for (const Kind& k : kKinds) {
    if (k.name == kind) return k.category;
  }
  return std::nullopt;
}

std::optional<OperatorNotification> OperatorNotifications::FromRequest(const Json& body, std::string& error) {
  if (!body.is_object()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  OperatorNotification out;
  auto user = body.find("userId");
  auto uid = body.find("uid");
  // A present "userId" decides alone: if it is out of range, such as 0 or 2147483648, the request
  // fails even when a good "uid" is there. The range check comes before the narrowing cast, which
  // would otherwise change the number.
  if (user != body.end() && user->is_number_integer() && user->get<std::int64_t>() > 0 &&
      user->get<std::int64_t>() <= INT32_MAX) {
    out.userId = static_cast<std::int32_t>(user->get<std::int64_t>());
  } else if (user == body.end() && uid != body.end() && uid->is_number_unsigned() &&
             uid->get<std::uint64_t>() <= 0xFFFFFFFFu) {
    // userId stays 0 here, which tells the caller to find the account by uid. Negative numbers are
    // not unsigned and fail; 0 up to 4294967295 pass.
    out.uid = static_cast<std::uint32_t>(uid->get<std::uint64_t>());
  } else {
    error = "\"userId\" must name an account (or \"uid\" a presence of the room channel)";
    return std::nullopt;
  }
  auto kind = body.find("kind");
  // A missing kind, one that is not text and an unknown one all end as nullopt and share one
  // error.
  const std::optional<std::string_view> category =
      kind != body.end() && kind->is_string() ? CategoryOf(kind->get_ref<const std::string&>()) : std::nullopt;
  if (!category) {
    error = "\"kind\" must be one of the envelope's payload members";
    return std::nullopt;
  }
  const std::string name = kind->get<std::string>();
  auto via = body.find("via");
  // An absent "via" is allowed and means the room channel; a present one must be one of the two
  // words.
  if (via != body.end() && (!via->is_string() || (*via != "room" && *via != "push"))) {
    error = "\"via\" is \"room\" or \"push\"";
    return std::nullopt;
  }
  out.viaPush = via != body.end() && *via == "push";
  // Absent objects become empty ones, so a kind can be sent without a payload. A present null is
  // not an object and is refused below.
  const Json payload = body.contains("payload") ? body["payload"] : Json::object();
  const Json customData = body.contains("customData") ? body["customData"] : Json::object();
  if (!payload.is_object() || !customData.is_object()) {
    error = "\"payload\" and \"customData\" must be objects";
    return std::nullopt;
  }
  const std::string cat(*category);
  Json envelope = Json::object();
  envelope["action"] = "notification";
  envelope["notificationType"] = name;
  // For "messageReceived" the category is MESSAGE, giving "NOTIFICATION_CATEGORY_MESSAGE" here and
  // "NOTIFICATION_TITLE_MESSAGE" and "NOTIFICATION_MESSAGE_MESSAGE" as text keys.
  envelope["notificationCategory"] = "NOTIFICATION_CATEGORY_" + cat;
  envelope["timestamp"] = NowRfc3339Utc();
  envelope["isNotificationDisplay"] = Flag(body, "banner", true);
  envelope["isChatDisplay"] = Flag(body, "chat", false);
  envelope["isBadgeDisplay"] = Flag(body, "badge", true);
  Json keys{{"notificationTitle", "NOTIFICATION_TITLE_" + cat}, {"notificationMessage", "NOTIFICATION_MESSAGE_" + cat}};
  // With the flag off the key is left out altogether, not set to an empty text.
  if (Flag(body, "actionButton", true)) {
    keys["inGameActionButton"] = name == "battleHelpRequest" ? "NOTIFICATION_ACTION_HELP" : "NOTIFICATION_ACTION_OPEN";
  }
  envelope["localizeKey"] = std::move(keys);
  // The kind's name is the key, so "messageReceived" puts the payload under
  // envelope["messageReceived"].
  envelope[name] = payload;
  envelope["customData"] = customData;
  // What the schema refuses never goes out.
  try {
    // The parsed message is thrown away; only whether parsing throws matters. The whole envelope
    // is parsed, so customData that does not fit ends in the same error as a bad payload.
    socket::NotificationMessage check;
    engine::ProtoJson::Parse(envelope.dump(), check);
  } catch (const std::exception&) {
    error = "the payload does not fit the kind's message";
    return std::nullopt;
  }
  out.envelope = std::move(envelope);
  return out;
}

}  // namespace hv::devserver
