#include "View/UI/StandInDialogBackKeyService.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"

#include <algorithm>

namespace hv {

namespace {

// Lives with the frame loop, so that the watch never outlives the loop it runs on.
class BackKeyWatch {
 public:
  explicit BackKeyWatch(engine::FrameLoop& loop) : loop_(loop) {
    handler_ = loop_.AddHandler(engine::Phase::Update, [this] {
      if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
      // Iterates a copy because an action may create another service, whose Add changes states_
      // during the loop.
      auto states = states_;
      for (auto& weak : states) {
        if (auto state = weak.lock()) Deliver(*state);
      }
    });
  }
  ~BackKeyWatch() { loop_.RemoveHandler(handler_); }

  void Add(std::weak_ptr<StandInDialogBackKeyService::State> state) {
    std::erase_if(states_, [](const auto& w) { return w.expired(); });
    states_.push_back(std::move(state));
  }

  static void Deliver(StandInDialogBackKeyService::State& state) {
    if (state.entries.empty()) return;
    // A copy: the action may subscribe or unsubscribe, which only the next press sees.
    auto top = state.entries.back();
    top->onKeyDown(engine::Unit{});
  }

 private:
  engine::FrameLoop& loop_;
  engine::FrameLoop::HandlerId handler_ = 0;
  std::vector<std::weak_ptr<StandInDialogBackKeyService::State>> states_;
};

}  // namespace

IDialogBackKeyService& IDialogBackKeyService::Current() {
  if (auto* service = ServiceLocator::Get<IDialogBackKeyService>()) return *service;
  auto* standIn = new StandInDialogBackKeyService();
  ServiceLocator::Add<IDialogBackKeyService>(standIn);
  return *standIn;
}

StandInDialogBackKeyService::StandInDialogBackKeyService() {
  engine::FrameLoop::Current().Service<BackKeyWatch>().Add(state_);
}

engine::Disposable StandInDialogBackKeyService::Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) {
  if (!onKeyDown) throw engine::ArgumentNullException("onKeyDown");
  auto entry = std::make_shared<Entry>(Entry{std::move(onKeyDown), priority});
  auto& entries = state_->entries;
  // upper_bound puts a new entry after its equals: priority 5 added to 0, 5, 9 goes between 5 and
  // 9, and a second 9 goes last and takes the presses.
  auto at = std::upper_bound(entries.begin(), entries.end(), priority,
                             [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
  entries.insert(at, entry);
  // The weak pointer lets the subscription outlive the service; disposing then does nothing.
  return engine::Disposable::Create([weak = std::weak_ptr<State>(state_), entry] {
    if (auto state = weak.lock()) std::erase(state->entries, entry);
  });
}

}  // namespace hv
