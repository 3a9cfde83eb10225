/*
 * Moves the camera after the running frog. OnStart stores the offset between them, and
 * OnLateUpdate builds a target from the frog's position and that offset, limits it if asked, and
 * eases toward it. The frog has to exist at start for the offset to be measured.
 */
#include "frog/kamera_run.h"

#include <cmath>

#include "frog/platform_ovladani.h"
#include "platform/core/time.h"

namespace pondhop {

namespace {
float Omez(float hodnota, pf::Vector2 rozsah) {
    return pf::Mathf::Clamp(hodnota, rozsah.x, rozsah.y);
}
}  // namespace

void KameraRun::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("aktivni", &RychlostNastaveni::aktivni)
        .Add("horizontalniDopredu", &RychlostNastaveni::horizontalniDopredu)
        .Add("horizontalni", &RychlostNastaveni::horizontalni)
        .Add("vertikalni", &RychlostNastaveni::vertikalni)
        .Add("dopredna", &RychlostNastaveni::dopredna);
}

void KameraRun::OmezeniNastaveni::Reflect(pf::Fields<OmezeniNastaveni>& f) {
    f.Add("aktivni", &OmezeniNastaveni::aktivni)
        .Add("horizontalni", &OmezeniNastaveni::horizontalni)
        .Add("vertikalni", &OmezeniNastaveni::vertikalni)
        .Add("dopredna", &OmezeniNastaveni::dopredna);
}

void KameraRun::Reflect(pf::Fields<KameraRun>& f) {
    f.Add("rychlost", &KameraRun::rychlost).Add("omezeni", &KameraRun::omezeni);
}

void KameraRun::OnCreate() {
    ClaimInstance(this);
}

void KameraRun::OnStart() {
    if (const PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        offset = GetTransform().Position() - zabka->VratTransform().Position();
    }
}

void KameraRun::OnLateUpdate() {
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (!rychlost.aktivni || !zabka) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    // A frog running at 8 with horizontalni 0.1 gives an easing speed of 0.8, and one standing
    // still gives 0, so the camera does not drift sideways. The absolute value makes running
    // backwards count the same.
    const float bocni = rychlost.horizontalniDopredu ? std::fabs(zabka->Vystup().z) * rychlost.horizontalni
                                                     : rychlost.horizontalni;
    pf::Vector3 cil = zabka->VratTransform().Position() + offset;
    if (omezeni.aktivni) {
        // The limits apply to the target, not the camera, so a camera outside them eases back in
        // instead of jumping.
        cil = {Omez(cil.x, omezeni.horizontalni), Omez(cil.y, omezeni.vertikalni),
               Omez(cil.z, omezeni.dopredna)};
    }
    pf::Transform& tr = GetTransform();
    const pf::Vector3 p = tr.Position();
    // At speed 0 offset.y is itself the world height, without the frog's height added; the frog's
    // jumps and the vertical limits then have no effect on the camera.
    const float y =
        rychlost.vertikalni > 0.f ? pf::Mathf::Lerp(p.y, cil.y, dt * rychlost.vertikalni) : offset.y;
    tr.SetPosition(
        {pf::Mathf::Lerp(p.x, cil.x, bocni * dt), y, pf::Mathf::Lerp(p.z, cil.z, dt * rychlost.dopredna)});
}

}  // namespace pondhop
