/*
 * Builds the JSON text of a small playable level from fixed pieces and the caller's settings, and
 * writes it as a project with two scenes. ZapisUroven writes the files and takes the object array
 * from UrovenObjekty, which uses Tutorial and Override for the repeated objects. Objects refer to
 * each other as "@id" or "@id#Component", so an id and its references must change together. The
 * caller's fragments are joined in as they stand and have to bring the commas described in the
 * header.
 */
#include "support/level_scene.h"

namespace pondhop::test {

namespace {

// For "tutVor" this gives an object with that id whose TutorialManager points to its own inactive
// child "tutVorObr". The closing comma is needed because more objects always follow.
std::string Tutorial(const std::string& id) {
    return R"({"id": ")" + id + R"(", "name": "Tutorial )" + id +
           R"(", "components": [{"type": "TutorialManager", "settings": {"ostatni": "@)" + id +
           R"(Obr"}}], "children": [{"id": ")" + id + R"(Obr", "name": "Ostatni", "active": false}]},)";
}

// "Run" gives the id "vrRun", the one the Engine's VROvladani settings refer to. The mode names
// therefore have to match those references exactly.
std::string Override(const std::string& mod) {
    return R"({"id": "vr)" + mod + R"(", "name": "Override )" + mod +
           R"(", "components": [{"type": "VR_OvladaniOverride"}]},)";
}

}  // namespace

