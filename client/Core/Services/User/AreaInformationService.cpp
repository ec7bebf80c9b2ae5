/*
 * Turns server answers into shared records and publishes them. A call builds its request, awaits
 * the API service and hands the answer to its Apply method, which drops an incomplete one, then
 * writes the AreaInformationRecords found through the locator. For user answers the token and the
 * game data go first, so a subscriber woken by a new record already finds them in place. The
 * getters and the world name read those same records, which Reset swaps for empty ones.
 */
#include "Core/Services/User/AreaInformationService.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/User/DeviceContext.h"
#include "Localize/ILocalizationService.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Data/Proto/ProtoEquality.h"

namespace hv {

namespace {

template <class T>
using Record = AreaInformationService::Record<T>;

// Equal content counts as the same value; an empty record differs from none.
template <class T>
bool SameContent(const Record<T>& a, const Record<T>& b) {
  // Covers the same object and two null records. Past the next line both pointers are set, so the
  // dereference below it cannot meet null.
  if (a == b) return true;
  if (!a || !b) return false;
  return engine::ProtoEquality::Equals(*a, *b);
}

// Starts with an empty message rather than a null pointer. The getters hand the record on and
// GetCurrentWorldName dereferences it unchecked, so no write may store null.
template <class T>
engine::ReactiveProperty<Record<T>> MakeProperty() {
  return engine::ReactiveProperty<Record<T>>(std::make_shared<const T>(), &SameContent<T>);
}

// Looked up on each call, not kept in a static, so a replaced locator is followed at once.
AreaInformationRecords& State() { return *ServiceLocator::Get<AreaInformationRecords>(); }

// Parts of the answer, sharing its lifetime: readers hold the very answer object.
template <class Part, class Whole>
Record<Part> PartOf(const std::shared_ptr<const Whole>& whole, const Part& part) {
  // The aliasing constructor: the result points at the part but counts as an owner of the whole.
  // The part must lie inside *whole. Holding only the system information therefore keeps the
  // entire answer in memory.
  return Record<Part>(whole, &part);
}

// Steps 2 and 3 of applying a user answer: the token, then the fortress game's data.
void TakeCredentialAndGameData(const proto::UserDetail& detail) {
  AreaInformationRecords& state = State();
  // Without a credential both tokens stay as they were. A credential with an empty token counts as
  // present and overwrites them with "".
  if (detail.has_usercredential()) {
    const std::string& token = detail.usercredential().atoken();
    ApiParameter::SetValue(ApiParameter::AtokenKey, token);
    // Every write seals the token afresh, so an unchanged one would still cost the store
    // a write and a commit at each answer: it is stored only when it differs.
    if (state.settings->Get<std::string>(Login::Atoken, std::string(), std::nullopt) != token) {
      state.settings->Set<std::string>(Login::Atoken, token, std::nullopt);
    }
  }
  // Runs for answers without a credential too.
  state.userData->SetUserData(detail);
}

// A template because the two request messages are separate generated types that merely share these
// setter names. The context is gathered anew for each request, so a language changed in between is
// sent with the next one.
template <class Request>
void FillDeviceContext(Request& request) {
  const DeviceContext context = State().devices->Gather();
  request.set_uuid(ApiParameter::GetValue(ApiParameter::UUIDKey));
  request.set_lang(context.appLanguage);
  request.set_region(context.appRegion);
  request.set_devicelang(context.deviceLanguage);
  request.set_deviceregion(context.deviceRegion);
  request.set_devicetimezone(context.timeZoneId);
  request.set_devicetimezoneoffset(context.timeZoneOffsetHours);
}

}  // namespace

// The status and the time stamp are not listed here: they start from the defaults in the class,
// unspecified and -1.
AreaInformationRecords::AreaInformationRecords(ProtoAPIService* api, SettingsService* settings,
                                               QKUserDataService* userData,
                                               DeferredAppService<IDeviceContextProvider> devices,
                                               DeferredAppService<ILocalizationService> texts)
    : api(api),
      settings(settings),
      userData(userData),
      devices(devices),
      texts(texts),
      latestSystemInfo(MakeProperty<proto::SystemInfo>()),
      latestWorldInfo(MakeProperty<proto::WorldInfoResponse>()),
      latestUserInfo(MakeProperty<proto::UserDetail>()) {}

proto::UserGetRequest AreaInformationService::BuildUserGetRequest() {
  proto::UserGetRequest request;
  FillDeviceContext(request);
  return request;
}

proto::UserSignupRequest AreaInformationService::BuildSignupRequest(int birthYear, int birthMonth) {
  proto::UserSignupRequest request;
  FillDeviceContext(request);
  request.set_username(ApiParameter::GetValue(ApiParameter::UnameKey));
  request.set_birthyear(birthYear);
  request.set_birthmonth(birthMonth);
  return request;
}

engine::Task<bool> AreaInformationService::GetUserInfo(engine::CancellationToken ct) {
  proto::UserGetRequest request = BuildUserGetRequest();
  engine::Task<proto::UserGetResponse> requesting =
      State().api->RequestAsync<proto::UserGetResponse>(request, std::move(ct));
  proto::UserGetResponse response = co_await requesting;
  // ApplyUserGetResponse does not look at success, so a refused answer that carries both parts is
  // stopped only here. The check for the parts repeats the one made there, so that true means the
  // answer was taken.
  if (!response.success() || !response.has_systeminfo() || !response.has_userdetail()) co_return false;
  // Moved into shared ownership because the records will point into it; the local response is
  // spent after this.
  ApplyUserGetResponse(std::make_shared<const proto::UserGetResponse>(std::move(response)));
  co_return true;
}

engine::Task<void> AreaInformationService::Signup(int birthYear, int birthMonth) {
  proto::UserSignupRequest request = BuildSignupRequest(birthYear, birthMonth);
  engine::Task<proto::UserSignupResponse> requesting =
      State().api->RequestAsync<proto::UserSignupResponse>(request);
  proto::UserSignupResponse response = co_await requesting;
  // No result comes back: an answer lacking a part is dropped in ApplySignupResponse, and the
  // caller sees only that the status has not changed.
  ApplySignupResponse(std::make_shared<const proto::UserSignupResponse>(std::move(response)));
}

engine::Task<void> AreaInformationService::GetWorldInfo(std::string worldId) {
  proto::WorldInfoRequest request;
  request.set_worldid(worldId);
  engine::Task<proto::WorldInfoResponse> requesting =
      State().api->RequestAsync<proto::WorldInfoResponse>(request);
  proto::WorldInfoResponse response = co_await requesting;
  ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(std::move(response)));
}

