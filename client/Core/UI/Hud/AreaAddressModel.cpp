/*
 * Two subscriptions write the same text property, so whichever source reported last decides the
 * text. Both capture this and end with compositeDisposable_, which the destructor disposes.
 */
#include "Core/UI/Hud/AreaAddressModel.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Exception.h"

namespace hv {

AreaAddressModel::AreaAddressModel(const UserRepositorySlot& users) {
  const auto& user = users.current;
  if (!user) throw engine::InvalidOperationException("The area address needs the user repository");
  user->WSRoomNumberObservable()
      .Subscribe([this](std::int32_t room) { UpdateCurrentAreaName(room); })
      .AddTo(compositeDisposable_);
  // Second, so that a fresh model shows the name alone until the room number changes.
  user->CurrentAddressObservable()
      .Subscribe([this](const UserRepository::AddressRef&) { currentAreaName_.SetValue(AreaInformationService::GetCurrentWorldName()); })
      .AddTo(compositeDisposable_);
}

// Joins name and number without a separator: for a world named "Plaza", room 3 gives "Plaza3" and
// room 0 gives "Plaza".
void AreaAddressModel::UpdateCurrentAreaName(std::int32_t roomNumber) {
  std::string text = AreaInformationService::GetCurrentWorldName();
  if (roomNumber != 0) text += std::to_string(roomNumber);
  currentAreaName_.SetValue(std::move(text));
}

}  // namespace hv
