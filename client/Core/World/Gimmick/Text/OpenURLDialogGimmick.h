#pragma once
// OpenURLDialogGimmick: after a character has stood 0.5 s on the node, opens the
// dialog that offers the web page of the world's "open-url" option entry `ID`.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/World/Gimmick/Text/StandToOpenDialogGimmick.h"

#include <memory>
#include <string>

namespace hv {

class OpenURLDialogGimmick : public StandToOpenDialogGimmick {
 public:
  OpenURLDialogGimmick() = default;
  OpenURLDialogGimmick(const OpenURLDialogGimmick& other)
      : StandToOpenDialogGimmick(other), id_(other.id_), areaMasterData_(other.areaMasterData_) {}
  HV_CLONEABLE(OpenURLDialogGimmick)

  const std::string& ID() const { return id_; }
  void SetID(std::string id) { id_ = std::move(id); }
  const std::shared_ptr<const AreaMasterData>& GetAreaMasterData() const { return areaMasterData_; }
  void SetAreaMasterData(std::shared_ptr<const AreaMasterData> data) { areaMasterData_ = std::move(data); }

 protected:
  engine::Task<void> OpenDialog() override;

 private:
  std::string id_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
};

}  // namespace hv
