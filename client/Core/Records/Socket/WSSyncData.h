#pragma once
// The game records of the room channel and their batches, as peers read them.
//
//   hv::WSSyncData<hv::TextChatData> record{hv::WSDataType::TextChat, uid, nowMs, line};
//   std::string text = engine::RecordJson::ToJson(record);
//       // {"ua":6,"uid":42,"time":1700000000000,"data":{"userID":7,...}}
//   auto line = hv::WSSyncData<hv::TextChatData>::ConvertTo(text);     // throws on bad text
//
//   hv::WSSyncDataList batch;
//   batch.data.push_back(text);
//   engine::RecordJson::ToJson(batch);          // {"data":["{\"ua\":6,...}"]}
//
// A record's payload is an object (a record class), a JSON string (Move and VoiceState
// texts) or a JSON number (the player size). No payload may be a list of texts: a text
// whose "data" is a non-empty list of texts is read as a batch. Plain values.

#include "Core/Records/Socket/WSDataType.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

template <class T>
struct WSSyncData {
  WSDataType ua = WSDataType::None;
  uint32_t uid = 0;
  int64_t time = 0;  // server-clock Unix milliseconds when the text was built
  T data{};

  HV_RECORD_FIELDS(ua, uid, time, data)

  // The payload of a record text; throws (std::exception) on a text that is not one.
  static T ConvertTo(std::string_view serializedData) {
    return engine::RecordJson::FromJson<WSSyncData<T>>(serializedData).data;
  }
};

// Record texts in the order they were queued, sent as one frame.
struct WSSyncDataList {
  std::vector<std::string> data;
};
HV_RECORD(WSSyncDataList, data)

// A received record as subscribers get it: the envelope's header and the whole text,
// from which each subscriber reads its payload with WSSyncData<T>::ConvertTo. `uid` is
// the sender as the server stamped it; `fromOperator` is the server's operator mark.
struct WSSyncDataWithRawData {
  WSDataType ua = WSDataType::None;
  uint32_t uid = 0;
  int64_t time = 0;
  std::string rawData;
  int64_t senderUserId = 0;  // the stamped sender's account; 0 when the server gave none
  bool fromOperator = false;
  // For a record of an AI-driven character: the stamped uid of the client simulating
  // it (`uid` is the character's); 0 for a user's own record and for local records.
  uint32_t aiOwnerUid = 0;

  const std::string& GetRawData() const { return rawData; }
  void SetRawData(std::string text) { rawData = std::move(text); }
};

}  // namespace hv
