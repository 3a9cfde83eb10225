#pragma once
// Applies the run's quality level to one scene: the engine quality preset,
// the anti-aliasing (unless the player sets it by hand), the fog and the
// scene's effect components, chosen between groups for desktop-class
// graphics, OpenGL ES 2, OpenGL ES 3 and a basic group. One per scene.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class KvalitaManager : public pf::Component, public pf::Singleton<KvalitaManager> {
public:
    enum class AntialiasingOverride : int32_t { Vypnuto = 0, x0 = 1, x2 = 2, x4 = 3, x8 = 4 };
    enum class TypGrafiky : int32_t { Zakladni = 0, Desktop = 1, OpenGLES2 = 2, OpenGLES3 = 3 };

    struct Efekty {
        TypGrafiky typGrafiky = TypGrafiky::Zakladni;
        std::vector<pf::Ref<pf::Component>> aktivniEfekty;  // enabled with the group ("@obj#ImageEffect")
        static void Reflect(pf::Fields<Efekty>& f);
    };
    struct Stupne {
        std::string popis;
        int presetStupen = 0;  // the engine quality preset
        AntialiasingOverride antialiasingOverride =
            AntialiasingOverride::Vypnuto;  // Vypnuto = leave as it is
        bool fogDeaktivni = false;          // fog off at this level
        std::vector<Efekty> efekty;
        static void Reflect(pf::Fields<Stupne>& f);
    };

    std::vector<Stupne> stupne;  // index = quality level

    // The extreme-effects option ("grafikaExtreme" = 1): desktop effects on any device.
    static inline bool extreme = false;

    // Applies a level. `vynucena` ≥ 0 also makes it the run's level; −1
    // applies the current one. The entry is capped at the highest selectable
    // level and kept within `stupne`.
    void NastavGrafiku(int vynucena);
    // A level has been applied in this scene.
    bool Init() const { return init; }
    // The success mark of the safe-quality check, bindable from the scene.
    void BezpecnaKvalitaProsla();
    // The entry the level `stupen` uses (nullptr without entries).
    const Stupne* Stupen(int stupen) const;

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<KvalitaManager>& f);
    static void Bind(pf::Methods<KvalitaManager>& m);

private:
    void PoNacteni();
    void ZapniSkupinu(const Efekty& skupina);

    // The scene's own fog, read at the first level applied here; never re-read, since
    // afterwards the fog is this manager's own doing.
    bool puvodniNastaveniFog = false;
    bool fogZjisten = false;
    bool init = false;
};

inline constexpr pf::EnumEntry<KvalitaManager::AntialiasingOverride> kAntialiasingOverrideNames[] = {
    {"Vypnuto", KvalitaManager::AntialiasingOverride::Vypnuto},
    {"x0", KvalitaManager::AntialiasingOverride::x0},
    {"x2", KvalitaManager::AntialiasingOverride::x2},
    {"x4", KvalitaManager::AntialiasingOverride::x4},
    {"x8", KvalitaManager::AntialiasingOverride::x8}};
constexpr std::span<const pf::EnumEntry<KvalitaManager::AntialiasingOverride>> EnumNames(
    KvalitaManager::AntialiasingOverride) {
    return kAntialiasingOverrideNames;
}
inline constexpr pf::EnumEntry<KvalitaManager::TypGrafiky> kTypGrafikyNames[] = {
    {"Zakladni", KvalitaManager::TypGrafiky::Zakladni},
    {"Desktop", KvalitaManager::TypGrafiky::Desktop},
    {"OpenGLES2", KvalitaManager::TypGrafiky::OpenGLES2},
    {"OpenGLES3", KvalitaManager::TypGrafiky::OpenGLES3}};
constexpr std::span<const pf::EnumEntry<KvalitaManager::TypGrafiky>> EnumNames(KvalitaManager::TypGrafiky) {
    return kTypGrafikyNames;
}

}  // namespace pondhop
