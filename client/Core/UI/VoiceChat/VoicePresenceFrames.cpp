/*
 * Turns voice presence messages between JSON text and typed values. Read takes untrusted text,
 * parses it within a depth bound, picks a branch by its "action" and returns an event only if the
 * fields that branch needs are present with the right type; otherwise it returns nullopt. The
 * other functions build outgoing frames and share one serializer. No state is kept between calls.
 */
#include "Core/UI/VoiceChat/VoicePresenceFrames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

using Json = nlohmann::json;

// Checks the type before get, which would throw on a non-string; absent and mistyped look the same
// to the caller.
std::optional<std::string> Text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<VoicePresenceParticipant> ReadParticipant(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto id = Text(value, "id");
  auto muted = value.find("muted");
  auto speech = value.find("speech");
  auto energy = value.find("energy");
  if (!id || id->empty() || muted == value.end() || !muted->is_boolean() || speech == value.end() ||
      !speech->is_boolean() || energy == value.end() || !energy->is_number()) {
    return std::nullopt;
  }
  VoicePresenceParticipant p;
  p.id = *id;
  p.muted = muted->get<bool>();
  p.speech = speech->get<bool>();
  const double e = energy->get<double>();
  // An energy of 2 becomes 1.0 and -0.5 becomes 0.0. NaN would pass through clamp, hence the
  // finite check.
  p.energy = std::isfinite(e) ? std::clamp(e, 0.0, 1.0) : 0.0;
  return p;
}

// dump throws on strings that are not valid UTF-8, so participant and channel names must be UTF-8.
std::string Write(const Json& frame) { return frame.dump(); }

}  // namespace

std::optional<VoicePresenceEvent> VoicePresenceFrames::Read(std::string_view text) {
  bool tooDeep = false;
  const Json::parser_callback_t bound = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  // The final false makes malformed text yield a discarded value, not an exception. Rejected
  // nesting is merely dropped and may still leave an object, so tooDeep is tested as well.
  Json frame = Json::parse(text.begin(), text.end(), bound, false);
  if (tooDeep || !frame.is_object()) return std::nullopt;
  auto action = Text(frame, "action");
  if (!action) return std::nullopt;

  VoicePresenceEvent event;
  // Handled before the channel check because a login answer needs no channel.
  if (*action == "voice-login") {
    auto success = frame.find("success");
    if (success == frame.end() || !success->is_boolean()) return std::nullopt;
    event.kind = VoicePresenceEvent::Kind::LoginAnswer;
    event.success = success->get<bool>();
    return event;
  }
  auto channel = Text(frame, "channel");
  if (!channel || channel->empty()) return std::nullopt;
  event.channel = *channel;
  if (*action == "voice-joined") {
    auto list = frame.find("participants");
    if (list == frame.end() || !list->is_array() || list->empty()) return std::nullopt;
    event.kind = VoicePresenceEvent::Kind::Joined;
    for (const auto& value : *list) {
      auto p = ReadParticipant(value);
      // One bad entry refuses the whole list, so a partial membership is never reported.
      if (!p) return std::nullopt;
      event.participants.push_back(std::move(*p));
    }
    return event;
  }
  if (*action == "voice-added" || *action == "voice-updated") {
    auto it = frame.find("participant");
    if (it == frame.end()) return std::nullopt;
    auto p = ReadParticipant(*it);
    if (!p) return std::nullopt;
    event.kind = *action == "voice-added" ? VoicePresenceEvent::Kind::Added : VoicePresenceEvent::Kind::Updated;
    event.participants.push_back(std::move(*p));
    return event;
  }
  if (*action == "voice-removed") {
    // Here "participant" is the bare id string, whereas added and updated frames hold an object
    // under that key.
    auto id = Text(frame, "participant");
    if (!id || id->empty()) return std::nullopt;
    event.kind = VoicePresenceEvent::Kind::Removed;
    event.participantId = *id;
    return event;
  }
  if (*action == "voice-left") {
    event.kind = VoicePresenceEvent::Kind::Left;
    return event;
  }
  return std::nullopt;
}

std::string VoicePresenceFrames::Login(const std::string& participant) {
  return Write({{"action", "voice-login"}, {"participant", participant}});
}
std::string VoicePresenceFrames::Logout() { return Write({{"action", "voice-logout"}}); }
std::string VoicePresenceFrames::Join(const std::string& channel) {
  return Write({{"action", "voice-join"}, {"channel", channel}});
}
std::string VoicePresenceFrames::Leave() { return Write({{"action", "voice-leave"}}); }
// Energy is written as given, without clamping; dump turns a non-finite number into null, which
// ReadParticipant would refuse.
std::string VoicePresenceFrames::State(bool muted, bool speech, double energy) {
  return Write({{"action", "voice-state"}, {"muted", muted}, {"speech", speech}, {"energy", energy}});
}

}  // namespace hv
