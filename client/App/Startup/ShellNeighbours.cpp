#include "App/Startup/ShellNeighbours.h"

#include "Core/Services/DeepLink/ILoginConfirmDialog.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

void Note(std::string entry) {
  // Logged first, because the next line moves the entry away.
  engine::Debug::LogDebug("[stand-in] {}", entry);
  ServiceLocator::Get<ShellStandInLog>()->Add(std::move(entry));
}

struct LoginConfirmStandIn final : ILoginConfirmDialog {
  engine::Task<void> ShowAsync() override {
    Note("LoginConfirmDialog.Show");
    co_return;
  }
};

}  // namespace

void BindShellStandIns() {
  ServiceLocator::Bind<ILoginConfirmDialog, LoginConfirmStandIn>();
}

void ShellStandInLog::Add(std::string entry) { entries_.push_back(std::move(entry)); }

}  // namespace hv
