#pragma once
// AreaInformationService: what the server last said about the signed-in user and the
// current world: the latest system information, user detail and account status, and
// the current world's information. Get-user, sign-up and world information fill it.
//
//   co_await hv::AreaInformationService::GetUserInfo();
//   if (hv::AreaInformationService::LatestUserStatus() != proto::USER_STATUS_ACTIVE) ...
//   hv::AreaInformationService::OnUpdateUserInfo().Subscribe([](const auto& detail) { ... });
//
// The stored records are the answers received, shared and read-only. A write equal in
// content to the stored record keeps the stored one and notifies nobody. Answers
// without system information (or, for the user calls, without a user detail) are
// ignored. The records live in AreaInformationRecords, a service, so a fresh locator
// starts with empty ones. Main thread only; overlapping calls apply their answers as
// they arrive.

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"

#include "qk-common.pb.h"
#include "qk-user.pb.h"
#include "qk-world.pb.h"

#include <memory>
#include <string>

namespace hv {

class IDeviceContextProvider;
class ILocalizationService;

class AreaInformationService {
 public:
  AreaInformationService() = delete;

  template <class T>
  using Record = std::shared_ptr<const T>;

  // True when the server answered with success and the answer was taken. A failed
  // answer (`success` false, its note shown by the API client) says nothing about the
  // account: it changes nothing here and gives false. A cancellation of ct aborts the
  // request and is raised.
  static engine::Task<bool> GetUserInfo(engine::CancellationToken ct = {});
  static engine::Task<void> Signup(int birthYear, int birthMonth);
  static engine::Task<void> GetWorldInfo(std::string worldId);

  // The display name of the current world: the localised text of its name key, with
  // the owner's name as "userName" for a personal world; "" before any world.
  static std::string GetCurrentWorldName();
  static std::string GetCurrentWorldID();

  static Record<proto::SystemInfo> LatestSystemInfo();
  static Record<proto::WorldInfoResponse> CurrentWorldInfo();
  static Record<proto::UserDetail> LatestUserInfo();
  // True when the latest user detail came from an answer taken less than `seconds` ago,
  // on the frame loop's clock.
  static bool UserInfoTakenWithin(double seconds);
  static proto::UserStatus LatestUserStatus();
  static engine::ReadOnlyReactiveProperty<Record<proto::UserDetail>> OnUpdateUserInfo();
  static engine::ReadOnlyReactiveProperty<Record<proto::WorldInfoResponse>> OnUpdateWorldInfo();

  // The requests as sent, from the API parameters and the device context.
  static proto::UserGetRequest BuildUserGetRequest();
  static proto::UserSignupRequest BuildSignupRequest(int birthYear, int birthMonth);
  // Apply an answer as the calls do (exposed for tests of incomplete answers).
  static void ApplyUserGetResponse(std::shared_ptr<const proto::UserGetResponse> response);
  static void ApplySignupResponse(std::shared_ptr<const proto::UserSignupResponse> response);
  static void ApplyWorldInfoResponse(std::shared_ptr<const proto::WorldInfoResponse> response);

  // Back to the empty records and the unspecified status, published to subscribers.
  // Logout calls it, so that nothing of the previous account is read afterwards.
  static void Reset();
};

// What AreaInformationService last took from the server, one set per locator, and the
// services its calls go through.
class AreaInformationRecords : public Service<AreaInformationRecords> {
 public:
  template <class T>
  using Record = AreaInformationService::Record<T>;

  // The device context and the texts are made at the first request and world name.
  using Dependencies =
      engine::Deps<AppService<ProtoAPIService>, AppService<SettingsService>, AppService<QKUserDataService>,
                   DeferredAppService<IDeviceContextProvider>, DeferredAppService<ILocalizationService>>;
  AreaInformationRecords(ProtoAPIService* api, SettingsService* settings, QKUserDataService* userData,
                         DeferredAppService<IDeviceContextProvider> devices, DeferredAppService<ILocalizationService> texts);

  ProtoAPIService* const api;
  SettingsService* const settings;
  QKUserDataService* const userData;
  const DeferredAppService<IDeviceContextProvider> devices;
  const DeferredAppService<ILocalizationService> texts;

  engine::ReactiveProperty<Record<proto::SystemInfo>> latestSystemInfo;
  engine::ReactiveProperty<Record<proto::WorldInfoResponse>> latestWorldInfo;
  engine::ReactiveProperty<Record<proto::UserDetail>> latestUserInfo;
  double latestUserInfoTakenAt = -1;  // the loop's real time; below 0 before any answer
  engine::ReactiveProperty<proto::UserStatus> latestUserStatus{proto::USER_STATUS_UNSPECIFIED};
};

}  // namespace hv
