#pragma once
// TitleModel: the title's world entry and its copies of the user's profile and wallet.
// One instance sits in the model registry; the operations are static.
//
//   co_await hv::TitleModel::LoadAreaAsync("novim-skyland");   // the world scene "Base"
//   co_await hv::TitleModel::LoadTutorialAsync();              // "Tutorial", with the fade
//
// Main thread only.

#include "Core/Records/Address/Address.h"
#include "Core/Services/ModelLocator/ModelBase.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class TitleModel : public ModelBase {
 public:
  static inline const std::string TutorialAreaName = "novim-skyland-tutorial";

  // The "skin" and "item" collections side by side; then, unless cancelled meanwhile,
  // the usable avatar lists are rebuilt.
  static engine::Task<void> UnlockAllDefaultAvatars(engine::CancellationToken ct);
  static engine::Task<void> LoadAreaAsync(std::string areaName);
  static engine::Task<void> LoadTutorialAsync();
  static void FixedLandscapeMode();
  static void GetProfileAsync();
  static void GetWalletInfoAsync();
};

}  // namespace hv
