/*
 * Forwards taps to TapFeedback and checks at compile time that both sound ids agree.
 */
#include "Core/Services/Shared/AVPlayerService.h"

#include "Core/Records/Constants/SEID.h"
#include "View/UI/TapFeedback.h"

namespace hv {

static_assert(TapFeedback::SeUiTap01 == SEID::SeUiTap01);

void AVPlayerService::Tap() { TapFeedback::Play(); }

}  // namespace hv
