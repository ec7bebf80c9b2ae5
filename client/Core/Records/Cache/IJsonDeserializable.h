#pragma once
// IJsonDeserializable: a record that fills itself from JSON text (the cache's entry list).

#include <string_view>

namespace hv {

class IJsonDeserializable {
 public:
  virtual ~IJsonDeserializable() = default;
  // Throws when the text is not the record's JSON form.
  virtual void FromJsonOverride(std::string_view json) = 0;
};

}  // namespace hv
