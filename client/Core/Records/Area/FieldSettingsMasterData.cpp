/*
 * Decides for both kinds of world model whether the file is gzip-compressed, and builds the cache
 * entry from the model's address, its version and the current UTC time. Sub-models are judged by
 * their address, the base model by its separate file name.
 */
#include "Core/Records/Area/FieldSettingsMasterData.h"

#include "Core/Records/Cache/ModelMetaData.h"

#include "engine/Text/DateTime.h"

#include <string_view>

namespace hv {

namespace {

// The extension of the last path segment is exactly ".gz".
bool HasGzipExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Searching only the last segment ignores dots in folder names: "a.gz/model" leaves "model",
  // which has no dot, so the result is false.
  const size_t dot = segment.rfind('.');
  return dot != std::string_view::npos && segment.substr(dot) == ".gz";
}

std::shared_ptr<MetaData> MakeModelEntry(const IModelMasterData& model) {
  const auto now = static_cast<int32_t>(engine::DateTime::UtcNow().UnixSeconds());
  return std::make_shared<ModelMetaData>(model.Uri(), model.UpdateTime(), now);
}

}  // namespace

bool SubModelsMasterData::IsGzip() const { return HasGzipExtension(uri_); }
std::shared_ptr<MetaData> SubModelsMasterData::CreateMetaData() const { return MakeModelEntry(*this); }

bool ModelMasterData::IsGzip() const { return HasGzipExtension(fileName); }
std::shared_ptr<MetaData> ModelMasterData::CreateMetaData() const { return MakeModelEntry(*this); }

}  // namespace hv
