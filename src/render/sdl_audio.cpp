/*
 * Opens one SDL playback device and feeds it from a mixer that other code changes through the
 * AudioOutput methods. OpenSdlAudio creates the object, opens the device and hands over ownership
 * only when that worked. The caller's thread and SDL's audio callback share the mixer, so each
 * change from outside runs under the device lock, which SDL also holds around the callback.
 */
#include "render/sdl_audio.h"

#include <SDL.h>

#include "render/audio_mixer.h"

namespace pf {

namespace {

constexpr int kRate = 48000;   // frames per second
constexpr int kBuffer = 1024;  // frames per callback (about 21 ms)

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() : mixer(kRate) {}
    ~SdlAudioOutput() override {
        // Closing the device ends the callbacks before the mixer they read is destroyed.
        if (device) {
            SDL_CloseAudioDevice(device);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return SDL_GetError();
        }
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBuffer;
        want.callback = &SdlAudioOutput::Fill;
        want.userdata = this;
        // With no allowed changes SDL converts to the hardware's format itself, so Fill can count
        // on stereo floats.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device) {
            return SDL_GetError();
        }
        // SDL opens devices paused; callbacks start here.
        SDL_PauseAudioDevice(device, 0);
        return "";
    }

    void Start(const AudioVoice& voice) override {
        Locked([&] { mixer.Start(voice); });
    }
    void Change(const AudioVoice& voice) override {
        Locked([&] { mixer.Change(voice); });
    }
    void Stop(uint64_t voiceId) override {
        Locked([&] { mixer.Stop(voiceId); });
    }
    void SetMasterVolume(float volume) override {
        Locked([&] { mixer.SetMasterVolume(volume); });
    }

private:
    template <class F>
    void Locked(F&& f) {
        SDL_LockAudioDevice(device);
        f();
        SDL_UnlockAudioDevice(device);
    }

    static void Fill(void* self, Uint8* stream, int bytes) {
        auto* output = static_cast<SdlAudioOutput*>(self);
        // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
        output->mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;
};

}  // namespace

SdlAudioResult OpenSdlAudio() {
    auto output = std::make_unique<SdlAudioOutput>();
    SdlAudioResult result;
    result.error = output->Open();
    if (result.error.empty()) {
        result.output = std::move(output);
    }
    return result;
}

}  // namespace pf
