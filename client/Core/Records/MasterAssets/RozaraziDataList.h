#pragma once
// RozaraziDataList: the configured AI characters (name, id, first prompt, avatar
// template, voice and whom they talk to).

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class VoiceData {
 public:
  const std::string& SpeakerName() const { return speakerName; }
  const std::string& Gender() const { return gender; }
  HV_RECORD_FIELDS(speakerName, gender)

 private:
  std::string speakerName;
  std::string gender;
};

class RozaraziData {
 public:
  const std::string& RozaraziName() const { return rozaraziName; }
  uint32_t RozaraziUid() const { return rozaraziUid; }
  const std::string& InitialPrompt() const { return initialPrompt; }
  // Address of the avatar's object template.
  const std::string& AvatarPrefab() const { return avatarPrefab; }
  const hv::VoiceData& VoiceData() const { return voiceData; }
  bool TalkToRozarazi() const { return talkToRozarazi; }
  bool TalkToUser() const { return talkToUser; }
  HV_RECORD_FIELDS(rozaraziName, rozaraziUid, initialPrompt, avatarPrefab, voiceData, talkToRozarazi, talkToUser)

 private:
  std::string rozaraziName;
  uint32_t rozaraziUid = 0;
  std::string initialPrompt;
  std::string avatarPrefab;
  hv::VoiceData voiceData;
  bool talkToRozarazi = true;
  bool talkToUser = true;
};

class RozaraziDataList {
 public:
  const std::vector<RozaraziData>& RozaraziDataArray() const { return rozaraziDataArray; }
  // The first character of that exact name; false (and data null) when there is none.
  bool TryGetRozaraziData(std::string_view name, const RozaraziData*& data) const {
    data = nullptr;
    for (const RozaraziData& entry : rozaraziDataArray) {
      if (entry.RozaraziName() == name) {
        data = &entry;
        return true;
      }
    }
    return false;
  }
  HV_RECORD_FIELDS(rozaraziDataArray)

 private:
  std::vector<RozaraziData> rozaraziDataArray;
};

}  // namespace hv
