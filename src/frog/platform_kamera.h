#pragma once
// The on-foot follow camera (side view): the camera object eases toward the
// frog each frame, looking ahead in the direction the frog's model faces,
// sitting lower during slow fall, and kept inside its limits. The depth of
// the camera stays where it was put at start.
//
// Easing: each axis moves toward its target by the fraction frame time ×
// speed (clamped to 1), so a higher speed follows more tightly.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class PlatformKamera : public pf::Component, public pf::Singleton<PlatformKamera> {
public:
    struct RychlostKamery {
        float rychlostX = 3.f;  // easing speeds (1/s)
        float rychlostY = 8.f;
        float rychlostYGravitacni = 2.f;  // during slow fall
        static void Reflect(pf::Fields<RychlostKamery>& f);
    };
    struct OffsetKamery {
        float offsetX = 1.5f;  // look-ahead distance (m)
        float uhelKladnehoOffsetu =
            160.f;  // model heading (degrees, 0..360) below which the look-ahead is +offsetX
        float uhelZapornehoOffsetu = 200.f;  // heading above which it is -offsetX
        float offsetY = 0.5f;                // height above the frog (m)
        float offsetYGravitacni = -1.2f;     // height above the frog during slow fall (m)
        float offsetZ = -6.f;                // the camera's world depth at start (m)
        bool gravitacniOffset = false;       // slow fall is on (set by the slow-fall component)
        bool GravitacniOffset() const { return gravitacniOffset; }
        void SetGravitacniOffset(bool value) { gravitacniOffset = value; }
        static void Reflect(pf::Fields<OffsetKamery>& f);
    };
    struct OmezeniKamery {
        bool omezeniMinX = false;
        float minX = -1000.f;
        bool omezeniMaxX = false;
        float maxX = 1000.f;
        bool omezeniMinY = true;
        float minY = -0.5f;
        bool omezeniMaxY = false;
        float maxY = 200.f;
        // `soucasnaHodnota` unchanged when `omez` is false; else capped from
        // above (`kladne`) or from below at `omezenaHodnota`.
        static float Omez(float soucasnaHodnota, bool omez, bool kladne, float omezenaHodnota);
        static void Reflect(pf::Fields<OmezeniKamery>& f);
    };
    struct KameraNastaveni {
        std::string tag = "<off>";       // when set, the camera object is the one with this tag
        pf::Ref<pf::GameObject> kamera;  // the moved camera object
        static void Reflect(pf::Fields<KameraNastaveni>& f);
    };

    RychlostKamery rychlost;
    OffsetKamery offset;
    OmezeniKamery omezeni;  // the camera's own limits (from the scene)
    KameraNastaveni kamera;
    pf::Ref<pf::Transform> player;         // the followed frog; empty = the frog controller's
    pf::Ref<pf::Transform> rotacePlayera;  // the frog's turning model; empty = the frog controller's
    float aktualniOffsetX = 0.f;           // the look-ahead of the last frame (m)

    // The look-ahead (m) for a model heading in degrees (0..360).
    float OffsetProUhel(float uhel) const;

    // The limits in force: a limit zone's record, shared by reference while
    // the zone holds the camera (edits to it apply at once), else the own
    // `omezeni`. A record whose owner is gone falls back to the own one.
    const OmezeniKamery& Omezeni() const;
    // Shares `zaznam` owned by `vlastnik`; nullptr (either) = the own record.
    void SdilejOmezeni(pf::Component* vlastnik, const OmezeniKamery* zaznam);
    pf::Component* VlastnikOmezeni() const { return zaznamOmezeni ? vlastnikOmezeni.Get() : nullptr; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<PlatformKamera>& f);

private:
    pf::Ref<pf::Transform> trKamera;
    pf::Ref<pf::Component> vlastnikOmezeni;
    const OmezeniKamery* zaznamOmezeni = nullptr;
};

}  // namespace pondhop
