// Applying a quality level to a crowded scene and playing many sound effects
// in one frame.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/runtime.h"
#include "settings/kvalita_manager.h"
#include "settings/kvalita_ovladani.h"
#include "settings/kvalita_system.h"
#include "settings/zvuk.h"

namespace {

constexpr float kDt = 1.f / 60.f;
// The top level written below lists effects up to /E199, so a smaller count would leave it naming
// objects the scene does not hold.
constexpr int kEfekty = 200;
constexpr int kObjekty = 500;
constexpr int kMaterialy = 200;
constexpr int kZvuky = 100;

// `seconds` of 8-bit mono silence at 8 kHz.
std::string TichyWav(double seconds) {
    // Appends v lowest byte first, as RIFF numbers are little-endian whatever the host: put(s,
    // 8000, 4) adds 40 1F 00 00.
    const auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    };
    const auto frames = static_cast<uint32_t>(seconds * 8000);
    std::string body = "WAVEfmt ";
    // The fmt chunk is 16 bytes: PCM, one channel, 8000 frames/s, 8000 bytes/s, 1 byte per frame,
    // 8 bits per sample. Rate, byte rate and frame size depend on each other and must change
    // together.
    put(body, 16, 4);
    put(body, 1, 2);
    put(body, 1, 2);
    put(body, 8000, 4);
    put(body, 8000, 4);
    put(body, 1, 2);
    put(body, 8, 2);
    body += "data";
    put(body, frames, 4);
    // Unsigned 8-bit samples have their zero level at 0x80; zero bytes would be a constant full
    // negative level.
    body.append(frames, static_cast<char>(0x80));
    std::string file = "RIFF";
    // The RIFF size counts what follows the size field, so it is taken from the finished body: for
    // 0.2 s, 36 bytes of headers and 1600 of samples give 1636.
    put(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

// Writes a whole project into a new temporary folder and removes it when destroyed. Declare it
// before the runtime, so that the runtime is destroyed first and the folder outlives it.
class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        std::filesystem::create_directories(dir + "/assets/audio");
        std::filesystem::create_directories(dir + "/assets/materials");
        std::ofstream(dir + "/assets/audio/a.wav", std::ios::binary) << TichyWav(0.2);
        std::ofstream(dir + "/assets/materials/a.json") << R"({"color": "#FF0000"})";
        std::ofstream(dir + "/assets/materials/b.json") << R"({"color": "#00FF00"})";
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"},)"
               R"( {"name": "Level", "file": "scenes/Level.json"}]})";
        std::ofstream(dir + "/scenes/Init.json") << R"({"format": "pondhop-scene/1", "objects": []})";
        // Unlike the temporary streams above, which close at the end of their statement, this one
        // closes when the constructor returns; the scene file is complete only then.
        std::ofstream out(dir + "/scenes/Level.json");
        out << R"({"format": "pondhop-scene/1", "objects": [)"
            << R"({"name": "SYSTEM", "components": [{"type": "KvalitaSystem", "settings": {"defaultniGrafika": [{}, {}, {}]}}]})";
        for (int i = 0; i < kEfekty; ++i) {
            out << R"(, {"name": "E)" << i
                << R"(", "components": [{"type": "ImageEffect", "enabled": false, "settings": {"effect": "Bloom"}}]})";
        }
        // Builds one effect group as JSON: skupina("Desktop", 100, 100) lists /E100#ImageEffect to
        // /E199#ImageEffect, with a comma before each entry but the first.
        const auto skupina = [&](const char* typ, int od, int pocet) {
            std::string s = std::string(R"({"typGrafiky": ")") + typ + R"(", "aktivniEfekty": [)";
            for (int i = od; i < od + pocet; ++i) {
                s += (i > od ? ", \"/E" : "\"/E") + std::to_string(i) + "#ImageEffect\"";
            }
            return s + "]}";
        };
        // Each level repeats the groups of the one below and adds one: 50 effects at level 0, 100
        // at level 1 and all 200 at level 2.
        out << R"(, {"name": "Kvalita", "components": [{"type": "KvalitaManager", "settings": {"stupne": [)"
            << R"({"popis": "0", "efekty": [)" << skupina("Zakladni", 0, 50) << "]},"
            << R"({"popis": "1", "antialiasingOverride": "x2", "efekty": [)" << skupina("OpenGLES3", 50, 50)
            << ", " << skupina("Zakladni", 0, 50) << "]},"
            << R"({"popis": "2", "antialiasingOverride": "x4", "efekty": [)" << skupina("Desktop", 100, 100)
            << ", " << skupina("OpenGLES3", 50, 50) << ", " << skupina("Zakladni", 0, 50) << "]}]}}]}";
        for (int i = 0; i < kObjekty; ++i) {
            out << R"(, {"name": "O)" << i << R"(", "components": [{"type": "KvalitaObjekt", "settings": {)"
                << R"("minimalniStupenGrafiky": )" << i % 3 << R"(}}]})";
        }
        for (int i = 0; i < kMaterialy; ++i) {
            out << R"(, {"name": "M)" << i << R"(", "mesh": {"primitive": "box"}, "components": [)"
                << R"({"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/a.json"]}},)"
                << R"( {"type": "KvalitaMaterial", "settings": {"typPorovnani": "vyssi", "stupenGrafiky": 1,)"
                << R"( "novyMaterial": "asset:assets/materials/b.json"}}]})";
        }
        for (int i = 0; i < kZvuky; ++i) {
            out << R"(, {"name": "Z)" << i
                << R"(", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},)"
                << R"( {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/a.wav"], "hlasitostOneShot": [0.5, 1]}}]})";
        }
        out << R"(, {"name": "Ovladani", "components": [{"type": "KvalitaOvladani"}]}]})";
    }
    ~Content() { std::filesystem::remove_all(dir); }
    std::string dir;
};

