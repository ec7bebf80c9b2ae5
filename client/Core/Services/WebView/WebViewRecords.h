#pragma once
// WebViewRecords: the app-to-page records that answer a page's own questions — "env",
// "basic-info", "safe-area" — each {"type": ..., "data": ...} with its keys in order
// (the relayed chat and message records are NotificationPageRecords). The builders
// measure or read their values at the moment of the call.
//
//   auto info = hv::WebViewBasicInfoData::GetBasicInfoData();   // from ApiParameter
//   view->Send(info.ToJson());
//   hv::WebViewSafeAreaModel::GetSafeAreaData().ToJson();        // fractions of the screen
//
// Main thread only (the builders read the parameter table and the screen).

#include <string>

namespace hv {

struct CommonSendData {
  std::string type;
  std::string data;
  std::string ToJson() const;
};

// "change-area-refused": the id the page asked for, as it sent it.
struct SendChangeAreaRefusedData {
  std::string areaId;
  std::string ToJson() const;
};

struct BasicInfoData {
  std::string atoken;
  std::string bundleId;
  std::string platform;
  std::string version;
};

struct SendBasicInfoData {
  BasicInfoData data;
  std::string ToJson() const;
  // The same record with "atoken" left out, for the log.
  std::string ToJsonWithoutToken() const;
};

struct SafeAreaData {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

struct SendSafeAreaData {
  SafeAreaData data;
  std::string ToJson() const;
};

class WebViewBasicInfoData {
 public:
  WebViewBasicInfoData() = delete;
  static SendBasicInfoData GetBasicInfoData();
};

class WebViewSafeAreaModel {
 public:
  WebViewSafeAreaModel() = delete;
  // The screen's safe rectangle (origin bottom left) as fractions of its size.
  static SendSafeAreaData GetSafeAreaData();
  // The same from given numbers: x, y, width, height of the safe rectangle in a
  // screen of screenWidth x screenHeight pixels.
  static SafeAreaData Measure(float x, float y, float width, float height, float screenWidth, float screenHeight);
};

}  // namespace hv
