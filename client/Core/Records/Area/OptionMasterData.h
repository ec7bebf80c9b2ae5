#pragma once
// OptionMasterData: the parsed "field_option.json" of a world: dialog contents of
// world nodes (open-url, word-check...) and the images, videos and sound effects
// that nodes name by id. Look-ups compare texts exactly and take the first match.

#include "engine/Data/RecordJson.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AreaMasterData;

class AreaOptions {
 public:
  AreaOptions() = delete;
  static constexpr std::string_view OpenURL = "open-url";
  static constexpr std::string_view CloseDialog = "close";
  static constexpr std::string_view WordCheck = "word-check";
  static constexpr std::string_view DefaultKeyWord = "default";
};

struct OptionMasterData {
  struct Feedback {
    struct Data {
      std::string title;
      std::string message;
      std::string image_url;
      std::string button_text;
    };
    Data ok;
    Data ng;
  };

  struct Info {
    struct Data {
      std::string id;
      std::string title;
      std::string message;
      // The page of an "open-url" info; `view_type` "dialog" opens it in the in-app browser.
      std::string url;
      std::string view_type;
      std::string image_url;
      std::string button_text;
      // The word the user must type for a "word-check" info.
      std::string correct;
      Feedback feedback;
    };
    std::string type;
    Data data;
  };

  struct Media {
    std::string id;
    // Relative to the world folder, or absolute.
    std::string url;
    float volume = 0.f;
    float distance = 0.f;
  };

  std::vector<Info> info_list;
  std::vector<Media> images;
  std::vector<Media> videos;
  std::vector<Media> se_list;

  // Null when nothing matches.
  const Info* GetInfo(std::string_view id, std::string_view type) const;
  const Media* GetImage(std::string_view id) const;
  const Media* GetVideo(std::string_view id) const;
  // The first video whose `url` resolves (against the world folder) to the same
  // absolute URL as `targetURL`; a refused address (see ResolveRelative_AbsolutePath)
  // matches nothing. Throws engine::FormatException when the world folder is no
  // http(s) URL.
  const Media* GetVideoByURL(std::string_view targetURL, const AreaMasterData& areaMasterData) const;
};
HV_RECORD(OptionMasterData::Feedback::Data, title, message, image_url, button_text)
HV_RECORD(OptionMasterData::Feedback, ok, ng)
HV_RECORD(OptionMasterData::Info::Data, id, title, message, url, view_type, image_url, button_text, correct, feedback)
HV_RECORD(OptionMasterData::Info, type, data)
HV_RECORD(OptionMasterData::Media, id, url, volume, distance)
HV_RECORD(OptionMasterData, info_list, images, videos, se_list)

}  // namespace hv
