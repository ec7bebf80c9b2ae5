#pragma once
// ScreenShotMetaData: what a screenshot shows: the area it was taken in, the
// photographer and the subjects in view, whose tags (the players' Twitter ids) travel
// with the upload.
//
//   auto subject = hv::PlayerSubjectData::Create(player);   // null without a Twitter id
//   auto meta = hv::ScreenShotMetaData::Create(area, myTwitterId, subjects);
//   for (const auto& tag : meta->GetTags()) ...
//
// Main thread only, like the screenshot flow that builds it.

#include "Core/Records/User/UserData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

enum class SubjectType : int32_t {
  Player = 0,
  Object = 1,
};

class ICameraSubjectData {
 public:
  virtual ~ICameraSubjectData() = default;
  virtual hv::SubjectType SubjectType() const = 0;
  virtual std::vector<std::string> GetTags() const = 0;
};

class PlayerSubjectData final : public ICameraSubjectData {
 public:
  explicit PlayerSubjectData(std::string twitterId) : twitterId_(std::move(twitterId)) {}

  // Null when there is no user data or it has no Twitter id.
  static std::shared_ptr<PlayerSubjectData> Create(const IReaderUserData* userData);

  hv::SubjectType SubjectType() const override { return hv::SubjectType::Player; }
  const std::string& TwitterId() const { return twitterId_; }
  std::vector<std::string> GetTags() const override { return {twitterId_}; }

 private:
  std::string twitterId_;
};

struct LocationData {
  explicit LocationData(std::string areaId) : AreaId(std::move(areaId)) {}
  std::string AreaId;
};

struct PhotographerData {
  explicit PhotographerData(std::string twitterId) : TwitterId(std::move(twitterId)) {}
  std::string TwitterId;
};

class ScreenShotMetaData {
 public:
  using Subjects = std::shared_ptr<std::vector<std::shared_ptr<ICameraSubjectData>>>;

  ScreenShotMetaData(hv::LocationData location, hv::PhotographerData photographer, Subjects subjects)
      : location_(std::move(location)), photographer_(std::move(photographer)), subjects_(std::move(subjects)) {}

  // Keeps the subjects array itself, not a copy.
  static std::shared_ptr<ScreenShotMetaData> Create(std::string areaId, std::string twitterId, Subjects subjects);

  const hv::LocationData& LocationData() const { return location_; }
  const hv::PhotographerData& PhotographerData() const { return photographer_; }
  const Subjects& CameraSubjectDataArray() const { return subjects_; }

  // Every subject's tags, subject after subject, read from the subjects as they are now.
  // Null entries are skipped.
  std::vector<std::string> GetTags() const;

 private:
  hv::LocationData location_;
  hv::PhotographerData photographer_;
  Subjects subjects_;
};

}  // namespace hv
