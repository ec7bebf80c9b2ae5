#pragma once
// NativeService: opens the platform's share sheet with a text (hash tags appended),
// a URL and an image file, for the share dialog and screenshot sharing.

#include "Base/Native/NativeServiceImpl.h"
#include "Base/ServiceLocator.h"

#include "engine/Core/TypeName.h"
#include "engine/Math/Rect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class NativeService : public BehaviourService<NativeService> {
 public:
  NativeService();

  void SetImpl(std::unique_ptr<NativeServiceImpl> impl) { impl_ = std::move(impl); }
  NativeServiceImpl& Impl() const { return *impl_; }

  // Non-empty tags go after the text as "#tag", separated by blanks; without tags the
  // text is passed as it is, none included. `rect` (where the sheet points on a
  // tablet) is not used here; callers pass an empty one.
  virtual void Share(std::optional<std::string> text, std::optional<std::string> url,
                     std::optional<std::string> imagePath, const std::vector<std::string>& hashTags,
                     engine::Rect rect = {});

 private:
  std::unique_ptr<NativeServiceImpl> impl_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::NativeService, "Halvern.Native.NativeService", "NativeService")
