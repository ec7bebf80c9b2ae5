/*
 * Builds a screenshot's metadata and collects its subjects' tags on demand. The subject list stays
 * shared with the caller, so entries added after creation still count at the next read.
 */
#include "Core/UI/ScreenShot/ScreenShotMetaData.h"

namespace hv {

std::shared_ptr<PlayerSubjectData> PlayerSubjectData::Create(const IReaderUserData* userData) {
  if (!userData || userData->TwitterId().empty()) return nullptr;
  return std::make_shared<PlayerSubjectData>(userData->TwitterId());
}

std::shared_ptr<ScreenShotMetaData> ScreenShotMetaData::Create(std::string areaId, std::string twitterId,
                                                               Subjects subjects) {
  return std::make_shared<ScreenShotMetaData>(hv::LocationData(std::move(areaId)),
                                              hv::PhotographerData(std::move(twitterId)), std::move(subjects));
}

std::vector<std::string> ScreenShotMetaData::GetTags() const {
  std::vector<std::string> tags;
  if (!subjects_) return tags;
  for (const auto& subject : *subjects_) {
    if (!subject) continue;
    // The inner call returns a fresh vector, so moving its strings out leaves the subject's own
    // tags intact.
    for (auto& tag : subject->GetTags()) tags.push_back(std::move(tag));
  }
  return tags;
}

}  // namespace hv
