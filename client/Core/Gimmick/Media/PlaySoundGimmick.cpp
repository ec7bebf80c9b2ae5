/*
 * Supplies Init as a coroutine that finishes without suspending.
 */
#include "Core/Gimmick/Media/PlaySoundGimmick.h"

namespace hv {

engine::Task<void> PlaySoundGimmick::Init(std::shared_ptr<const AreaMasterData>) { co_return; }

}  // namespace hv
