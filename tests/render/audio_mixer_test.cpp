// Mixing voices for the sound device: sample formats, channels, volume,
// pitch, looping, pausing and the end of a clip.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/audio_mixer.h"

namespace {

// A clip of `frames` frames whose every sample holds `value` (16-bit unless given).
pf::ClipPtr Clip(int channels, int rate, int frames, std::vector<uint8_t> sample = {0x00, 0x40}) {
    auto clip = std::make_shared<pf::AudioClip>();
    clip->channels = channels;
    clip->sampleRate = rate;
    // The sample's byte count sets the format. The default bytes 0x00, 0x40 are the little-endian
    // 16-bit value 0x4000, which is 16384 / 32768 = 0.5.
    clip->bitsPerSample = static_cast<int>(sample.size()) * 8;
    for (int i = 0; i < frames * channels; ++i) {
        clip->samples.insert(clip->samples.end(), sample.begin(), sample.end());
    }
    // The cast avoids integer division, which would make 10 frames at rate 100 last 0 s instead of
    // 0.1 s.
    clip->length = static_cast<double>(frames) / rate;
    return clip;
}

pf::AudioVoice Voice(uint64_t id, pf::ClipPtr clip) {
    pf::AudioVoice v;
    v.id = id;
    v.clip = std::move(clip);
    return v;
}

std::vector<float> Mix(pf::AudioMixer& m, int frames) {
    // Two floats a frame, left then right, so frame i starts at out[i * 2]. The fill value of 9
    // exposes samples that the mixer leaves unwritten, even where silence is expected.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 9.f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SampleFormats) {
    // Bytes are little-endian and full scale is 1. Unsigned 8-bit is centred on 128: (192 - 128) /
    // 128 = 0.5. The 16-bit value 0xC000 is -16384, and -16384 / 32768 = -0.5.
    const struct {
        std::vector<uint8_t> bytes;
        bool isFloat;
        float expected;
    } cases[] = {
        {{0xC0}, false, 0.5f},                     // 8-bit unsigned
        {{0x00, 0xC0}, false, -0.5f},              // 16-bit
        {{0x00, 0x00, 0x40}, false, 0.5f},         // 24-bit
        {{0x00, 0x00, 0x00, 0xC0}, false, -0.5f},  // 32-bit
    };
    for (const auto& c : cases) {
        const pf::ClipPtr clip = Clip(1, 100, 2, c.bytes);
        EXPECT_FLOAT_EQ(pf::ClipSample(*clip, 1, 0), c.expected) << c.bytes.size() * 8 << " bit";
        EXPECT_FLOAT_EQ(pf::ClipSample(*clip, 2, 0), 0.f) << "past the end";
    }
    auto floats = std::make_shared<pf::AudioClip>();
    floats->channels = 1;
    floats->bitsPerSample = 32;
    // The flag tells float samples from 32-bit integers, which have the same sample size.
    floats->floatSamples = true;
    const float value = -0.25f;
    floats->samples.resize(4);
    std::memcpy(floats->samples.data(), &value, 4);
    EXPECT_FLOAT_EQ(pf::ClipSample(*floats, 0, 0), -0.25f);
}

TEST(AudioMixer, VolumeChannelsAndSumming) {
    // The mixer runs at the rate of the clips, so at normal pitch each output frame uses one clip
    // frame.
    pf::AudioMixer m(100);
    pf::AudioVoice mono = Voice(1, Clip(1, 100, 50));  // 0.5 in every sample
    mono.volume = 0.5f;
    m.Start(mono);
    auto out = Mix(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f) << "mono plays on both sides";

    m.Start(Voice(2, Clip(2, 100, 50)));
    m.SetMasterVolume(0.5f);
    out = Mix(m, 4);
    EXPECT_FLOAT_EQ(out[0], (0.25f + 0.5f) * 0.5f);
    m.SetMasterVolume(1.f);
    m.Start(Voice(3, Clip(1, 100, 50)));
    m.Start(Voice(4, Clip(1, 100, 50)));
    // The four voices add up to 0.25 + 3 * 0.5 = 1.75 before clipping. Voice 1 has played only 9
    // of its 50 frames by now, so the count below depends on the Stop calls alone.
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], 1.f) << "the sum is clipped to 1";
    m.Stop(2);
    m.Stop(3);
    m.Stop(4);
    EXPECT_EQ(m.VoiceCount(), 1);
}

TEST(AudioMixer, PitchLoopPauseAndEnd) {
    pf::AudioMixer m(100);
    pf::AudioVoice fast = Voice(1, Clip(1, 100, 10));
    fast.pitch = 2.f;
    m.Start(fast);
    auto out = Mix(m, 8);
    // At pitch 2, output frame i reads clip frame 2 * i: frame 4 reads 8, and frame 5 would read
    // 10, just past the last frame.
    EXPECT_FLOAT_EQ(out[4 * 2], 0.5f) << "frame 8 of 10";
    EXPECT_FLOAT_EQ(out[5 * 2], 0.f) << "ended at frame 10";
    EXPECT_EQ(m.VoiceCount(), 0) << "a finished voice is dropped";

    pf::AudioVoice looped = Voice(2, Clip(1, 100, 10));
    looped.loop = true;
    looped.position = 0.05;  // (s) half way
    m.Start(looped);
    // Playback starts at 0.05 s * 100 = frame 5, so 30 frames pass the end of the clip three
    // times; output frame 29 reads (5 + 29) mod 10 = frame 4.
    out = Mix(m, 30);
    EXPECT_FLOAT_EQ(out[29 * 2], 0.5f);
    EXPECT_EQ(m.VoiceCount(), 1);

    looped.paused = true;
    // The changed voice keeps its id of 2, so it replaces the state of the running voice and the
    // count stays at 1.
    m.Change(looped);
    out = Mix(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_EQ(m.VoiceCount(), 1) << "a paused voice stays";

    m.Start(Voice(3, std::make_shared<pf::AudioClip>()));
    // The one voice counted is the paused one.
    EXPECT_EQ(m.VoiceCount(), 1) << "an empty clip plays nothing";
}

}  // namespace
