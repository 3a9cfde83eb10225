// One menu frame with 100 animated widgets: 25 cycling fades, 25 wobbles,
// 25 counting numbers with bars and 25 buttons in a scroll list followed by
// the selection, with a marker at each end of the list.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_types.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_events.h"

namespace {

constexpr float kDt = 1.f / 60.f;
// The benchmark below spells out the last button's path as B24, so a change here needs the same
// change there.
constexpr int kKazdeho = 25;

// Holds the menu project on disk for as long as the object lives. It has to be declared before the
// runtime that reads it, because locals are destroyed in reverse order.
class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-ui-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"},)"
               R"( {"name": "Menu", "file": "scenes/Menu.json"}], "tags": ["Player"], "layers": ["Default"]})";
        std::ofstream(dir + "/scenes/Init.json") << R"({"format": "pondhop-scene/1", "objects": []})";
        std::ofstream out(dir + "/scenes/Menu.json");
        // The scene is written as one stream of JSON pieces. The Canvas children array opened here
        // stays open through both loops and is closed by the last piece, so brackets must be
        // balanced across all of them.
        out << R"({"format": "pondhop-scene/1", "objects": [
          {"name": "Schema", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)";
        // Each pass adds three siblings under the Canvas: a fade, a wobble and a number. The pass
        // can end with a comma because the Seznam object follows the last one.
        for (int i = 0; i < kKazdeho; ++i) {
            // References such as @f3 and @b3#Image point at ids written in the same pass, so the
            // ids carry the index to stay unique in the scene. Even passes wobble as Vertikalni
            // and odd ones as Scale, 13 and 12 of them, with the index as offset so that no two
            // share one.
            out << R"({"name": "Fade )" << i
                << R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "GUIAnimaceZobrazeni", "settings": {"autoProvadeni": "PriSpusteni", "GUIPrvky": [{"GUI": ["@f)"
                << i << R"("], "alfa": true, "krivkaCykluj": true, "krivkaNahodnyZacatek": true,
                  "krivka": {"keys": [[0, 0], [0.5, 1], [1, 0]]}}]}}],
                "children": [{"id": "f)"
                << i << R"(", "name": "Obr", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
              {"name": "Vlna )"
                << i << R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "GUIAnimaceTransform", "settings": {"typAnimace": ")"
                << (i % 2 ? "Scale" : "Vertikalni") << R"(", "offsetAnimace": )" << i << R"(}}]},
              {"id": "c)"
                << i << R"(", "name": "Cislo )" << i
                << R"(", "components": [{"type": "RectTransform"}, {"type": "Text"},
                {"type": "GUIZvetsujHodnotu", "settings": {"cislo": 1000000, "cisloMaximum": 1000000,
                  "pocetDesetinnychMist": "_1", "text": "@c)"
                << i << R"(#Text", "progress": "@b)" << i << R"(#Image"}}],
                "children": [{"id": "b)"
                << i
                << R"(", "name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},)";
        }
        // The list is 100 high and its content 2500, which leaves 2400 to scroll. The ScrollRect
        // names its content by the id obsah, which is declared further on, among its children.
        out << R"({"id": "seznam", "name": "Seznam", "components": [
              {"type": "RectTransform", "settings": {"sizeDelta": [100, 100]}},
              {"type": "ScrollRect", "settings": {"content": "@obsah#RectTransform", "horizontal": false}},
              {"type": "GUIScrollRectOvladani", "settings": {"rychlostPosunu": 0.2}}],
             "children": [{"id": "obsah", "name": "Obsah", "components": [
               {"type": "RectTransform", "settings": {"sizeDelta": [100, 2500]}}], "children": [)";
        for (int i = 0; i < kKazdeho; ++i) {
            // The comma goes before each button but the first, because nothing follows the last
            // one in this array and JSON allows no trailing comma.
            out << (i ? ", " : "") << R"({"name": "B)" << i
                << R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
        }
        // The first brackets close the buttons, Obsah and Seznam, which makes the two markers
        // siblings of the list. Both watch the same ScrollRect by id; only Nahore sets
        // nastavBlikani, while Dole keeps the default.
        out << R"(]}]},
            {"name": "Dole", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "GUIScrollRectIndikator", "settings": {"scrollRect": "@seznam#ScrollRect"}}]},
            {"name": "Nahore", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "GUIScrollRectIndikator", "settings": {"scrollRect": "@seznam#ScrollRect", "nastavBlikani": "KdyzJsemNahore"}}]}]}]})";
    }
    ~Content() { std::filesystem::remove_all(dir); }
    std::string dir;
};

void BM_MenuWidgetFrame(benchmark::State& state) {
    // Runs once per process, although the library may enter this function several times while it
    // settles the iteration count.
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
    Content content;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(content.dir, 1, errors);
    if (!runtime || !runtime->Boot("Menu")) {
        state.SkipWithError("the bench menu does not load");
        return;
    }
    runtime->Frame(kDt);
    // The instance belongs to the Schema object of Menu.json, so that object has to stay in the
    // scene.
    pondhop::KonfigurujJoystickyNastaveni::instance->SetOvladani(
        pondhop::KonfigurujJoystickyNastaveni::TypOvladani::Tlacitkove);
    // Both ends of the list are looked up before the loop, which keeps the path searches out of
    // the measured time.
    pf::GameObject* posledni = pf::Find("/Canvas/Seznam/Obsah/B24");
    pf::GameObject* prvni = pf::Find("/Canvas/Seznam/Obsah/B0");
    int snimek = 0;
    for (auto _ : state) {
        // The selection swaps ends every 5 s, so the list keeps moving and the markers fade.
        if (snimek++ % 300 == 0) {
            // snimek has already been incremented here: the first pass sees 1 / 300 = 0 and
            // selects B24, pass 301 sees 301 / 300 = 1 and selects B0, and pass 601 goes back to
            // B24. The call comes before Frame, so that frame already runs with the new selection.
            pf::EventSystem::Current()->SetSelectedGameObject((snimek / 300) % 2 ? prvni : posledni);
        }
        runtime->Frame(kDt);
    }
}
BENCHMARK(BM_MenuWidgetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