// Boots the Level scene and runs its first frame outside the timed loop. On failure it marks the
// benchmark as skipped and returns null, and the caller must return without using the runtime.
std::unique_ptr<pf::Runtime> Spust(const Content& content, benchmark::State& state) {
    // The benchmark library may call a benchmark function several times to settle its iteration
    // count, so registration sits in a static initialiser that runs once per process.
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(content.dir, 1, errors);
    if (!runtime || !runtime->Boot("Level")) {
        state.SkipWithError("the bench scene does not load");
        return nullptr;
    }
    runtime->Frame(kDt);
    return runtime;
}

// One level change from the settings panel: the manager's preset, anti-aliasing,
// fog and effect groups, then every quality object and material of the scene.
void BM_KvalitaZmenaStupne(benchmark::State& state) {
    Content content;
    pf::LogCapture ticho;
    auto runtime = Spust(content, state);
    if (!runtime) {
        return;
    }
    auto* ovladani = pf::FindObjectOfType<pondhop::KvalitaOvladani>();
    // The flag is static and outlives the runtime, so it is set only once the load has succeeded
    // and cleared after the loop; otherwise a later benchmark in this process would inherit it.
    pondhop::KvalitaManager::extreme = true;
    int i = 0;
    for (auto _ : state) {
        // i = 0 and 1 press up, 2 and 3 press down. The presses of each four balance, so they do
        // not all push towards one end of the range.
        if (i++ % 4 < 2) {
            ovladani->ProvedTlacitkoNahoru();
        } else {
            ovladani->ProvedTlacitkoDolu();
        }
        // Emptied on each pass, so that the captured messages do not pile up with the number of
        // iterations.
        ticho.Clear();
    }
    pondhop::KvalitaManager::extreme = false;
}
BENCHMARK(BM_KvalitaZmenaStupne)->Unit(benchmark::kMicrosecond);

// The manager alone applying alternate levels.
void BM_KvalitaNastavGrafiku(benchmark::State& state) {
    Content content;
    pf::LogCapture ticho;
    auto runtime = Spust(content, state);
    if (!runtime) {
        return;
    }
    pondhop::KvalitaManager* manager = pondhop::KvalitaManager::instance.Get();
    int i = 0;
    for (auto _ : state) {
        // The level cycles 0, 1, 2, 0, so from the second pass on each call asks for a different
        // level from the one before.
        manager->NastavGrafiku(i++ % 3);
        ticho.Clear();
    }
}
BENCHMARK(BM_KvalitaNastavGrafiku)->Unit(benchmark::kMicrosecond);

// A hundred sound effects in one frame.
void BM_ZvukProved100(benchmark::State& state) {
    Content content;
    auto runtime = Spust(content, state);
    if (!runtime) {
        return;
    }
    const std::vector<pondhop::Zvuk*> zvuky = pf::FindObjectsOfType<pondhop::Zvuk>();
    for (auto _ : state) {
        for (pondhop::Zvuk* z : zvuky) {
            z->Proved();
        }
        // The frame that moves the runtime on and the stops below are left out of the measurement,
        // which covers the Proved calls.
        state.PauseTiming();
        runtime->Frame(kDt);
        for (pondhop::Zvuk* z : zvuky) {
            // The 0.2 s clip lasts 12 frames of 1/60 s, so without the stop, sounds from earlier
            // passes would still be playing when the next pass is timed.
            z->GetComponent<pf::AudioSource>()->Stop();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZvukProved100)->Unit(benchmark::kMicrosecond);

}  // namespace
