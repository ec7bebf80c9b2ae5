#include "Core/World/Gimmick/Shared/FadeManager.h"

#include "engine/Async/Waits.h"

namespace hv {

engine::Task<void> FadeManager::PlayFadeAsync(bool isFadeOut, float time, engine::CancellationToken ct) {
  fadeSubject_.OnNext(FadeRequest{isFadeOut, time});
  // The service outlives every caller's wait: it goes only at shutdown.
  auto wait = engine::WaitWhile([this] { return isFading_; }, ct);
  co_await wait;
}

}  // namespace hv
