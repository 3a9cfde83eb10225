/*
 * Eases a side-view camera after the frog. OnStart fills empty references, resolves the camera
 * object and snaps it to the frog; without a camera transform OnLateUpdate does nothing. Each
 * later frame picks the look-ahead from the model's heading, eases x and y, then clamps them with
 * whichever limit record is in force. That record is the camera's own unless another component has
 * lent one through SdilejOmezeni.
 */
#include "frog/platform_kamera.h"

#include <algorithm>

#include "frog/platform_ovladani.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"

namespace pondhop {

void PlatformKamera::RychlostKamery::Reflect(pf::Fields<RychlostKamery>& f) {
    f.Add("rychlostX", &RychlostKamery::rychlostX)
        .Add("rychlostY", &RychlostKamery::rychlostY)
        .Add("rychlostYGravitacni", &RychlostKamery::rychlostYGravitacni);
}

void PlatformKamera::OffsetKamery::Reflect(pf::Fields<OffsetKamery>& f) {
    f.Add("offsetX", &OffsetKamery::offsetX)
        .Add("uhelKladnehoOffsetu", &OffsetKamery::uhelKladnehoOffsetu)
        .Add("uhelZapornehoOffsetu", &OffsetKamery::uhelZapornehoOffsetu)
        .Add("offsetY", &OffsetKamery::offsetY)
        .Add("offsetYGravitacni", &OffsetKamery::offsetYGravitacni)
        .Add("offsetZ", &OffsetKamery::offsetZ)
        .Add("gravitacniOffset", &OffsetKamery::gravitacniOffset);
}

void PlatformKamera::OmezeniKamery::Reflect(pf::Fields<OmezeniKamery>& f) {
    f.Add("omezeniMinX", &OmezeniKamery::omezeniMinX)
        .Add("minX", &OmezeniKamery::minX)
        .Add("omezeniMaxX", &OmezeniKamery::omezeniMaxX)
        .Add("maxX", &OmezeniKamery::maxX)
        .Add("omezeniMinY", &OmezeniKamery::omezeniMinY)
        .Add("minY", &OmezeniKamery::minY)
        .Add("omezeniMaxY", &OmezeniKamery::omezeniMaxY)
        .Add("maxY", &OmezeniKamery::maxY);
}

void PlatformKamera::KameraNastaveni::Reflect(pf::Fields<KameraNastaveni>& f) {
    f.Add("tag", &KameraNastaveni::tag).Add("kamera", &KameraNastaveni::kamera);
}

void PlatformKamera::Reflect(pf::Fields<PlatformKamera>& f) {
    f.Add("rychlost", &PlatformKamera::rychlost)
        .Add("offset", &PlatformKamera::offset)
        .Add("omezeni", &PlatformKamera::omezeni)
        .Add("kamera", &PlatformKamera::kamera)
        .Add("player", &PlatformKamera::player)
        .Add("rotacePlayera", &PlatformKamera::rotacePlayera);
}

const PlatformKamera::OmezeniKamery& PlatformKamera::Omezeni() const {
    // The record is a raw pointer into its owner, so the owner handle is tested before the pointer
    // is dereferenced.
    return zaznamOmezeni && vlastnikOmezeni ? *zaznamOmezeni : omezeni;
}

void PlatformKamera::SdilejOmezeni(pf::Component* vlastnik, const OmezeniKamery* zaznam) {
    // Record and owner are set or cleared together; a record without an owner could not be checked
    // for lifetime.
    if (vlastnik && zaznam) {
        vlastnikOmezeni = vlastnik;
        zaznamOmezeni = zaznam;
    } else {
        vlastnikOmezeni = nullptr;
        zaznamOmezeni = nullptr;
    }
}

float PlatformKamera::OmezeniKamery::Omez(float soucasnaHodnota, bool omez, bool kladne,
                                          float omezenaHodnota) {
    if (!omez) {
        return soucasnaHodnota;
    }
    // With a bound of 10, a value of 12 becomes 10 when kladne is true; with a bound of -0.5, a
    // value of -2 becomes -0.5 when it is false.
    return kladne ? std::min(soucasnaHodnota, omezenaHodnota) : std::max(soucasnaHodnota, omezenaHodnota);
}

float PlatformKamera::OffsetProUhel(float uhel) const {
    // With the defaults, a heading of 90 gives 1.5, 270 gives -1.5 and 180 gives 0. Both
    // comparisons are strict, so exactly 160 or 200 also gives 0. This test comes first, so the
    // negative side wins if the two ranges overlap.
    if (uhel > offset.uhelZapornehoOffsetu) {
        return -offset.offsetX;
    }
    if (uhel < offset.uhelKladnehoOffsetu) {
        return offset.offsetX;
    }
    return 0.f;
}

void PlatformKamera::OnCreate() {
    ClaimInstance(this);
}

void PlatformKamera::OnStart() {
    if (const PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        if (!player) {
            player = &zabka->VratTransform();
        }
        if (!rotacePlayera) {
            rotacePlayera = zabka->rotace.transform;
        }
    }
    // A set tag takes precedence over an object assigned in the scene, because the search result
    // replaces it.
    if (kamera.tag != "<off>") {
        kamera.kamera = pf::FindWithTag(kamera.tag);
    }
    if (!kamera.kamera) {
        pf::Log("PK: \"" + Name() + "\" has no camera object (kamera.kamera, tag \"" + kamera.tag +
                "\"); it does not follow");
        return;
    }
    trKamera = &kamera.kamera->GetTransform();
    if (player) {
        const pf::Vector3 p = player->Position();
        // The snap uses neither look-ahead nor limits; those come in with the first late update.
        // This is also where depth is set, since later frames write back the z they read.
        trKamera->SetPosition({p.x, p.y + offset.offsetY, offset.offsetZ});
    }
}

void PlatformKamera::OnLateUpdate() {
    pf::Transform* tr = trKamera.Get();
    const pf::Transform* zabka = player.Get();
    if (!tr || !zabka) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    aktualniOffsetX = rotacePlayera ? OffsetProUhel(rotacePlayera->EulerAngles().y) : 0.f;

    const pf::Vector3 cil = zabka->Position();
    pf::Vector3 p = tr->Position();
    const bool pomalyPad = offset.gravitacniOffset;
    // With a frame time of 0.02 s and speed 3, the fraction is 0.06, so x covers 6% of the
    // remaining distance this frame.
    float x = pf::Mathf::Lerp(p.x, cil.x + aktualniOffsetX, dt * rychlost.rychlostX);
    float y = pf::Mathf::Lerp(p.y, cil.y + (pomalyPad ? offset.offsetYGravitacni : offset.offsetY),
                              dt * (pomalyPad ? rychlost.rychlostYGravitacni : rychlost.rychlostY));
    // The minimum is applied last, so it wins when the limits cross.
    const OmezeniKamery& o = Omezeni();
    // The clamp acts on the eased position, not on the target. With the default minimum, a frog at
    // y 0 in slow fall has a target of -1.2, yet the camera stops at -0.5.
    x = OmezeniKamery::Omez(x, o.omezeniMaxX, true, o.maxX);
    x = OmezeniKamery::Omez(x, o.omezeniMinX, false, o.minX);
    y = OmezeniKamery::Omez(y, o.omezeniMaxY, true, o.maxY);
    y = OmezeniKamery::Omez(y, o.omezeniMinY, false, o.minY);
    tr->SetPosition({x, y, p.z});
}

}  // namespace pondhop
