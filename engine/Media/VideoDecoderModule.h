#pragma once
// VideoDecoderModule: the entry of the video decoder's shared module
// (libhv_video_decoder.so, beside the program, on FFmpeg's libraries). VideoDecoder and
// VideoSound load it at their first Open (ProgramModule.h).

#include "engine/Media/VideoDecoder.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

struct VideoDecoderModule {
  std::unique_ptr<VideoDecoder> (*openDecoder)(const std::string& url, VideoDecoderOptions options);
  std::optional<DecodedAudio> (*decodeAudio)(const std::string& url, VideoDecoderOptions options);
  std::unique_ptr<VideoSound> (*openSound)(const std::string& url, VideoDecoderOptions options);
};

inline constexpr const char* kVideoDecoderModuleFile = "libhv_video_decoder.so";
inline constexpr const char* kVideoDecoderModuleEntry = "hv_video_decoder_module";

}  // namespace engine
