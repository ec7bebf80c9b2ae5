#pragma once
// FieldSettingsMasterData: the parsed "field.json" of a world: the base model, the
// sub-models placed in the field, the background and the field's videos, with the
// update time that versions every model's cache entry.

#include "Core/Records/Area/IModelMasterData.h"

#include "engine/Data/RecordJson.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class AreaMasterData;

struct PositionMasterData {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  engine::Vector3 ToVector3() const { return engine::Vector3(x, y, z); }
};
HV_RECORD(PositionMasterData, x, y, z)

struct BackgroundMasterData {
  std::string type;
  std::string value;
};
HV_RECORD(BackgroundMasterData, type, value)

struct VideoMasterData {
  std::string name;
  std::string uri;
  float volume = 0.f;
  bool autoplay = false;

  VideoMasterData() = default;
  explicit VideoMasterData(std::string name_) : name(std::move(name_)) {}
};
HV_RECORD(VideoMasterData, name, uri, volume, autoplay)

// A further model placed in the field. Its address and version are set by
// AreaMasterData::Create, the only writer.
class SubModelsMasterData : public IModelMasterData {
 public:
  std::string model;
  std::shared_ptr<PositionMasterData> position;

  int64_t UpdateTime() const override { return updateTime_; }
  std::string Uri() const override { return uri_; }
  // The address's last path segment ends in ".gz" (case-sensitive).
  bool IsGzip() const override;
  std::shared_ptr<MetaData> CreateMetaData() const override;

 private:
  friend class AreaMasterData;
  std::string uri_;
  int64_t updateTime_ = 0;
};
HV_RECORD(SubModelsMasterData, model, position)

// The base model as world loading downloads it; built in code only.
class ModelMasterData : public IModelMasterData {
 public:
  ModelMasterData(int64_t updateTime, std::string uri, std::string fileName)
      : updateTime(updateTime), uri(std::move(uri)), fileName(std::move(fileName)) {}

  int64_t UpdateTime() const override { return updateTime; }
  std::string Uri() const override { return uri; }
  // The file name ends in ".gz" (case-sensitive).
  bool IsGzip() const override;
  std::shared_ptr<MetaData> CreateMetaData() const override;

  int64_t updateTime = 0;
  std::string uri;
  std::string fileName;
};

struct FieldSettingsMasterData {
  struct Data {
    std::string base_model;
    std::vector<SubModelsMasterData> sub_models;
    BackgroundMasterData background;
    std::vector<VideoMasterData> video;
    // Set in code for a local world, whose base model is named here instead of by a path.
    std::optional<std::string> BaseModelFileName;
  };

  Data field;
  int64_t last_update = 0;
};
HV_RECORD(FieldSettingsMasterData::Data, base_model, sub_models, background, video)
HV_RECORD(FieldSettingsMasterData, field, last_update)

}  // namespace hv
