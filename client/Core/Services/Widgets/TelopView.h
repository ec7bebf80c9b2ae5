#pragma once
// TelopView: the caption strip: shows each caption it is given in turn, sliding it
// in from below and the previous one out first; a tapped caption slides out. Its
// presenter (TelopPresenter) feeds it the caption stream. Main thread only.

#include "Core/Services/Widgets/TelopCell.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <utility>

namespace hv {

class TelopView : public engine::Behaviour {
 public:
  static constexpr float SlideDuration = 0.3f;

  TelopView() = default;
  TelopView(const TelopView& other) : Behaviour(other), cellTemplate(other.cellTemplate) {}
  HV_CLONEABLE(TelopView)

  // The caption template; copies are made as children of the view.
  engine::Ref<TelopCell> cellTemplate;
  // The caption on screen, or none.
  TelopCell* CurrentCell() const { return currentCell.Get(); }

  // One caption at a time; the others wait their turn in arrival order.
  void Show(TelopCaption caption) { ShowTelop(std::move(caption)).Forget(); }

 private:
  engine::Task<void> ShowTelop(TelopCaption caption);
  // Slides the current caption out (unless it is already moving) and waits until it is gone.
  engine::Task<void> CloseCurrentTelop();

  engine::Ref<TelopCell> currentCell;
  // Shared with the shows waiting for their turn.
  std::shared_ptr<engine::AsyncSemaphore> semaphore = std::make_shared<engine::AsyncSemaphore>(1, 1);
};

}  // namespace hv