void AreaInformationService::ApplyUserGetResponse(std::shared_ptr<const proto::UserGetResponse> response) {
  if (!response || !response->has_systeminfo() || !response->has_userdetail()) return;
  TakeCredentialAndGameData(response->userdetail());
  AreaInformationRecords& state = State();
  state.latestSystemInfo.SetValue(PartOf(response, response->systeminfo()));
  // Status before detail, so a subscriber of the detail reads the status of the same answer.
  state.latestUserStatus.SetValue(response->userstatus());
  // Stamped before the detail is published, so its subscribers see a fresh time. It also moves
  // when the detail is equal in content and nothing is published: the age is that of the last
  // answer, not of the last change.
  state.latestUserInfoTakenAt = engine::Time::realtimeSinceStartup();
  state.latestUserInfo.SetValue(PartOf(response, response->userdetail()));
}

void AreaInformationService::ApplySignupResponse(std::shared_ptr<const proto::UserSignupResponse> response) {
  if (!response || !response->has_systeminfo() || !response->has_userdetail()) return;
  TakeCredentialAndGameData(response->userdetail());
  // Detail before status, unlike get-user: subscribers of the detail see the old status.
  AreaInformationRecords& state = State();
  state.latestSystemInfo.SetValue(PartOf(response, response->systeminfo()));
  state.latestUserInfoTakenAt = engine::Time::realtimeSinceStartup();
  state.latestUserInfo.SetValue(PartOf(response, response->userdetail()));
  state.latestUserStatus.SetValue(response->userstatus());
}

