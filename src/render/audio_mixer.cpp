/*
 * Sums the playing voices into one stereo buffer, resampling each clip by stepping a fractional
 * read position through it. Start, Change and Stop edit a map keyed by voice id. Mix walks that
 * map, reads clip data through ClipSample, and erases finished voices; read positions carry over
 * from one Mix to the next.
 */
#include "render/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf {

AudioMixer::AudioMixer(int outputRate) : outputRate(std::max(outputRate, 1)) {}

void AudioMixer::Place(Playing& p, const AudioVoice& voice) {
    p.voice = voice;
    // Seconds become clip frames: 0.5 s at 44100 Hz is frame 22050.
    p.frame = voice.position * voice.clip->sampleRate;
}

void AudioMixer::Start(const AudioVoice& voice) {
    if (!voice.clip || voice.clip->Empty()) {
        return;
    }
    // An id that is already playing is overwritten and begins again at the new voice's position.
    Place(voices[voice.id], voice);
}

void AudioMixer::Change(const AudioVoice& voice) {
    // An unknown id is not added here. Place also resets the read position, so voice.position must
    // hold the point to carry on from.
    if (auto it = voices.find(voice.id); it != voices.end() && voice.clip && !voice.clip->Empty()) {
        Place(it->second, voice);
    }
}

void AudioMixer::Stop(uint64_t voiceId) {
    voices.erase(voiceId);
}

void AudioMixer::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.f, 1.f);
}

float ClipSample(const AudioClip& clip, int64_t frame, int channel) {
    const int bytes = clip.bitsPerSample / 8;
    if (bytes <= 0 || clip.channels <= 0 || frame < 0) {
        return 0.f;
    }
    const size_t at =
        (static_cast<size_t>(frame) * static_cast<size_t>(clip.channels) + static_cast<size_t>(channel)) *
        static_cast<size_t>(bytes);
    if (at + static_cast<size_t>(bytes) > clip.samples.size()) {
        return 0.f;
    }
    const uint8_t* p = clip.samples.data() + at;
    if (clip.floatSamples) {
        if (bytes == 4) {
            float f = 0.f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d = 0.0;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (bytes) {
        case 1:
            return (static_cast<float>(p[0]) - 128.f) / 128.f;  // 8-bit WAV data is unsigned
        case 2:
            return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32768.f;
        case 3: {
            // The three bytes fill the top of the word so that the right shift brings the sign
            // down: FF FF FF becomes -1.
            const int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8;
            return static_cast<float>(v) / 8388608.f;
        }
        default: {
            const int32_t v =
                static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(v) / 2147483648.f;
        }
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    for (auto it = voices.begin(); it != voices.end();) {
        Playing& p = it->second;
        const AudioClip& clip = *p.voice.clip;
        const int frameBytes = std::max(1, clip.channels * clip.bitsPerSample / 8);
        const auto length = static_cast<double>(clip.samples.size() / static_cast<size_t>(frameBytes));
        // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz moves 0.91875
        // frames each time.
        const double step = p.voice.pitch * clip.sampleRate / outputRate;
        const float gain = p.voice.volume * master;
        bool ended = false;
        for (int f = 0; f < frames && !p.voice.paused && step > 0; ++f) {
            if (p.frame >= length) {
                if (!p.voice.loop || length <= 0) {
                    ended = true;
                    break;
                }
                // Keeping the overshoot holds the loop in time: position 100.5 in a 100-frame clip
                // wraps to 0.5.
                p.frame = std::fmod(p.frame, length);
            }
            const auto index = static_cast<int64_t>(p.frame);
            const float left = ClipSample(clip, index, 0);
            const float right = clip.channels > 1 ? ClipSample(clip, index, 1) : left;
            out[f * 2] += left * gain;
            out[f * 2 + 1] += right * gain;
            p.frame += step;
        }
        // Catches a voice that used up its last frame just as the buffer filled, so it goes now
        // and not in the next Mix.
        if (!p.voice.loop && p.frame >= length) {
            ended = true;
        }
        it = ended ? voices.erase(it) : std::next(it);
    }
    // Clamping waits for the full sum: 0.8 + 0.7 - 0.5 gives 1.0, while clamping after each voice
    // would give 0.5.
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.f, 1.f);
    }
}

}  // namespace pf
