/*
 * Decodes WAV bytes into cached clips and runs the sound sources that play them through one
 * replaceable output. A source keeps its own clock: it announces voices to the output with Start,
 * Change and Stop, and OnUpdate works out from frame time when a voice has ended, without asking
 * the output. Each voice is known to the output by an id, and the source holds one main voice plus
 * a list of one-shots. The output and the master volume are shared by all sources.
 */
#include "platform/render/audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/scene/assets.h"

namespace pf {

// ---- clips ----

namespace {

// Little-endian read; the caller must ensure that at + 4 bytes exist. Each byte is widened before
// shifting, as a top byte of 0x80 or more would not fit a signed int after << 24. Bytes 10 27 00
// 00 (hex) give 10000.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Compares four characters; the array size of 5 counts the literal's terminator, so a tag of
// another length does not compile. The caller checks the bounds.
bool Tag(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

Status Fail(std::string reason) {
    return {false, std::move(reason)};
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Walks the chunks until the data chunk, which must come after the format chunk, and ignores
// unknown ones. `out` is written only once every check has passed, so a failure leaves it as it
// was.
Status ParseWav(std::span<const uint8_t> bytes, AudioClip& out) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        return Fail("not a RIFF/WAVE file");
    }
    uint16_t format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    // Chunks follow the 12-byte header, each padded to an even size.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        const size_t available = bytes.size() - body;
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16 || available < 16) {
                return Fail("format chunk too short");
            }
            format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            sampleRate = static_cast<int>(ReadU32(bytes, body + 4));
            blockAlign = ReadU16(bytes, body + 12);
            bits = ReadU16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || available < 40) {
                    return Fail("extensible format chunk too short");
                }
                // The extensible header only wraps the real format code, so from here on the
                // checks see PCM or float as in a plain header.
                format = ReadU16(bytes, body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat) {
                return Fail("data chunk before the format chunk");
            }
            if (format != kFormatPcm && format != kFormatFloat) {
                return Fail("unsupported sample format " + std::to_string(format) + " (PCM or float only)");
            }
            const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                                     : (bits == 32 || bits == 64);
            // The block size must match exactly, e.g. 2 channels × 16 bits / 8 = 4. This also
            // guarantees a divisor of at least 1 for the frame count below. A rate too large for
            // int has turned negative and is refused here.
            if (channels < 1 || sampleRate < 1 || !bitsOk || blockAlign != channels * bits / 8) {
                return Fail("bad format: " + std::to_string(channels) + " channel(s), " +
                            std::to_string(sampleRate) + " Hz, " + std::to_string(bits) + " bit, block " +
                            std::to_string(blockAlign));
            }
            if (size > available) {
                return Fail("data chunk declares " + std::to_string(size) + " bytes, the file holds " +
                            std::to_string(available));
            }
            // Whole frames only: 10 data bytes with a block of 4 give 2 frames, and the last 2
            // bytes are dropped.
            const size_t frames = size / static_cast<size_t>(blockAlign);
            out.channels = channels;
            out.sampleRate = sampleRate;
            out.bitsPerSample = bits;
            out.floatSamples = format == kFormatFloat;
            out.samples.assign(
                bytes.begin() + static_cast<std::ptrdiff_t>(body),
                bytes.begin() + static_cast<std::ptrdiff_t>(body + frames * static_cast<size_t>(blockAlign)));
            out.length = static_cast<double>(frames) / sampleRate;
            return {true, ""};
        }
        // An odd size skips one pad byte: a chunk at 12 with 5 bytes has its body at 20, and the
        // next chunk starts at 26.
        at = body + size + (size & 1u);
    }
    return Fail(haveFormat ? "no data chunk" : "no format chunk");
}

// Does not return null: a clip that can't be read or parsed comes back without samples. Such a
// result is cached too, so a bad file is parsed and logged once, and later calls get the same clip
// object.
ClipPtr LoadClip(std::string_view assetPath) {
    static std::map<std::string, ClipPtr, std::less<>> cache;
    // The full path is part of the key, so an asset path that later resolves to another place gets
    // its own entry.
    const std::string key = Assets::FullPath(assetPath) + "|" + std::string(assetPath);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(assetPath);
    if (const auto* bytes = Assets::Bytes(assetPath)) {
        const Status status = ParseWav(*bytes, *clip);
        if (!status.ok) {
            Log("audio clip \"" + std::string(assetPath) + "\": " + status.reason + "; it plays nothing");
        }
    }
    return cache.emplace(key, std::move(clip)).first->second;
}

// ---- output and listener ----

namespace {
// Holds an output from first use on, so callers need no null check.
std::unique_ptr<AudioOutput>& OutputSlot() {
    static std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
    return output;
}
float& MasterVolume() {
    static float volume = 1.f;
    return volume;
}
// Counts up before returning, so the first id is 1 and a restarted sound never shares an id with
// its predecessor.
uint64_t NextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

AudioOutput& CurrentAudioOutput() {
    return *OutputSlot();
}

// Destroys the previous output, so a reference from CurrentAudioOutput must not be kept across
// this call. Null selects the silent output. The new one is told the master volume at once, since
// it can't know what was set earlier.
void SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    OutputSlot() = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    OutputSlot()->SetMasterVolume(MasterVolume());
}

float AudioListener::Volume() {
    return MasterVolume();
}

void AudioListener::SetVolume(float volume) {
    MasterVolume() = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    CurrentAudioOutput().SetMasterVolume(MasterVolume());
}