void AreaInformationService::ApplyWorldInfoResponse(std::shared_ptr<const proto::WorldInfoResponse> response) {
  if (!response || !response->has_systeminfo()) return;
  AreaInformationRecords& state = State();
  // The whole answer is the record here, as the name needs the owner and the socket is read from
  // it too. World subscribers run before the system information below is replaced.
  state.latestWorldInfo.SetValue(response);
  state.latestSystemInfo.SetValue(PartOf(response, response->systeminfo()));
}

std::string AreaInformationService::GetCurrentWorldName() {
  // A copy of the pointer, which keeps info valid to the end even if the record is replaced.
  const Record<proto::WorldInfoResponse> world = CurrentWorldInfo();
  if (!world->has_info()) return "";
  const proto::WorldInfo& info = world->info();
  // A personal world without user information falls through to the plain text, with no owner to
  // fill in. With the text "${userName}'s home" and the owner Mika the result is "Mika's home".
  if (info.worldtype() == "personal" && world->has_userinfo()) {
    engine::FormatParameters parameters;
    parameters["userName"] = engine::FormatArg(world->userinfo().username());
    return State().texts->GetLocalizedValue(info.worldname(), parameters);
  }
  return State().texts->GetLocalizedValue(info.worldname());
}

// Gives "" before any world, since protobuf returns a default message for an unset info. The text
// is copied out before the temporary record is released.
std::string AreaInformationService::GetCurrentWorldID() { return CurrentWorldInfo()->info().worldid(); }

Record<proto::SystemInfo> AreaInformationService::LatestSystemInfo() {
  return State().latestSystemInfo.Value();
}
Record<proto::WorldInfoResponse> AreaInformationService::CurrentWorldInfo() {
  return State().latestWorldInfo.Value();
}
Record<proto::UserDetail> AreaInformationService::LatestUserInfo() { return State().latestUserInfo.Value(); }
bool AreaInformationService::UserInfoTakenWithin(double seconds) {
  const double at = State().latestUserInfoTakenAt;
  // The first test is needed for the -1 start: 3 seconds after startup the difference would be 4
  // and pass for 5. The limit is exclusive: taken at 10 and asked at 12, 3 gives true and 2 gives
  // false.
  return at >= 0 && engine::Time::realtimeSinceStartup() - at < seconds;
}
proto::UserStatus AreaInformationService::LatestUserStatus() { return State().latestUserStatus.Value(); }

engine::ReadOnlyReactiveProperty<Record<proto::UserDetail>> AreaInformationService::OnUpdateUserInfo() {
  return State().latestUserInfo;
}
engine::ReadOnlyReactiveProperty<Record<proto::WorldInfoResponse>> AreaInformationService::OnUpdateWorldInfo() {
  return State().latestWorldInfo;
}

// The detail goes last, so its subscribers already see the unspecified status and no valid time.
// Records that are empty already notify nobody. The tokens are not touched here; Logout clears
// them itself.
void AreaInformationService::Reset() {
  AreaInformationRecords& state = State();
  state.latestSystemInfo.SetValue(std::make_shared<const proto::SystemInfo>());
  state.latestWorldInfo.SetValue(std::make_shared<const proto::WorldInfoResponse>());
  state.latestUserStatus.SetValue(proto::USER_STATUS_UNSPECIFIED);
  state.latestUserInfoTakenAt = -1;
  state.latestUserInfo.SetValue(std::make_shared<const proto::UserDetail>());
}

}  // namespace hv
