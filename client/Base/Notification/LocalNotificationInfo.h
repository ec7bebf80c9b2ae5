#pragma once
// LocalNotificationInfo: one configured local notification, due `DaysAfter` days
// after today at `Hour`:`Minute` local time, with a localised message.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

struct LocalNotificationInfo {
  std::string LocalizeKey;
  int32_t DaysAfter = 0;
  int32_t Hour = 0;
  int32_t Minute = 0;
};
HV_RECORD(LocalNotificationInfo, LocalizeKey, DaysAfter, Hour, Minute)

}  // namespace hv
