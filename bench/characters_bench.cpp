// One frame of 100 creatures in a maze: a third on a route, a third walking
// at random, a third fleeing the player, each with a sight or a distance
// switch, while the player circles among them. Besides the whole frame, the
// counters split it: "logic" is the creatures' and switches' own per-frame
// work and routines, "agents" the agents' update between them (read by
// stopwatch components placed first and last in the frame's order).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_types.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/runtime.h"

namespace {

using Hodiny = std::chrono::steady_clock;

// Moments of the current frame, written by the stopwatch components.
struct Mereni {
    Hodiny::time_point zacatekUpdate;  // before the first OnUpdate
    Hodiny::time_point konecUpdate;    // after the last OnUpdate; the agents move next
    Hodiny::time_point zacatekRutin;   // the first routine of the frame resumes
    Hodiny::time_point konecRutin;     // the first OnLateUpdate, after every routine
    double logika = 0;                 // s summed over the measured frames
    double agenti = 0;
};
Mereni mereni;

// Created first: its OnUpdate opens the frame, its routine (started before
// any creature's) resumes first among the routines, its OnLateUpdate closes them.
class StopkyZacatek : public pf::Component {
public:
    void OnUpdate() override { mereni.zacatekUpdate = Hodiny::now(); }
    void OnStart() override { StartRoutine(Rutina()); }
    void OnLateUpdate() override { mereni.konecRutin = Hodiny::now(); }

private:
    pf::Routine Rutina() {
        while (true) {
            co_await pf::NextFrame{};
            mereni.zacatekRutin = Hodiny::now();
        }
    }
};

// Created last: its OnUpdate ends the frame's updates.
class StopkyKonec : public pf::Component {
public:
    void OnUpdate() override { mereni.konecUpdate = Hodiny::now(); }
};

constexpr float kDt = 1.f / 60.f;
constexpr int kTvoru = 100;
constexpr float kPolovina = 28.f;  // the maze spans ±28 m

// Walls of a maze: every 8 m a wall segment along x or z, gaps between.
std::string Zdi() {
    std::ostringstream out;
    int n = 0;
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            const bool podelX = (i + j) % 2 == 0;
            const float x = static_cast<float>(i) * 8.f + 4.f;
            const float z = static_cast<float>(j) * 8.f;
            const std::string size = podelX ? "[5, 2, 0.6]" : "[0.6, 2, 5]";
            out << R"(, {"name": "Zed )" << n++ << R"(", "nav": "blocking", "transform": {"position": [)" << x
                << ", 1, " << z << R"(]}, "mesh": {"primitive": "box", "size": )" << size
                << R"(}, "components": [{"type": "BoxCollider", "settings": {"size": )" << size << "}}]}";
        }
    }
    return out.str();
}

pf::Vector3 Bod(int i) {
    pf::RandomGenerator rng(static_cast<uint32_t>(i) * 7919u + 1u);
    return {rng.Range(-kPolovina + 2.f, kPolovina - 2.f), 0.f, rng.Range(-kPolovina + 2.f, kPolovina - 2.f)};
}

std::string Text(const pf::Vector3& v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return s.str();
}

