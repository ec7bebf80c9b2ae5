/*
 * Builds the JSON text of records meant for a web page and gathers the values that two of them
 * carry. The ToJson methods pass a type name and a payload to Write, which puts both into one
 * outer object. GetBasicInfoData and GetSafeAreaData fill a record from the parameter table or the
 * screen, and nothing is kept between calls.
 */
#include "Core/Services/WebView/WebViewRecords.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/WebView/WebViewReceiveCommand.h"

#include "engine/Core/Debug.h"
#include "engine/UI/Screen.h"

#include <nlohmann/json.hpp>

namespace hv {

namespace {

using Json = nlohmann::ordered_json;

// The result is one line of JSON with non-ASCII characters left as UTF-8. Page-supplied text can
// hold broken UTF-8; with the replace handler dump writes U+FFFD for it, where the default handler
// would throw.
std::string Write(std::string_view type, Json data) {
  Json record;
  record["type"] = type;
  record["data"] = std::move(data);
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Json keeps insertion order, so the order of these assignments is the key order in the text.
// Without the token the key is absent altogether, not present with an empty value.
Json BasicInfo(const BasicInfoData& d, bool withToken) {
  Json data;
  if (withToken) data["atoken"] = d.atoken;
  data["bundleId"] = d.bundleId;
  data["platform"] = d.platform;
  data["version"] = d.version;
  return data;
}

}  // namespace

// data is a string and is written as one: a payload of {"a":1} arrives quoted and escaped, not as
// a nested object.
std::string CommonSendData::ToJson() const { return Write(type, data); }

std::string SendChangeAreaRefusedData::ToJson() const {
  return Write(WebViewSendCommand::ChangeAreaRefused, Json{{"areaId", areaId}});
}

std::string SendBasicInfoData::ToJson() const { return Write(WebViewSendCommand::BasicInfo, BasicInfo(data, true)); }

std::string SendBasicInfoData::ToJsonWithoutToken() const {
  return Write(WebViewSendCommand::BasicInfo, BasicInfo(data, false));
}

std::string SendSafeAreaData::ToJson() const {
  return Write(WebViewSendCommand::SafeArea,
               Json{{"left", data.left}, {"right", data.right}, {"top", data.top}, {"bottom", data.bottom}});
}

SendBasicInfoData WebViewBasicInfoData::GetBasicInfoData() {
  SendBasicInfoData record;
  record.data.atoken = ApiParameter::GetValue(ApiParameter::AtokenKey);
  record.data.bundleId = ApiParameter::GetValue(ApiParameter::BundleIdKey);
  record.data.platform = ApiParameter::GetValue(ApiParameter::PlatformKey);
  record.data.version = ApiParameter::GetValue(ApiParameter::VersionKey);
  return record;
}

// The results are margins, not a rectangle, and y counts upwards from the bottom edge. In a 1000 x
// 2000 screen a safe rectangle at 0, 40 of 1000 x 1860 gives bottom 40 / 2000 = 0.02 and top (2000
// - 1900) / 2000 = 0.05, with left and right 0.
SafeAreaData WebViewSafeAreaModel::Measure(float x, float y, float width, float height, float screenWidth,
                                           float screenHeight) {
  SafeAreaData d;
  // A screen without an area would mean a division by zero, so all four margins stay 0.
  if (screenWidth <= 0 || screenHeight <= 0) return d;
  d.left = x / screenWidth;
  d.right = (screenWidth - (x + width)) / screenWidth;
  d.top = (screenHeight - (y + height)) / screenHeight;
  d.bottom = y / screenHeight;
  return d;
}

SendSafeAreaData WebViewSafeAreaModel::GetSafeAreaData() {
  const engine::Rect safe = engine::Screen::safeArea();
  engine::Debug::Log("SafeArea Data: width ={0}, height ={1}", safe.width, safe.height);
  return {Measure(safe.x, safe.y, safe.width, safe.height, static_cast<float>(engine::Screen::width()),
                  static_cast<float>(engine::Screen::height()))};
}

}  // namespace hv
