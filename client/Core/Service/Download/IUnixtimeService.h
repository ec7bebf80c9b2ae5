#pragma once
// IUnixtimeService: the server's clock as the room channel measures it. BindCoreServices
// binds it to the stand-in (local time, no offset) until the server-clock service exists.

#include "Base/ServiceLocator.h"

#include <cstdint>

namespace hv {

class IUnixtimeService : public virtual IServiceBase {
 public:
  // The server's current Unix time in seconds.
  virtual int64_t UnixtimeSecOnServer() const = 0;
};

class StandInUnixtimeService : public IUnixtimeService {
 public:
  int64_t UnixtimeSecOnServer() const override;
};

}  // namespace hv
