#pragma once
// MetaDataFactory: makes one cache entry of the right kind from a parsed list-file object.

#include "Core/Records/Cache/MetaData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace hv {

class MetaDataFactory {
 public:
  // The kind is chosen by "Type"; an unknown or non-text kind gives a plain entry that
  // keeps its "Type" text. Every key must be present (nlohmann::json errors otherwise),
  // "Version" and "Timestamp" as whole numbers (FormatException otherwise).
  static std::shared_ptr<MetaData> LoadJson(const nlohmann::json& item);
};

}  // namespace hv
