#pragma once
// IUnixtimeService: the server's clock as the room channel measures it. The stand-in
// (local time, no offset) serves until the server-clock service registers under this type.

#include "Base/ServiceLocator.h"

#include <cstdint>

namespace hv {

class IUnixtimeService : public virtual IServiceBase {
 public:
  // The server's current Unix time in seconds.
  virtual int64_t UnixtimeSecOnServer() const = 0;
  // The registered service; registers the stand-in when none is.
  static IUnixtimeService& Current();
};

class StandInUnixtimeService : public IUnixtimeService {
 public:
  int64_t UnixtimeSecOnServer() const override;
};

}  // namespace hv
