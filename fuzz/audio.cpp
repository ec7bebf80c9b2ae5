// Sound decoding (engine/Audio/AudioClip): WAV, Ogg Vorbis and MP3 from any bytes
// decode or throw FormatException. The first byte picks the decoder (0: sniffed), so
// that every decoder sees every input whatever its magic.

#include "FuzzCheck.h"

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  try {
    std::shared_ptr<engine::AudioClip> clip;
    switch (data[0] % 4) {
      case 0: clip = engine::AudioClip::Decode(bytes); break;
      case 1: clip = engine::AudioClip::DecodeWav(bytes); break;
      case 2: clip = engine::AudioClip::DecodeOggVorbis(bytes); break;
      default: clip = engine::AudioClip::DecodeMpeg(bytes); break;
    }
    if (clip) {
      HV_FUZZ_CHECK(clip->channels() > 0);
      HV_FUZZ_CHECK(clip->length() >= 0);
    }
  } catch (const engine::FormatException&) {
  }
  return 0;
}
