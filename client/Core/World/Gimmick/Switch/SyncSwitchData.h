#pragma once
// SyncSwitchData: the payload of a Switch_Gimmick room record, {"tag": text,
// "isSwitchOn": bool}, written and read by the engine's record JSON.
//
//   sender->Send(hv::WSDataType::Switch_Gimmick, hv::SyncSwitchData{"gate", true});
//   auto data = hv::WSSyncData<hv::SyncSwitchData>::ConvertTo(record);   // FormatException on bad text

#include "engine/Data/RecordJson.h"

#include <string>

namespace hv {

struct SyncSwitchData {
  std::string tag;
  bool isSwitchOn = false;
};
HV_RECORD(SyncSwitchData, tag, isSwitchOn)

}  // namespace hv
