/*
 * Answers at once when there is no maintenance; otherwise waits out the frames and then the scene
 * change, so a true result means the replacement has finished.
 */
#include "Core/Services/Network/APIMaintenanceHandler.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <memory>

namespace hv {

engine::Task<bool> APIMaintenanceHandler::TransitionToTitleIfNeededAsync(DeferredAppService<SceneService> scenes,
                                                                         std::optional<proto::SystemInfo> systemInfo) {
  // In a coroutine this throw is stored in the task and reaches the caller when the result is
  // read, not at the call.
  if (!systemInfo) throw engine::ArgumentNullException("systemInfo");
  if (!systemInfo->ismaintenance()) co_return false;
  auto frames = engine::DelayFrames(5);
  co_await frames;
  auto replacing = scenes->ReplaceSceneAsync(std::make_shared<TitleSceneData>());
  co_await replacing;
  co_return true;
}

}  // namespace hv
