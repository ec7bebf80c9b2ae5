#pragma once
// VoicePresenceFrames: the development server's voice-presence frames as DevVoiceSdk
// reads and writes them (the server's side: devserver/rooms/VoicePresence.h). Reading is a
// pure function of outside text: anything that is not one of the known frames, with
// members of the right types, is none.
//
//   if (auto event = hv::VoicePresenceFrames::Read(text)) Apply(*event);
//   socket.Send(hv::VoicePresenceFrames::Join("room1"));
//
// Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct VoicePresenceParticipant {
  std::string id;
  bool muted = true;
  bool speech = false;
  double energy = 0;  // 0 to 1
};

struct VoicePresenceEvent {
  enum class Kind { LoginAnswer, Joined, Added, Removed, Updated, Left };
  Kind kind = Kind::LoginAnswer;
  bool success = false;  // LoginAnswer
  std::string channel;   // all but LoginAnswer
  std::vector<VoicePresenceParticipant> participants;  // Joined: everybody, self first; Added, Updated: one
  std::string participantId;                           // Removed
};

class VoicePresenceFrames {
 public:
  static constexpr int kMaxDepth = 8;

  static std::optional<VoicePresenceEvent> Read(std::string_view text);

  static std::string Login(const std::string& participant);
  static std::string Logout();
  static std::string Join(const std::string& channel);
  static std::string Leave();
  static std::string State(bool muted, bool speech, double energy);
};

}  // namespace hv