std::string UrovenObjekty(const UrovenNastaveni& u) {
    std::string s = "[";
    if (u.vrNastaveni) {
        s += R"({"name": "VR", "components": [{"type": "VR_Nastaveni"}]},)";
    }
    // engineNastaveni and pmNastaveni are put in front of other settings and so end with a comma.
    // levelNastaveni comes last, after "mod", so the comma is added before it and only when there
    // is something to add: mod "Run" with "\"autospousteniNepratel\": true" gives {"mod": "Run",
    // "autospousteniNepratel": true}. The ground box is 1 high around y = -1, so its top is at
    // -0.5, where the frog's capsule of height 1 around the origin ends.
    s += R"({"id": "level", "name": "Level", "components": [
      {"type": "Engine", "settings": {)" +
         u.engineNastaveni + R"(
         "stopky": {"progress": "@stopky#Image", "animator": "@stopky#Animator", "rozdilCasu": "@rozdil#Text"},
         "tutorial": {"ovladani": "@tutOvladani#TutorialManager", "mouchy": "@tutMouchy#TutorialManager",
                      "slowFall": "@tutSlowFall#TutorialManager", "doubleJump": "@tutDoubleJump#TutorialManager",
                      "auticko": "@tutAuticko#TutorialManager", "vor": "@tutVor#TutorialManager"},
         "VROvladani": {"platform": "@vrPlatform#VR_OvladaniOverride", "auticko": "@vrAuticko#VR_OvladaniOverride",
                        "bludiste": "@vrBludiste#VR_OvladaniOverride", "run": "@vrRun#VR_OvladaniOverride",
                        "vor": "@vrVor#VR_OvladaniOverride"},
         "tvKraje": "@tv", "ukazatel": "template:Ukazatel"}},
      {"type": "PanelManager", "settings": {"panely": [
         {"panel": "@ingame", "escapeButton": "@pauzaTlacitko#Button"}, {"panel": "@pauza"},
         {"panel": "@umrel"}, {"panel": "@dohrano"}]}},
      {"type": "NejlepsiSkoreManager", "settings": {"nastaveni": {"typ": "MensiJeLepsi", "desetinnychMist": 2},
                                                    "uloziste": {"klic": "test_skore"}}},
      {"type": "LevelSpousteniIngame", "settings": {"panely": {"dohranoPanel": "@dohrano"}}}]},
    {"name": "Canvas", "children": [
      {"id": "skore", "name": "Skore", "components": [{"type": "Text"}]},
      {"id": "stopky", "name": "Stopky", "components": [{"type": "Image"}, {"type": "Animator"}]},
      {"id": "rozdil", "name": "Rozdil", "components": [{"type": "Text"}]},
      {"id": "tv", "name": "TV Kraje", "active": false},
      {"id": "ingame", "name": "Ingame Panel", "children": [
         {"id": "pauzaTlacitko", "name": "Pauza", "components": [{"type": "Image"}, {"type": "Button"}]}]},
      {"id": "pauza", "name": "Pauza Panel", "active": false},
      {"id": "umrel", "name": "Umrel Panel", "active": false},
      {"id": "dohrano", "name": "Dohrano Panel", "active": false}]},
    {"id": "pm", "name": "Platform Manager", "components": [{"type": "PlatformManager", "settings": {)" +
         u.pmNastaveni + R"(
       "nastaveni": {"aktivace": ")" +
         u.aktivace + R"("}, "skore": {"text": "@skore#Text"}}}]},
    {"id": "zabka", "name": "Zabka", "tag": "Player", "components": [
       {"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}}, {"type": "Animator"},
       {"type": "PlatformOvladani", "settings": {"komponenty": {"controller": "@zabka#CharacterController",
                                                                "animator": "@zabka#Animator"}}}]},
    {"name": "Zem", "layer": "Ground", "transform": {"position": [0, -1, 0]},
     "components": [{"type": "BoxCollider", "settings": {"size": [200, 1, 40]}}]},
    {"name": "Cil", "transform": {"position": [10, 0, 0]}, "components": [
       {"type": "EngineLevel", "settings": {"mod": ")" +
         u.mod + "\"" + (u.levelNastaveni.empty() ? "" : ", " + u.levelNastaveni) + R"(}},
       {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 2]}}]},
    {"name": "Rodina", "components": [{"type": "ZabkaHolcicka", "settings": {"bublina": {"animator": "@bublina#Animator"}}}],
     "children": [{"id": "bublina", "name": "Bublina", "components": [{"type": "Animator", "settings": {"speed": 0}}]}]},
    {"name": "Everyplay", "components": [{"type": "EveryplayManager"}]},)";
    if (u.hudba) {
        s += R"({"name": "Hudba", "components": [{"type": "HudbaSpoustec"}]},)";
    }
    // These are the six ids named in the Engine's "tutorial" settings; each reference there needs
    // its object here.
    for (const char* id :
         {"tutOvladani", "tutMouchy", "tutSlowFall", "tutDoubleJump", "tutAuticko", "tutVor"}) {
        s += Tutorial(id);
    }
    // One object for each of the five VROvladani references.
    for (const char* mod : {"Platform", "Auticko", "Bludiste", "Run", "Vor"}) {
        s += Override(mod);
    }
    s += u.objekty;
    // Each piece before this one ends with a comma, which JSON does not allow before the closing
    // bracket. This last plain object takes that place, whether or not the caller added objects.
    s += R"({"name": "Konec"}])";
    return s;
}

// A test calls this before it boots a Scenario on the same content folder.
void ZapisUroven(const TempContent& content, const UrovenNastaveni& u) {
    content.WriteProject({"Init", "Level"});
    content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
    // The templates go in beside the object array. Ukazatel is the one the Engine's "ukazatel"
    // setting names, and its ids are used by references inside the template.
    content.WriteScene("Level", UrovenObjekty(u),
                       R"("templates": {"Ukazatel": {"name": "Ukazatel",
                           "components": [{"type": "EngineUkazatel", "settings": {"mouchy": {"pocet": "@pocet#Text", "panel": "@mouchyPanel"}}}],
                           "children": [{"id": "mouchyPanel", "name": "Mouchy Panel",
                                         "children": [{"id": "pocet", "name": "Pocet", "components": [{"type": "Text"}]}]}]},
                          "Efekt": {"name": "Efekt"}})");
}

}  // namespace pondhop::test
