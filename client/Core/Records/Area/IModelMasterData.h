#pragma once
// IModelMasterData: a world model to download and cache: its address, its version
// (the world's model update time) and whether the file is gzip-compressed.

#include "Core/Records/Cache/ICacheable.h"

#include <cstdint>
#include <string>

namespace hv {

class IModelMasterData : public ICacheable {
 public:
  virtual int64_t UpdateTime() const = 0;
  virtual std::string Uri() const = 0;
  virtual bool IsGzip() const = 0;
};

}  // namespace hv
