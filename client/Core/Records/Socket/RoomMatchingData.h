#pragma once
// Plain JSON payloads of the room channel, read and written as flat objects whose
// member names are the field names (not the protobuf mapping):
//   SendData            a received "chat" frame: {"room":…, "data":…}
//   GroupMatchingData   the lobby's group frames: membership by group id
//   RoomMatchingData    the lobby's room frames: the joined room with its slots
// They are engine::RecordJson records: reading skips unknown members, leaves missing
// ones at their defaults and throws for text that is not a JSON object or holds a
// member of the wrong kind. Any thread.
//
//   auto reply = engine::RecordJson::FromJson<hv::RoomMatchingData::Data>(text);

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct SendData {
  std::string room;
  std::string data;

};

struct GroupMatchingData {
  struct Data {
    std::vector<std::string> members;
    std::string type;  // kebab-case matching kind ("group-matching-join", …)
    std::string group_id;
    std::string json;  // the game's own payload
    // The group's host as the server says (decimal uid); empty in requests and when the
    // group is empty.
    std::string host;
    // The server's stamp of the sender (the frame's "hn"), set by the receiver; 0 when
    // not stamped. Not part of the payload.
    uint32_t sender_uid = 0;

    Data() = default;
    Data(std::string type, std::string groupId, std::string json)
        : type(std::move(type)), group_id(std::move(groupId)), json(std::move(json)) {}
    bool operator==(const Data&) const = default;
  };
};

struct RoomMatchingData {
  struct UserData {
    int32_t slot_number = 0;
    std::string player_id;  // the player's uid as decimal text
    bool is_occupied = false;
    bool operator==(const UserData&) const = default;
  };
  struct Data {
    std::string type;
    bool success = false;
    std::string room_id;
    int32_t slot_number = 0;  // the receiver's own slot
    int32_t total_players = 0;
    int32_t available_slots = 0;
    std::string json;
    std::vector<UserData> players;
    // The server's stamp of the sender, as in GroupMatchingData::Data; not part of the payload.
    uint32_t sender_uid = 0;

    int32_t max_slots() const { return total_players + available_slots; }
    bool operator==(const Data&) const = default;
  };
};

HV_RECORD(SendData, room, data)
HV_RECORD(GroupMatchingData::Data, members, type, group_id, json, host)
HV_RECORD(RoomMatchingData::UserData, slot_number, player_id, is_occupied)
HV_RECORD(RoomMatchingData::Data, type, success, room_id, slot_number, total_players, available_slots, json, players)

}  // namespace hv
