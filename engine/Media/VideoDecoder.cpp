// The program's side of the video decoder: the entry points, which load the module that
// does the work at the first use.
#include "engine/Media/VideoDecoder.h"

#include "engine/Core/ProgramModule.h"
#include "engine/Media/VideoDecoderModule.h"

#include <cstring>

namespace engine {

namespace {

// Loaded once; a module that is missing or fails to load stays so for the process.
const VideoDecoderModule& Module(const std::string& url) {
  static std::string problem;
  static const VideoDecoderModule* module = static_cast<const VideoDecoderModule*>(
      LoadProgramModule(kVideoDecoderModuleFile, kVideoDecoderModuleEntry, &problem));
  if (!module) throw VideoException("video '" + url + "': no decoder: " + problem);
  return *module;
}

}  // namespace

// Here, so that the interfaces' type information lives in the program.
VideoDecoder::~VideoDecoder() = default;
VideoSound::~VideoSound() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& url, VideoDecoderOptions options) {
  return Module(url).openDecoder(url, options);
}

std::optional<DecodedAudio> VideoDecoder::DecodeAudio(const std::string& url, VideoDecoderOptions options) {
  return Module(url).decodeAudio(url, options);
}

bool VideoDecoder::ProbeHeader(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data() + 4, "ftyp", 4) == 0;
}

std::unique_ptr<VideoSound> VideoSound::Open(const std::string& url, VideoDecoderOptions options) {
  return Module(url).openSound(url, options);
}

}  // namespace engine
