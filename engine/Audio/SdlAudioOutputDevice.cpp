#include "engine/Audio/SdlAudioOutputDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The sound library prints its configuration errors on stderr, eight lines where there
// is no card; the failure is reported as one line by whoever opens the device. SDL loads
// the library by itself, so its handler is set through the loader, when it is there.
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibrary() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(&IgnoreSoundLibraryError);
    }
    return true;  // the library stays loaded for the process, like SDL's own handle to it
  }();
  (void)done;
}

}  // namespace

std::unique_ptr<SdlAudioOutputDevice> SdlAudioOutputDevice::Open(std::string* error) { return Open(Settings{}, error); }

std::unique_ptr<SdlAudioOutputDevice> SdlAudioOutputDevice::Open(const Settings& settings, std::string* error) {
  auto fail = [error](std::string what) {
    if (error) *error = std::move(what);
    return nullptr;
  };
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  std::unique_ptr<SdlAudioOutputDevice> device(new SdlAudioOutputDevice());
  SDL_AudioSpec want{};
  want.freq = settings.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(std::clamp(settings.channels, 1, 8));
  want.samples = 1024;
  want.callback = &SdlAudioOutputDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec got{};
  // Rate and channel count follow the card; the sample format stays float.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device->device_ == 0) {
    std::string what = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(what));
  }
  device->sampleRate_ = got.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "";
  const auto frames = static_cast<size_t>(std::max(1.0, std::ceil(settings.bufferSeconds * got.freq)));
  device->ring_ = std::make_unique<AudioRingBuffer>(got.channels, std::max<size_t>(frames, got.samples));
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioOutputDevice::~SdlAudioOutputDevice() {
  // Closing waits for a running callback, so the ring outlives every read of it.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last SDL user also ends SDL's own helpers (its D-Bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlAudioOutputDevice::Write(std::span<const float> interleaved) { ring_->Write(interleaved); }

void SdlAudioOutputDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioOutputDevice*>(self);
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float));
  device->ring_->Read(out);
}

}  // namespace engine
