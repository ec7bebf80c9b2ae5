#pragma once
// ILocalNotification: a feature's own notification, asked at every pause whether it
// is active and for its message and time.

#include "engine/Text/DateTime.h"

#include <string>

namespace hv {

class ILocalNotification {
 public:
  virtual ~ILocalNotification() = default;
  virtual std::string Name() const = 0;
  virtual bool IsActive() = 0;
  virtual std::string GetMessage() = 0;
  virtual engine::DateTime GetDateTime() = 0;
};

}  // namespace hv
