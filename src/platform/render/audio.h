#pragma once
// Sound: clips read from WAV files, sources that play them, the listener's
// master volume and the output that makes them heard. Playback time runs on
// real time (Time::UnscaledDeltaTime), so music goes on while the game is
// paused. Headless runs use a null output: nothing is heard, time still passes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/status.h"

namespace pf {

template <class T>
class Methods;

struct AudioClip {
    std::string name;  // the asset path
    int channels = 0;
    int sampleRate = 0;  // frames per second
    int bitsPerSample = 0;
    bool floatSamples = false;     // IEEE float data instead of integer PCM
    std::vector<uint8_t> samples;  // interleaved sample data as stored in the file
    double length = 0;             // (s) frames / sample rate; 0 for an empty clip

    bool Empty() const { return length <= 0; }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Reads a RIFF/WAVE file: integer PCM (8, 16, 24, 32 bit) or float (32, 64
// bit), plain or extensible format chunk. `out` keeps its name and receives
// the format, samples and length; on failure it is left empty.
Status ParseWav(std::span<const uint8_t> bytes, AudioClip& out);

// The cached clip of a WAV asset. A missing or bad file logs a line naming
// it and gives an empty clip (nothing plays), never null.
ClipPtr LoadClip(std::string_view assetPath);

// One sound being played, as the output sees it.
struct AudioVoice {
    uint64_t id = 0;
    ClipPtr clip;
    float volume = 1.f;  // 0…1, the listener volume not included
    float pitch = 1.f;   // playback rate
    bool loop = false;
    bool paused = false;
    double position = 0;  // (s) into the clip when started or changed
};

// Where sound goes. The window build installs a real one; calls come from
// the update thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Start(const AudioVoice& voice) = 0;
    virtual void Change(const AudioVoice& voice) = 0;  // volume, pitch, pause or loop changed
    virtual void Stop(uint64_t voiceId) = 0;
    virtual void SetMasterVolume(float volume) = 0;  // 0…1
};

// Hears nothing; the default.
class NullAudioOutput final : public AudioOutput {
public:
    void Start(const AudioVoice&) override {}
    void Change(const AudioVoice&) override {}
    void Stop(uint64_t) override {}
    void SetMasterVolume(float) override {}
};

AudioOutput& CurrentAudioOutput();
// Installs `output` (nullptr: the null output) and tells it the master volume.
// Voices already playing are not moved to it.
void SetAudioOutput(std::unique_ptr<AudioOutput> output);

// The ears of the scene (on the camera). The master volume is process-wide.
class AudioListener : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0…1
};

class AudioSource : public Component {
public:
    // Scene fields: clip ("asset:assets/audio/jump.wav"), volume, pitch, loop, playOnAwake.
    ClipPtr Clip() const { return clip; }
    void SetClip(ClipPtr newClip);  // stops the current clip; nullptr clears
    float Volume() const { return volume; }
    void SetVolume(float v);  // clamped to 0…1
    float Pitch() const { return pitch; }
    void SetPitch(float p);  // -3…3; time runs at |pitch|, 0 holds the sound
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool playOnAwake = true;  // plays on every enable

    // Starts the clip from the beginning. No clip or an empty one: nothing
    // plays (logged once per source).
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // Holds the clip where it is (one-shots run on); UnPause continues it.
    void Pause();
    void UnPause();
    // The clip is playing and not paused; false once its length ÷ |pitch| of
    // real time has passed, unless looping. One-shots do not count.
    bool IsPlaying() const { return playing && !paused; }
    double Time() const { return position; }  // (s) into the clip

    // Plays `oneShot` over whatever plays, at volume × volumeScale; the
    // source's clip is not replaced. Ends by itself after its length.
    void PlayOneShot(ClipPtr oneShot, float volumeScale = 1.f);
    int OneShotCount() const { return static_cast<int>(oneShots.size()); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void Reflect(Fields<AudioSource>& f);
    static void Bind(Methods<AudioSource>& m);

private:
    struct OneShot {
        AudioVoice voice;
        float volumeScale = 1.f;
        uint64_t startFrame = 0;
    };
    AudioVoice MainVoice() const;
    void SendChanges();

    AssetRef clipAsset;
    ClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    double position = 0;
    uint64_t voiceId = 0;
    uint64_t startFrame = 0;  // the frame of Play: time counts from the next one
    std::vector<OneShot> oneShots;
    bool reportedNoClip = false;
};

}  // namespace pf
