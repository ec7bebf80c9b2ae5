#pragma once
// NotificationEnvelope: reads one notification text (socket.NotificationMessage in the
// protobuf JSON mapping) as the room channel and push messages deliver it: members the
// envelope does not define are skipped at every level, enums are taken by name or
// number, and objects nest at most RecursionLimit deep (customData included), so a
// hostile depth fails fast instead of recursing.
//
//   auto envelope = hv::NotificationEnvelope::Parse(text);   // nullopt: not an envelope
//   engine::FormatParameters p = hv::NotificationEnvelope::Parameters(envelope->customdata());
//
// Stateless; any thread.

#include "engine/Text/Formatter.h"

#include "qk-common-notification.pb.h"

#include <optional>
#include <string_view>

namespace hv {

// Where a notification text came from.
enum class NotificationSource { WebSocket = 0, PushNotification = 1 };

class NotificationEnvelope {
 public:
  static constexpr int RecursionLimit = 10;

  // The envelope, or nullopt for a text that is not JSON, gives a field a value of the
  // wrong kind, sets two payloads or nests too deep.
  static std::optional<socket::NotificationMessage> Parse(std::string_view text);

  // The named parameters of the localised texts: each top-level member of customData
  // under its key. Whole numbers are written without a decimal point, other numbers in
  // their shortest form, booleans as "true"/"false", objects and lists as JSON, null as
  // nothing.
  static engine::FormatParameters Parameters(const google::protobuf::Struct& customData);

  // The world-id form a battle-help request must have before anything loads it.
  static bool IsWellFormedWorldId(std::string_view worldId);
};

}  // namespace hv
