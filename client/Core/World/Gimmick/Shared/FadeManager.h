#pragma once
// FadeManager: the request channel between callers that need the screen faded (warps,
// prize displays, the tutorial) and the in-world fade view. A caller publishes a
// request and waits while the view reports that it is fading; with no view listening
// the flag never rises and the wait ends at once.
//
//   auto fade = hv::ServiceLocator::Get<hv::FadeManager>()->PlayFadeAsync(true, 0.5f, DestroyToken());
//   co_await fade;
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"

namespace hv {

struct FadeRequest {
  bool isFadeOut = false;
  float time = 0.f;
};

class FadeManager : public Service<FadeManager> {
 public:
  engine::Observable<FadeRequest> OnFadeChanged() { return fadeSubject_.AsObservable(); }
  // Publishes the request, then waits, once per frame, until no fade runs.
  engine::Task<void> PlayFadeAsync(bool isFadeOut, float time, engine::CancellationToken ct);
  void SetFading(bool isFading) { isFading_ = isFading; }
  bool IsFading() const { return isFading_; }

 private:
  engine::Subject<FadeRequest> fadeSubject_;
  bool isFading_ = false;
};

}  // namespace hv
