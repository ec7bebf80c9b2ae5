#pragma once
// IHVExceptionHander: what the app's global exception handler offers to the exception
// family; HVException calls Configure on every new exception.

#include "Base/ServiceLocator.h"

#include "engine/Core/Exception.h"

namespace hv {

class IHVExceptionFormatter;

// The name keeps its historical spelling: handlers elsewhere implement it under it.
class IHVExceptionHander : public IDisposable {
 public:
  virtual bool SimplifyStackTrace() const = 0;
  virtual IHVExceptionFormatter* HVExceptionFormatter() const = 0;
  // Stamps a new exception with the handler's data entries.
  virtual void Configure(engine::Exception& exception) = 0;
};

}  // namespace hv