// With `tvorove` the creatures carry their character and switch; without, they are bare agents.
std::string Scena(bool tvorove) {
    std::ostringstream out;
    out << R"({"format": "pondhop-scene/1", "objects": [
      {"name": "Stopky", "components": [{"type": "StopkyZacatek"}]},
      {"name": "Podlaha", "nav": "walkable", "transform": {"position": [0, -0.5, 0]}, "mesh": {"primitive": "box", "size": [60, 1, 60]},
       "components": [{"type": "BoxCollider", "settings": {"size": [60, 1, 60]}}]},
      {"name": "Navigace", "components": [{"type": "NavMeshSurface", "settings": {"agentRadius": 0.4, "cellSize": 0.2}}]},
      {"name": "Hrac", "tag": "Player", "components": [{"type": "CapsuleCollider", "settings": {"radius": 0.3, "height": 1}}]},
      {"id": "chozeni", "name": "Chozeni", "components": [{"type": "NavMesh_ChovaniNahodneChozeni", "settings": {"hledani": {"rozsah": 8}, "dalsi": {"typ": "Cas", "hodnota": [1, 3]}}}]},
      {"id": "utek", "name": "Utek", "components": [{"type": "NavMesh_ChovaniUtek", "settings": {"vzdalenost": {"utek": 12}}}]})";
    out << Zdi();
    for (int i = 0; i < kTvoru; ++i) {
        const pf::Vector3 start = Bod(i);
        if (i % 3 == 0) {
            out << R"(, {"id": "trasa)" << i << R"(", "name": "Trasa )" << i
                << R"(", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {
                 "cykly": {"aktivni": true}, "cil": [)";
            for (int k = 0; k < 4; ++k) {
                out << (k ? ", " : "") << R"({"pozice": {"pozice": ["@bod)" << i << "_" << k
                    << R"("]}, "dalsi": {"hodnota": [1, 2]}})";
            }
            out << "]}}]}";
            for (int k = 0; k < 4; ++k) {
                out << R"(, {"id": "bod)" << i << "_" << k
                    << R"(", "name": "Bod", "transform": {"position": )" << Text(Bod(1000 + i * 4 + k))
                    << "}}";
            }
        }
        out << R"(, {"id": "tvor)" << i << R"(", "name": "Tvor )" << i
            << R"(", "tag": "Nepritel", "transform": {"position": )" << Text(start)
            << R"(}, "components": [{"type": "NavMeshAgent", "settings": {"radius": 0.4}})";
        if (tvorove) {
            const std::string chovani = i % 3 == 0   ? "@trasa" + std::to_string(i) + "#NavMesh_ChovaniTrasa"
                                        : i % 3 == 1 ? "@chozeni#NavMesh_ChovaniNahodneChozeni"
                                                     : "@utek#NavMesh_ChovaniUtek";
            out << R"(, {"type": "NavMesh_Postava_V2", "settings": {"chovani": {"chovani": ")" << chovani
                << R"("}}})";
            if (i % 2 == 0) {
                out << R"(, {"type": "NavMesh_ZmenaChovaniViditelnost", "settings": {"aktivni": {"rychlost": {"aktivni": true}, "chovani": {"nemenit": true}},
                       "neaktivni": {"chovani": {"nemenit": true}}, "nastaveni": {"offset": {"agent": [0, 0.8, 0]}, "dohled": {"aktivni": true}}}})";
            } else {
                out << R"(, {"type": "NavMesh_ZmenaChovaniVzdalenost", "settings": {"aktivni": {"rychlost": {"aktivni": true}, "chovani": {"nemenit": true}},
                       "neaktivni": {"chovani": {"nemenit": true}}}})";
            }
        }
        out << "]}";
    }
    out << R"(, {"name": "Stopky Konec", "components": [{"type": "StopkyKonec"}]}]})";
    return out.str();
}

class Content {
public:
    explicit Content(bool tvorove) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pondhop-creature-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"},)"
               R"( {"name": "Level", "file": "scenes/Level.json"}], "tags": ["Player", "Nepritel"],)"
               R"( "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})";
        std::ofstream(dir + "/scenes/Init.json") << R"({"format": "pondhop-scene/1", "objects": []})";
        std::ofstream(dir + "/scenes/Level.json") << Scena(tvorove);
    }
    ~Content() { std::filesystem::remove_all(dir); }
    std::string dir;
};

void Registruj() {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        pf::Types().Register<StopkyZacatek>("StopkyZacatek");
        pf::Types().Register<StopkyKonec>("StopkyKonec");
        return true;
    }();
    (void)registered;
}

// The player circles the maze's centre, 20 m across, once every 20 s.
void PosunHrace(pf::GameObject& hrac, int snimek) {
    const float a = static_cast<float>(snimek) * kDt * 0.314f;
    hrac.GetTransform().SetPosition({10.f * std::cos(a), 0.5f, 10.f * std::sin(a)});
}

void Spust(benchmark::State& state, bool tvorove) {
    Registruj();
    Content content(tvorove);
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(content.dir, 1, errors);
    if (!runtime || !runtime->Boot("Level")) {
        state.SkipWithError("the bench level does not load");
        return;
    }
    pf::GameObject* hrac = pf::Find("Hrac");
    std::vector<pf::NavMeshAgent*> agenti = pf::FindObjectsOfType<pf::NavMeshAgent>();
    int snimek = 0;
    // Bare agents get new destinations as the creatures would: every 2 s, spread over the frames.
    auto krok = [&] {
        PosunHrace(*hrac, snimek);
        if (!tvorove) {
            for (size_t i = 0; i < agenti.size(); ++i) {
                if ((snimek + static_cast<int>(i)) % 120 == 0) {
                    agenti[i]->SetDestination(Bod(5000 + snimek + static_cast<int>(i)));
                }
            }
        }
        runtime->Frame(kDt);
        ++snimek;
    };
    for (int i = 0; i < 180; ++i) {
        krok();  // the creatures spread out and settle into their behaviours
    }
    mereni.logika = 0;
    mereni.agenti = 0;
    for (auto _ : state) {
        krok();
        const auto s = [](Hodiny::duration d) { return std::chrono::duration<double>(d).count(); };
        mereni.logika +=
            s(mereni.konecUpdate - mereni.zacatekUpdate) + s(mereni.konecRutin - mereni.zacatekRutin);
        mereni.agenti += s(mereni.zacatekRutin - mereni.konecUpdate);
    }
    const double snimku = static_cast<double>(state.iterations());
    state.counters["logic_us"] = mereni.logika / snimku * 1e6;
    state.counters["agents_us"] = mereni.agenti / snimku * 1e6;
}

void BM_CreaturesFrame(benchmark::State& state) {
    Spust(state, true);
}
void BM_AgentsOnlyFrame(benchmark::State& state) {
    Spust(state, false);
}

BENCHMARK(BM_CreaturesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentsOnlyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
