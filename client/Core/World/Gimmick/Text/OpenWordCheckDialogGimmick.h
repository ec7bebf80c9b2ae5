#pragma once
// OpenWordCheckDialogGimmick: after a character has stood 0.5 s on the node, opens
// the word-check dialog of option entry `ID`; the right word turns switch `Tag` on.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/World/Gimmick/Text/StandToOpenDialogGimmick.h"

#include <memory>
#include <string>

namespace hv {

class OpenWordCheckDialogGimmick : public StandToOpenDialogGimmick {
 public:
  OpenWordCheckDialogGimmick() = default;
  OpenWordCheckDialogGimmick(const OpenWordCheckDialogGimmick& other)
      : StandToOpenDialogGimmick(other), id_(other.id_), tag_(other.tag_), areaMasterData_(other.areaMasterData_) {}
  HV_CLONEABLE(OpenWordCheckDialogGimmick)

  const std::string& ID() const { return id_; }
  void SetID(std::string id) { id_ = std::move(id); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  const std::shared_ptr<const AreaMasterData>& GetAreaMasterData() const { return areaMasterData_; }
  void SetAreaMasterData(std::shared_ptr<const AreaMasterData> data) { areaMasterData_ = std::move(data); }

 protected:
  engine::Task<void> OpenDialog() override;

 private:
  std::string id_;
  std::string tag_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
};

}  // namespace hv
