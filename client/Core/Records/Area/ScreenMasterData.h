#pragma once
// ScreenMasterData: the parsed "screen.json" of a world, the screens and what each
// shows (video, image, chat, auction board, visitor count), with the video command
// texts and the two small command records the screens exchange.
//
//   auto screens = engine::RecordJson::FromJson<hv::ScreenMasterData>(text);
//   auto command = hv::ScreenMasterData::VideoCommandData::ToEnum(info.option.state);
//
// Plain values; main thread.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class VideoCommand : int32_t {
  Play = 0,
  Pause = 1,
  Stop = 2,
  Restart = 3,
  Volume = 4,
  Skip = 5,
  Loop = 6,
  None = -2147483647 - 1,
};

struct BiddersCellData {
  std::string uid;
  std::string tid;
  std::string name;
  std::string profile_image;
};
HV_RECORD(BiddersCellData, uid, tid, name, profile_image)

struct ScreenMasterData {
  struct Data {
    struct ScreenInfo {
      struct ScreenOptionMasterData {
        std::string uri;
        std::string message;
        float volume = 0.f;
        std::string state;
        bool loop = false;
        float seek_time = 0.f;
        int32_t play_time = 0;
        bool status = false;
        std::optional<std::vector<BiddersCellData>> bidders;
        std::optional<std::string> avatar_name;
        std::optional<std::string> count;
      };

      std::string id;
      std::string displayName;
      std::string type;
      ScreenOptionMasterData option;
    };

    // Absent (not merely empty) when the file leaves the key out.
    std::optional<std::vector<ScreenInfo>> screens;
  };

  class VideoCommandData {
   public:
    VideoCommandData() = delete;
    static constexpr std::string_view Play = "play";
    static constexpr std::string_view Pause = "pause";
    static constexpr std::string_view Stop = "stop";
    static VideoCommand ToEnum(std::string_view text);
    // Empty for every command without a text (Restart..Loop, None).
    static std::string ToString(VideoCommand command);
  };

  std::shared_ptr<Data> current;
  std::shared_ptr<Data> origin;

  // The screens in force: `current`'s when it holds a list (an empty one included),
  // else `origin`'s, else none.
  const std::vector<Data::ScreenInfo>& Screens() const;
};
HV_RECORD(ScreenMasterData::Data::ScreenInfo::ScreenOptionMasterData, uri, message, volume, state, loop, seek_time,
          play_time, status, bidders, avatar_name, count)
HV_RECORD(ScreenMasterData::Data::ScreenInfo, id, displayName, type, option)
HV_RECORD(ScreenMasterData::Data, screens)
HV_RECORD(ScreenMasterData, current, origin)

// A video command for a set of screens.
struct SyncVideoData {
  VideoCommand videoCommand = VideoCommand::None;
  std::vector<std::string> targetScreenList;
  float volume = 0.f;
  bool isLoop = false;

  SyncVideoData() = default;
  SyncVideoData(VideoCommand command, std::vector<std::string> targets, float volume_, bool isLoop_)
      : videoCommand(command), targetScreenList(std::move(targets)), volume(volume_), isLoop(isLoop_) {}
};
HV_RECORD(SyncVideoData, videoCommand, targetScreenList, volume, isLoop)

// An auction-board command: with Value, `data` is the board's new price text; with
// Bid_Enable, a decimal integer, non-zero enabling bids.
struct SyncAuctionData {
  enum class AuctionDataType : int32_t { Value = 0, Bid_Enable = 1 };
  AuctionDataType auctionDataType = AuctionDataType::Value;
  std::string data;

  SyncAuctionData() = default;
  SyncAuctionData(AuctionDataType type, std::string data_) : auctionDataType(type), data(std::move(data_)) {}
};
HV_RECORD(SyncAuctionData, auctionDataType, data)

}  // namespace hv
