// Audio: WAV header parsing, playback length on real time, one-shot overlays,
// the listener volume and what reaches the output.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/audio.h"
#include "support/scenario.h"

namespace {

// Tests sound from bytes to output. The first part builds small WAV files in memory, with
// selectable defects, and checks the clip or the refusal that ParseWav returns. The second writes
// such files into a temporary project, boots a scene with three sources and steps frames of 1/60 s
// to see when playback ends. An output that writes a journal shows which starts, stops and volume
// changes leave the sources.
void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, which keeps the whole value little-endian as RIFF requires: 8000 (0x1F40)
// becomes 40 1F 00 00.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The defaults describe a valid file of 4000 frames at 8000 Hz, 0.5 s long, so each case names
// only what differs.
struct WavSpec {
    uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 4000;
    bool listChunk = false;     // an odd-sized chunk before the data
    int64_t dataSizeDelta = 0;  // declared data size minus the real one
};

// A RIFF/WAVE file as bytes; silence as samples.
std::string Wav(const WavSpec& w) {
    // Bytes per frame over all channels: 2 for the default, 6 for 24-bit stereo.
    const uint32_t block = w.channels * w.bits / 8u;
    const uint32_t data = w.frames * block;
    std::string fmt;
    Put16(fmt, w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    Put32(fmt, w.rate * block);
    Put16(fmt, static_cast<uint16_t>(block));
    Put16(fmt, w.bits);
    // The extension is 22 bytes: 2 for the valid bits, 4 for the channel mask and 16 for the GUID.
    // The chunk grows from 16 to 40 bytes.
    if (w.format == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        Put32(fmt, 0);
        Put16(fmt, 1);  // the sub-format GUID starts with the PCM tag
        fmt.append(14, '\0');
    }
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    if (w.listChunk) {
        // The declared size is 3 but 4 bytes follow. A parser that forgets the padding byte would
        // look for the next chunk one byte early and miss "data".
        body += "LIST";
        Put32(body, 3);
        body += std::string("abc") + '\0';  // padded to even
    }
    body += "data";
    // Added in signed 64-bit so that a negative delta works too; the bytes appended below keep
    // their real size.
    Put32(body, static_cast<uint32_t>(static_cast<int64_t>(data) + w.dataSizeDelta));
    body.append(data, '\0');
    std::string file = "RIFF";
    // The body begins with the WAVE tag, so this size counts everything after the first 8 bytes,
    // as RIFF defines it.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

pf::Status Parse(const std::string& bytes, pf::AudioClip& clip) {
    return pf::ParseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, clip);
}

TEST(WavTest, HeaderGivesTheLengthFromTheDataSize) {
    struct Case {
        WavSpec spec;
        double seconds;
    };
    const Case cases[] = {
        {{}, 0.5},
        {{.channels = 2, .rate = 22050, .bits = 8, .frames = 22050}, 1.0},
        {{.format = 3, .rate = 48000, .bits = 32, .frames = 12000}, 0.25},
        {{.format = 0xFFFE, .channels = 2, .rate = 44100, .bits = 24, .frames = 4410}, 0.1},
        {{.frames = 800, .listChunk = true}, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        pf::AudioClip clip;
        const pf::Status status = Parse(Wav(c.spec), clip);
        ASSERT_TRUE(status.ok) << status.reason;
        EXPECT_DOUBLE_EQ(clip.length, c.seconds);
        EXPECT_EQ(clip.channels, c.spec.channels);
        // Samples are held as raw bytes, not as decoded values: 4410 stereo frames of 24 bits give
        // 26460.
        EXPECT_EQ(clip.samples.size(), c.spec.frames * c.spec.channels * c.spec.bits / 8u);
        EXPECT_EQ(clip.floatSamples, c.spec.format == 3);
    }
}

TEST(WavTest, BadFilesAreRefusedWithAReason) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // With no frames the file ends in the data chunk's tag and size, 8 bytes in all, so cutting
    // them leaves a valid format chunk and nothing after it.
    std::string noData = Wav({.frames = 0});
    noData.resize(noData.size() - 8);  // drop the data chunk header
    // Each entry breaks one thing. The delta of 100 declares 8100 bytes where 8000 exist, and the
    // 20-byte cut ends just after the format chunk's size, before any of its content.
    const Case cases[] = {
        {"not a sound at all", "not a RIFF/WAVE file"},
        {Wav({.format = 2}), "unsupported sample format 2"},
        {Wav({.channels = 0}), "bad format"},
        {Wav({.bits = 12}), "bad format"},
        {Wav({.dataSizeDelta = 100}), "the file holds"},
        {noData, "no data chunk"},
        {Wav({}).substr(0, 20), "format chunk too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        pf::AudioClip clip;
        const pf::Status status = Parse(c.bytes, clip);
        EXPECT_FALSE(status.ok);
        EXPECT_NE(status.reason.find(c.reason), std::string::npos) << status.reason;
        EXPECT_TRUE(clip.Empty());
    }
}

// Records what sources send to the output.
class RecordingOutput : public pf::AudioOutput {
public:
    // The journal belongs to the test because SetAudioOutput takes over the output object, leaving
    // the test no pointer to read results from.
    explicit RecordingOutput(std::vector<std::string>& journal) : journal(journal) {}
    void Start(const pf::AudioVoice& v) override { journal.push_back("start " + v.clip->name); }
    void Change(const pf::AudioVoice&) override {}
    void Stop(uint64_t) override { journal.push_back("stop"); }
    void SetMasterVolume(float v) override { journal.push_back("master " + std::to_string(v)); }

private:
    std::vector<std::string>& journal;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.WriteProject({"Init"});
        content.Write("assets/audio/hop.wav", Wav({}));                   // 0.5 s
        content.Write("assets/audio/splash.wav", Wav({.frames = 1600}));  // 0.2 s
        // Passes the RIFF/WAVE check, but the 4 bytes left are too few for a chunk header, so no
        // format chunk is found.
        content.Write("assets/audio/broken.wav", "RIFF....WAVEjunk");
        content.WriteScene("Init", R"([
            {"name": "Frog", "components": [{"type": "AudioSource",
                "settings": {"clip": "asset:assets/audio/hop.wav", "playOnAwake": false, "volume": 1.5}}]},
            {"name": "Music", "components": [{"type": "AudioSource",
                "settings": {"clip": "asset:assets/audio/hop.wav", "loop": true}}]},
            {"name": "Bad", "components": [{"type": "AudioSource",
                "settings": {"clip": "asset:assets/audio/broken.wav", "playOnAwake": false}}]}])");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    // Time scale, output and listener volume are global and would otherwise leak into the next
    // test.
    void TearDown() override {
        pf::Time::SetTimeScale(1);
        pf::SetAudioOutput(nullptr);
        pf::AudioListener::SetVolume(1);
    }
    // Dereferences without a check, so the name must be an active object of the scene above that
    // has an AudioSource.
    pf::AudioSource& Source(const char* name) { return *pf::Find(name)->GetComponent<pf::AudioSource>(); }

    pf::LogCapture log;  // the whole test, boot included
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthInRealTimeEvenWhilePaused) {
    pf::Time::SetTimeScale(0.f);
    pf::AudioSource& frog = Source("Frog");
    EXPECT_EQ(frog.Volume(), 1.f);  // clamped from the scene's 1.5
    frog.Play();
    // 29 frames are 0.483 s, just short of the 0.5 s clip; two more make 0.517 s.
    scenario->Step(29);
    EXPECT_TRUE(frog.IsPlaying());
    EXPECT_NEAR(frog.Time(), 29.0 / 60.0, 1e-5);
    scenario->Step(2);
    EXPECT_FALSE(frog.IsPlaying());

    frog.SetPitch(2.f);  // twice as fast: 0.25 s
    frog.Play();
    // 14 frames are 0.233 s and 16 are 0.267 s, either side of the halved length.
    scenario->Step(14);
    EXPECT_TRUE(frog.IsPlaying());
    scenario->Step(2);
    EXPECT_FALSE(frog.IsPlaying());

    pf::AudioSource& music = Source("Music");  // looping, started on enable
    EXPECT_TRUE(music.IsPlaying());
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    const double at = music.Time();
    scenario->Step(10);
    EXPECT_EQ(music.Time(), at);
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    music.GetGameObject().SetActive(false);  // disabling silences it
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlayWithoutReplacingTheClip) {
    std::vector<std::string> journal;
    // Installed after boot, so Music, already playing, has no start entry; the journal opens with
    // the current master volume instead.
    pf::SetAudioOutput(std::make_unique<RecordingOutput>(journal));
    pf::AudioSource& frog = Source("Frog");
    const pf::ClipPtr splash = pf::LoadClip("assets/audio/splash.wav");
    EXPECT_NEAR(splash->length, 0.2, 1e-9);
    frog.Play();
    frog.PlayOneShot(splash, 0.5f);
    frog.PlayOneShot(splash);
    EXPECT_EQ(frog.Clip()->name, "assets/audio/hop.wav");
    EXPECT_EQ(frog.OneShotCount(), 2);
    // 13 frames are 0.217 s, past the 0.2 s splashes but not the hop.
    scenario->Step(13);  // the splashes end, the hop goes on
    EXPECT_EQ(frog.OneShotCount(), 0);
    EXPECT_TRUE(frog.IsPlaying());
    scenario->Step(20);
    EXPECT_FALSE(frog.IsPlaying());
    // The first two stops are the splashes and the last is the hop, which ends within the 33
    // frames (0.55 s) stepped in total.
    EXPECT_EQ(journal, (std::vector<std::string>{"master 1.000000", "start assets/audio/hop.wav",
                                                 "start assets/audio/splash.wav",
                                                 "start assets/audio/splash.wav", "stop", "stop", "stop"}));

    pf::AudioListener::SetVolume(3.f);
    EXPECT_EQ(pf::AudioListener::Volume(), 1.f);
    pf::AudioListener::SetVolume(0.25f);
    EXPECT_EQ(journal.back(), "master 0.250000");
}

TEST_F(AudioTest, BadOrMissingClipsAreLoggedAndPlayNothing) {
    EXPECT_TRUE(log.Contains("audio clip \"assets/audio/broken.wav\": no format chunk"));
    // A failed load still returns a clip object, an empty one, so callers can dereference the
    // result.
    EXPECT_TRUE(pf::LoadClip("assets/audio/missing.wav")->Empty());
    EXPECT_TRUE(log.Contains("assets/audio/missing.wav"));
    pf::AudioSource& bad = Source("Bad");
    EXPECT_TRUE(bad.Clip()->Empty());
    bad.Play();
    bad.Play();
    EXPECT_FALSE(bad.IsPlaying());
    // Play was called twice, yet the warning appears once per source.
    EXPECT_EQ(log.Count("is empty; nothing plays"), 1);
    // Null is accepted in both calls: the one-shot is logged and adds no voice.
    bad.SetClip(nullptr);
    bad.PlayOneShot(nullptr);
    EXPECT_EQ(bad.OneShotCount(), 0);
    EXPECT_TRUE(log.Contains("one-shot without a clip"));
}

}  // namespace
