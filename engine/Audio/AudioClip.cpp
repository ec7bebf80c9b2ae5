/*
 * Turns WAV, Ogg Vorbis and MP3 bytes into clips that hold all their samples as interleaved
 * floats. Decode picks a decoder from the given type, or from the first bytes when that is
 * unknown, and each decoder ends in the constructor, which checks channels, rate and whole frames.
 * Input that cannot be decoded is reported as a FormatException built by Bad. A clip's samples can
 * be freed early with Destroy, after which the accessors refuse to serve them, and a shared atomic
 * counter follows the clips that still hold theirs.
 */
#include "engine/Audio/AudioClip.h"

#include "engine/Core/Exception.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <mpg123.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace engine {

// Raised at the end of a successful construction and lowered once per clip, by Destroy or else by
// the destructor.
std::atomic<int> AudioClip::live_{0};

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Little-endian, read byte by byte so that p needs no alignment. The casts come before the shifts
// because a top byte of 0x80 or more would not fit a signed int shifted by 24.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The first two packets of an Ogg Vorbis stream, put together from its pages the way
// the decoder reads them: segment after segment, a segment shorter than 255 bytes
// ending a packet. Fewer when the bytes end first.
std::vector<std::vector<uint8_t>> FirstOggPackets(std::span<const uint8_t> b) {
  std::vector<std::vector<uint8_t>> packets;
  std::vector<uint8_t> packet;
  size_t page = 0;
  // A page header is 27 bytes, the last of them the number of segments, followed by one length
  // byte per segment. Pages must follow each other directly: anything but "OggS" at the next
  // position ends the search.
  while (packets.size() < 2 && page + 27 <= b.size() && std::memcmp(b.data() + page, "OggS", 4) == 0) {
    const size_t segments = b[page + 26];
    size_t data = page + 27 + segments;
    if (data > b.size()) break;
    for (size_t k = 0; k < segments && packets.size() < 2; ++k) {
      const size_t length = b[page + 27 + k];
      // A segment cut off by the end of the bytes drops its unfinished packet; only complete ones
      // are returned.
      if (data + length > b.size()) return packets;
      packet.insert(packet.end(), b.begin() + static_cast<std::ptrdiff_t>(data),
                    b.begin() + static_cast<std::ptrdiff_t>(data + length));
      data += length;
      // A 600-byte packet has segments of 255, 255 and 90. One of 510 bytes needs a closing
      // segment of length 0. A packet still open at the end of a page goes on in the next, which
      // is why it is declared outside the loop.
      if (length < 255) packets.push_back(std::exchange(packet, {}));
    }
    page = data;
  }
  return packets;
}

// stb_vorbis takes the comment header's lengths and count as they are: a count or a
// length the packet cannot hold makes it index a null list or write outside its
// memory. So the comment packet must hold every field it declares (vendor, each
// comment, the framing bit) before the decoder sees the stream.
bool CommentHeaderHolds(const std::vector<uint8_t>& c) {
  if (c.size() < 7 || c[0] != 3 || std::memcmp(c.data() + 1, "vorbis", 6) != 0) return false;
  size_t at = 7;
  // Steps over one length-prefixed string. The position never passes the end of the packet, so the
  // subtractions cannot wrap, and comparing with what is left avoids adding a huge length to the
  // position.
  const auto text = [&] {
    if (c.size() - at < 4) return false;
    const size_t length = U32(c.data() + at);
    at += 4;
    if (c.size() - at < length) return false;
    at += length;
    return true;
  };
  if (!text() || c.size() - at < 4) return false;
  const size_t count = U32(c.data() + at);
  at += 4;
  // Each comment takes at least its 4-byte length, so 10 bytes left can hold 2 at most. This
  // refuses an absurd count before the loop starts.
  if (count > (c.size() - at) / 4) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!text()) return false;
  }
  return at < c.size();  // the framing bit's byte
}

