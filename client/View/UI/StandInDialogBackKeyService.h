#pragma once
// StandInDialogBackKeyService: hands each back-key press (Escape) of the current frame
// loop to the highest-priority subscriber, until the app's back-key service is bound.

#include "View/UI/IDialogBackKeyService.h"

#include <memory>
#include <vector>

namespace hv {

class StandInDialogBackKeyService : public IDialogBackKeyService {
 public:
  StandInDialogBackKeyService();
  engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) override;

  struct Entry {
    std::function<void(engine::Unit)> onKeyDown;
    int priority = 0;
  };
  // Ascending priority, equals in subscription order: the last entry receives presses.
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
  };

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hv
