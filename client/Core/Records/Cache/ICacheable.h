#pragma once
// ICacheable: a downloadable record that makes its own file-cache entry.

#include "Core/Records/Cache/MetaData.h"

#include <memory>

namespace hv {

class ICacheable {
 public:
  virtual ~ICacheable() = default;
  // A new entry for the record's current state.
  virtual std::shared_ptr<MetaData> CreateMetaData() const = 0;
};

}  // namespace hv