// ---- sources ----

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clipAsset)
        .Add("volume", &AudioSource::volume)
        .Add("pitch", &AudioSource::pitch)
        .Add("loop", &AudioSource::loop)
        .Add("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Bind(Methods<AudioSource>& m) {
    m.Add("Play", &AudioSource::Play)
        .Add("Stop", &AudioSource::Stop)
        .Add("Pause", &AudioSource::Pause)
        .Add("UnPause", &AudioSource::UnPause);
}

// Passes the reflected values through the setters to bring them into range. A clip set from code
// stays when no asset is named.
void AudioSource::OnCreate() {
    SetVolume(volume);
    SetPitch(pitch);
    if (clipAsset) {
        clip = LoadClip(clipAsset.path);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

// A disabled source is silent, like a switched-off speaker.
void AudioSource::OnDisable() {
    Stop();
}

AudioVoice AudioSource::MainVoice() const {
    return {voiceId, clip, volume, pitch, loop, paused, position};
}

// One-shots follow later volume and pitch changes of the source. Their volume is recomputed from
// the stored scale, so repeated changes don't compound: scale 0.5 at source volume 0.8 gives 0.4.
void AudioSource::SendChanges() {
    if (playing) {
        CurrentAudioOutput().Change(MainVoice());
    }
    for (const OneShot& s : oneShots) {
        AudioVoice v = s.voice;
        v.volume = volume * s.volumeScale;
        v.pitch = pitch;
        CurrentAudioOutput().Change(v);
    }
}

// Stops the main voice first, because OnUpdate reads the length of `clip` while `playing` is set.
// One-shots hold their own clips and play on.
void AudioSource::SetClip(ClipPtr newClip) {
    if (playing) {
        CurrentAudioOutput().Stop(voiceId);
        playing = false;
    }
    clip = std::move(newClip);
    position = 0;
    reportedNoClip = false;
}

void AudioSource::SetVolume(float v) {
    volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    SendChanges();
}

// Non-finite input falls back to normal pitch, whereas SetVolume falls back to silence.
void AudioSource::SetPitch(float p) {
    pitch = std::isfinite(p) ? std::clamp(p, -3.f, 3.f) : 1.f;
    SendChanges();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    SendChanges();
}

// Restarts from the beginning if already playing, under a new voice id; running one-shots are
// untouched. The missing-clip message appears once until SetClip resets the flag.
void AudioSource::Play() {
    if (!clip || clip->Empty()) {
        if (!reportedNoClip) {
            reportedNoClip = true;
            Log("AudioSource on \"" + Name() + "\": " +
                (clip ? "clip \"" + clip->name + "\" is empty" : std::string("no clip")) + "; nothing plays");
        }
        return;
    }
    if (playing) {
        CurrentAudioOutput().Stop(voiceId);
    }
    voiceId = NextVoiceId();
    playing = true;
    paused = false;
    position = 0;
    startFrame = pf::Time::FrameCount();
    CurrentAudioOutput().Start(MainVoice());
}

void AudioSource::Stop() {
    if (playing) {
        CurrentAudioOutput().Stop(voiceId);
    }
    for (const OneShot& s : oneShots) {
        CurrentAudioOutput().Stop(s.voice.id);
    }
    oneShots.clear();
    playing = false;
    paused = false;
    position = 0;
}

// Affects the main voice only; one-shots keep running.
void AudioSource::Pause() {
    if (playing && !paused) {
        paused = true;
        CurrentAudioOutput().Change(MainVoice());
    }
}

void AudioSource::UnPause() {
    if (playing && paused) {
        paused = false;
        CurrentAudioOutput().Change(MainVoice());
    }
}

void AudioSource::PlayOneShot(ClipPtr oneShot, float volumeScale) {
    if (!oneShot || oneShot->Empty()) {
        Log("AudioSource on \"" + Name() + "\": one-shot " +
            (oneShot ? "clip \"" + oneShot->name + "\" is empty" : std::string("without a clip")) +
            "; nothing plays");
        return;
    }
    if (!IsActiveAndEnabled()) {
        return;  // a disabled source is silent
    }
    OneShot s;
    // Has no upper limit, so a scale above 1 can lift a one-shot over the source's own volume.
    s.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
    s.voice = {NextVoiceId(), std::move(oneShot), volume * s.volumeScale, pitch, false, false, 0};
    s.startFrame = pf::Time::FrameCount();
    CurrentAudioOutput().Start(s.voice);
    oneShots.push_back(std::move(s));
}

void AudioSource::OnUpdate() {
    // Unscaled time keeps sounds advancing while game time is paused. The absolute value makes
    // pitch -2 use up a clip as fast as 2; at pitch 0 nothing advances, so no voice ends by
    // itself.
    const double step = static_cast<double>(pf::Time::UnscaledDeltaTime()) * std::fabs(pitch);
    const uint64_t frame = pf::Time::FrameCount();
    // Skips the frame in which the voice started, as that frame's delta covers time before the
    // sound began.
    if (playing && !paused && frame != startFrame) {
        position += step;
        if (position >= clip->length) {
            if (loop) {
                // Keeps the overshoot so that loops don't drift: 2.2 s in a 2 s clip continues at
                // 0.2 s. The output is not told, as the voice carries on.
                position = std::fmod(position, clip->length);
            } else {
                CurrentAudioOutput().Stop(voiceId);
                playing = false;
                position = 0;
            }
        }
    }
    // Drops each one-shot that has reached its clip's end, after stopping its voice. They never
    // loop, and they advance even while the main voice is paused.
    std::erase_if(oneShots, [&](OneShot& s) {
        if (frame == s.startFrame) {
            return false;
        }
        s.voice.position += step;
        if (s.voice.position < s.voice.clip->length) {
            return false;
        }
        CurrentAudioOutput().Stop(s.voice.id);
        return true;
    });
}

}  // namespace pf