// Returns the exception instead of throwing it, so the throw stays visible at the call. A name
// goes both into the message and into the error's data; an empty one into neither.
FormatException Bad(const std::string& what, const std::string& name) {
  FormatException error(what + (name.empty() ? "" : " ('" + name + "')"));
  if (!name.empty()) error.Data().Add("Name", name);
  return error;
}

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// One sample of `bits` at p, as -1..1.
float ReadPcm(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    if (bits == 32) {
      float f;
      // Copied rather than cast, since a sample in the file may lie at any address.
      std::memcpy(&f, p, 4);
      return f;
    }
    // DecodeWav lets only 32 and 64 bits through for floats, so this is the 64-bit case.
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      // -32768 becomes -1, 16384 becomes 0.5, and 32767 stays just below 1.
      return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v / 8388608.0);
    }
    default:
      // Divided as a double, so the value is rounded only once, on the way to float.
      return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
  }
}

void EnsureMpg123() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  // Checked before the remainder below, which would otherwise divide by zero.
  if (channels_ <= 0) throw ArgumentOutOfRangeException("An audio clip needs at least one channel.");
  if (frequency_ <= 0) throw ArgumentOutOfRangeException("An audio clip needs a positive sample rate.");
  if (data_.size() % static_cast<size_t>(channels_) != 0) {
    throw ArgumentException("The sample count of an audio clip must be a multiple of its channel count.");
  }
  frames_ = static_cast<int64_t>(data_.size() / static_cast<size_t>(channels_));
  // Last, because a constructor that throws gets no destructor call to lower the count again.
  ++live_;
}

AudioClip::~AudioClip() {
  // A clip already destroyed by hand has left the count.
  if (counted_) --live_;
}

void AudioClip::Destroy() {
  if (!counted_) return;
  // Cleared first, so neither a second Destroy nor the destructor lowers the count again.
  counted_ = false;
  --live_;
  // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
  // References and spans taken earlier from Data or WritableData are invalid from here on.
  std::vector<float>().swap(data_);
  MarkDestroyed();
}

const std::vector<float>& AudioClip::Data() const {
  if (!IsAlive()) throw InvalidOperationException("The audio clip '" + name_ + "' was destroyed.");
  return data_;
}

std::span<float> AudioClip::WritableData() {
  if (!IsAlive()) throw InvalidOperationException("The audio clip '" + name_ + "' was destroyed.");
  return data_;
}

// Reports a destroyed clip by returning false, where Data and WritableData throw. Otherwise it
// copies whole frames only. For a stereo clip of 10 frames, offset 8 and room for 7 floats, it
// starts at sample 16, wants 6, finds 4 left and copies 4.
bool AudioClip::GetData(std::span<float> out, int64_t offsetFrames) const {
  if (!IsAlive()) return false;
  // An offset outside the clip is no failure: nothing is written and out keeps its contents. It
  // also keeps the subtraction below from wrapping.
  if (offsetFrames < 0 || offsetFrames >= frames_) return true;
  const size_t from = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
  const size_t wanted = out.size() - out.size() % static_cast<size_t>(channels_);
  // Near the end of the clip the rest of out is left untouched, not filled with silence.
  const size_t count = std::min(wanted, data_.size() - from);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), count, out.begin());
  return true;
}

/* DECODING */

AudioType AudioClip::Sniff(std::span<const uint8_t> b) {
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0) {
    return AudioType::Wav;
  }
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return AudioType::OggVorbis;
  if (b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) return AudioType::Mpeg;
  // An MPEG frame starts with eleven set bits: all of the first byte and the top three of the
  // second, as in FF FB. It is tested after the longer signatures because two bytes are weak
  // evidence.
  if (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return AudioType::Mpeg;
  return AudioType::Unknown;
}

AudioType AudioClip::TypeOfPath(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot in a directory name is no extension: in "v1.2/tap" the dot comes before the slash, so
  // the type is unknown and Decode looks at the bytes instead.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return AudioType::Unknown;
  std::string ext(path.substr(dot));
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".wav") return AudioType::Wav;
  if (ext == ".ogg") return AudioType::OggVorbis;
  if (ext == ".mp3") return AudioType::Mpeg;
  return AudioType::Unknown;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, AudioType type, std::string name) {
  // Only an unknown type is sniffed; a type given by the caller is final, and its decoder fails if
  // the bytes do not match.
  if (type == AudioType::Unknown) type = Sniff(bytes);
  switch (type) {
    case AudioType::Wav:
      return DecodeWav(bytes, std::move(name));
    case AudioType::OggVorbis:
      return DecodeOggVorbis(bytes, std::move(name));
    case AudioType::Mpeg:
      return DecodeMpeg(bytes, std::move(name));
    case AudioType::Unknown:
      break;
  }
  throw Bad("Not a sound of a known format", name);
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const uint8_t> b, std::string name) {
  if (Sniff(b) != AudioType::Wav) throw Bad("Not a RIFF/WAVE file", name);
  const uint8_t* fmt = nullptr;
  size_t fmtSize = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Chunks start after the 12-byte RIFF header and may come in any order, so both are located
  // before either is read. Other chunks are skipped, and if one repeats, the last counts.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint8_t* chunk = b.data() + at;
    const size_t declared = U32(chunk + 4);
    const size_t available = b.size() - (at + 8);
    const size_t size = std::min(declared, available);  // a truncated last chunk keeps what is there
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // Nothing can follow a chunk that runs past the end of the bytes.
    if (declared > available) break;
    // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + declared + (declared & 1);  // chunks are padded to an even length
  }
  // The fields read below reach up to byte 15 of the chunk.
  if (!fmt || fmtSize < 16) throw Bad("WAV file without a format chunk", name);
  if (!data) throw Bad("WAV file without a data chunk", name);
  uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  // A rate above the int range turns negative here and is refused below.
  const int rate = static_cast<int>(U32(fmt + 4));
  const int blockAlign = U16(fmt + 12);
  const int bits = U16(fmt + 14);
  if (format == kWaveExtensible) {
    // The sub-format starts at byte 24 and two bytes of it are read, hence 26.
    if (fmtSize < 26) throw Bad("WAV extensible format chunk too short", name);
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  const bool isFloat = format == kWaveFloat;
  if (format != kWavePcm && !isFloat) throw Bad("WAV encoding " + std::to_string(format) + " is not supported", name);
  const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) throw Bad("WAV sample size of " + std::to_string(bits) + " bits is not supported", name);
  if (channels <= 0 || rate <= 0) throw Bad("WAV file with no channels or no sample rate", name);
  const int bytesPerSample = bits / 8;
  // With channels and sample size already known to be positive, this also rules out a zero divisor
  // below and keeps the sample reads inside the data chunk.
  if (blockAlign != channels * bytesPerSample) throw Bad("WAV block size does not match its format", name);

  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames and leave 2
  // bytes.
  const size_t frames = dataSize / static_cast<size_t>(blockAlign);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = ReadPcm(data + i * static_cast<size_t>(bytesPerSample), bits, isFloat);
  }
  return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::DecodeOggVorbis(std::span<const uint8_t> b, std::string name) {
  // The decoder takes the length as an int.
  if (b.empty() || b.size() > static_cast<size_t>(INT32_MAX)) throw Bad("Not an Ogg Vorbis stream", name);
  const auto headers = FirstOggPackets(b);
  if (headers.size() < 2 || !CommentHeaderHolds(headers[1])) throw Bad("Not an Ogg Vorbis stream (bad headers)", name);
  // The decoder takes all its memory from a buffer of ours: left to malloc, it loses
  // its scratch memory on some broken setup headers. The first buffer has room for
  // the comments whatever their number; a stream whose setup needs more fails with
  // VORBIS_outofmem and is opened again with a larger one, up to a bound no real
  // stream comes near (a few hundred kilobytes is usual).
  constexpr size_t kMaxArena = 64 * 1024 * 1024;
  // Bounds the first arena, which grows with eight times the header size, and keeps its size
  // within the int the decoder takes.
  if (headers[0].size() + headers[1].size() > kMaxArena / 8) throw Bad("Ogg Vorbis headers too large", name);
  const size_t firstArena = 256 * 1024 + 8 * (headers[0].size() + headers[1].size());
  std::vector<char> arena;
  int error = 0;
  stb_vorbis* v = nullptr;
  // Headers near their limit make the first arena slightly larger than kMaxArena; the max still
  // grants that size one attempt.
  for (size_t size = firstArena; !v && size <= std::max(kMaxArena, firstArena); size *= 2) {
    arena.assign(size, 0);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(size)};
    v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, &alloc);
    // More memory cures only an out-of-memory error; any other would come back at every size.
    if (!v && error != VORBIS_outofmem) break;
  }
  if (!v) throw Bad("Not an Ogg Vorbis stream (error " + std::to_string(error) + ")", name);
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int channels = info.channels;
  const int rate = static_cast<int>(info.sample_rate);
  std::vector<float> samples;
  // The length is what the last page claims; reserve no more than the bytes could
  // plausibly hold and let a longer stream grow the vector.
  const size_t claimed = static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) * static_cast<size_t>(std::max(channels, 0));
  // A 1,000-byte stream reserves 64,000 floats at most, whatever length it claims.
  samples.reserve(std::min(claimed, b.size() * 64));
  std::vector<float> block(4096 * static_cast<size_t>(std::max(channels, 1)));
  for (;;) {
    // Takes the buffer size in floats but returns frames per channel, hence the multiplication
    // below. Zero marks the end of the stream.
    const int frames = stb_vorbis_get_samples_float_interleaved(v, channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
  }
  // The decoder lives inside the arena, so it is closed while that still exists.
  stb_vorbis_close(v);
  if (channels <= 0 || rate <= 0) throw Bad("Ogg Vorbis stream with no channels or no sample rate", name);
  return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::DecodeMpeg(std::span<const uint8_t> b, std::string name) {
  EnsureMpg123();
  int err = MPG123_OK;
  // The handle is freed on every way out, including the throws below.
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
  if (!h) throw Bad(std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(err), name);
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
  // The whole stream is fed at once, so the reads below need no further input.
  if (mpg123_open_feed(h.get()) != MPG123_OK || mpg123_feed(h.get(), b.data(), b.size()) != MPG123_OK) {
    throw Bad("MP3 stream could not be opened", name);
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  std::vector<float> samples;
  std::vector<unsigned char> block(16384);
  for (;;) {
    size_t done = 0;
    const int rc = mpg123_read(h.get(), block.data(), block.size(), &done);
    if (rc == MPG123_NEW_FORMAT) {
      mpg123_getformat(h.get(), &rate, &channels, &encoding);
      // The bytes are copied into floats as they are, so any other encoding would give noise.
      if (encoding != MPG123_ENC_FLOAT_32) throw Bad("MP3 decoder gave no float samples", name);
    }
    // Tested before the return code, because the call that reports the end may still deliver
    // samples.
    if (done > 0) {
      const size_t count = done / sizeof(float);
      const size_t old = samples.size();
      samples.resize(old + count);
      std::memcpy(samples.data() + old, block.data(), count * sizeof(float));
    }
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
    // Having had all its input, the decoder asks for more when it runs dry, so NEED_MORE is a
    // normal end here.
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
    throw Bad(std::string("MP3 stream does not decode: ") + mpg123_plain_strerror(rc), name);
  }
  // Both are still 0 when no format was ever reported, as with bytes that hold no MPEG frame.
  if (channels <= 0 || rate <= 0) throw Bad("No MPEG audio frames", name);
  // The constructor refuses a partial frame, so 7 stereo samples are cut to 6.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(samples));
}

}  // namespace engine
