/*
 * Holds four independent level components: one colours a pick-up's two blades, one changes the
 * frog's walking speed inside a trigger, one tilts an object to the slope below, and one joins two
 * objects on collision. They share no state with each other. The speed zone works by writing into
 * the frog controller and takes the player's tag from the platform manager, so it needs both to be
 * present.
 */
#include "frog/platform_modifikatory.h"

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace pondhop {

void VrtulkaVzhled::Reflect(pf::Fields<VrtulkaVzhled>& f) {
    f.Add("barvaDvojitySkok", &VrtulkaVzhled::barvaDvojitySkok)
        .Add("barvaZmenaGravitace", &VrtulkaVzhled::barvaZmenaGravitace)
        .Add("vrtulka1", &VrtulkaVzhled::vrtulka1)
        .Add("vrtulka2", &VrtulkaVzhled::vrtulka2)
        .Add("partikly", &VrtulkaVzhled::partikly)
        .Add("platformOvladaniAktivator", &VrtulkaVzhled::platformOvladaniAktivator);
}

void VrtulkaVzhled::OnStart() {
    const PlatformOvladaniAktivator* a = platformOvladaniAktivator.Get();
    // Without an activator, or with one that grants nothing, the blades keep the colours of their
    // materials.
    if (a && (a->aktivujDvojitySkok || a->aktivujZmenuGravitace)) {
        const bool oba = a->aktivujDvojitySkok && a->aktivujZmenuGravitace;
        const pf::Color prvni = a->aktivujDvojitySkok ? barvaDvojitySkok : barvaZmenaGravitace;
        // The second colour differs only when both abilities are granted. With slow fall alone,
        // both blades get barvaZmenaGravitace; with both, the first gets barvaDvojitySkok and the
        // second barvaZmenaGravitace.
        const pf::Color druha = oba ? barvaZmenaGravitace : prvni;
        if (pf::MeshRenderer* r = vrtulka1.Get()) {
            pf::MaterialsOf(*r).Material().color = prvni;
        }
        if (pf::MeshRenderer* r = vrtulka2.Get()) {
            pf::MaterialsOf(*r).Material().color = druha;
        }
    }
    if (pf::GameObject* p = partikly.Get()) {
        // Switching the object off and on again makes it go through activation once more, after
        // the blades have been coloured.
        p->SetActive(false);
        p->SetActive(true);
    }
}

void PlatformZmenaRychlosti::Reflect(pf::Fields<PlatformZmenaRychlosti>& f) {
    f.Add("novaRychlost", &PlatformZmenaRychlosti::novaRychlost);
}

void PlatformZmenaRychlosti::OnStart() {
    if (const PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        // Read once at start, and OnTriggerExit returns to these values. The directions are kept
        // apart because they may differ: with 4 and 3 at start and a zone speed of 6, the frog has
        // 6 and 6 inside, then 4 and 3 again after leaving.
        puvodniRychlostPozitivni = zabka->horizontalni.rychlost.pozitivni;
        puvodniRychlostNegativni = zabka->horizontalni.rychlost.negativni;
    }
}

void PlatformZmenaRychlosti::OnTriggerEnter(pf::Collider& other) {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    const PlatformManager* pm = PlatformManager::instance.Get();
    // The tag is read from the manager with no fallback, so without a manager the speed stays as
    // it is.
    if (zabka && pm && other.CompareTag(pm->nastaveni.tagHrace)) {
        zabka->horizontalni.rychlost.pozitivni = novaRychlost;
        zabka->horizontalni.rychlost.negativni = novaRychlost;
        pf::Log("PZR: \"" + Name() + "\" rychlost " + pf::FormatFixed(novaRychlost, 1));
    }
}

void PlatformZmenaRychlosti::OnTriggerExit(pf::Collider& other) {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    const PlatformManager* pm = PlatformManager::instance.Get();
    if (zabka && pm && other.CompareTag(pm->nastaveni.tagHrace)) {
        zabka->horizontalni.rychlost.pozitivni = puvodniRychlostPozitivni;
        zabka->horizontalni.rychlost.negativni = puvodniRychlostNegativni;
    }
}

void PlatformOvladaniOrientace::Reflect(pf::Fields<PlatformOvladaniOrientace>& f) {
    f.Add("vrstva", &PlatformOvladaniOrientace::vrstva)
        .Add("delkaLinecastu", &PlatformOvladaniOrientace::delkaLinecastu)
        .Add("orientaceNabeh", &PlatformOvladaniOrientace::orientaceNabeh)
        .Add("orientaceVraceni", &PlatformOvladaniOrientace::orientaceVraceni)
        .Add("objektOrientace", &PlatformOvladaniOrientace::objektOrientace);
}

void PlatformOvladaniOrientace::OnUpdate() {
    pf::Transform* objekt = objektOrientace.Get();
    if (!objekt) {
        return;
    }
    // The line is cast from this component's own object, while the rotation is applied to
    // objektOrientace, which may be a different one.
    const pf::Vector3 od = GetTransform().Position();
    pf::RaycastHit hit;
    pf::QueryOptions moznosti;
    moznosti.layers = vrstva;
    const float dt = pf::Time::DeltaTime();
    // Heading and roll are taken from the current rotation and put back into either target, so
    // this component steers pitch alone and leaves turning to others.
    const pf::Vector3 soucasna = objekt->EulerAngles();
    pf::Quaternion cil;
    float faktor;
    if (pf::Physics::Linecast(od, od + pf::Vector3::Down * delkaLinecastu, &hit, moznosti)) {
        // The first factor is the rotation that carries the object's up axis onto the ground
        // normal; applied to the current rotation, it gives the fully aligned pose, from which
        // only the x angle is used below.
        const pf::Quaternion r =
            pf::Quaternion::FromToRotation(objekt->Up(), hit.normal) * objekt->Rotation();
        cil = pf::Quaternion::Euler(r.EulerAngles().x, soucasna.y, soucasna.z);
        faktor = dt * orientaceNabeh;
    } else {
        // With no ground within delkaLinecastu, the target pitch is level, approached at its own
        // speed.
        cil = pf::Quaternion::Euler(0.f, soucasna.y, soucasna.z);
        faktor = dt * orientaceVraceni;
    }
    // The factor is the share of the remaining turn made this frame: 0.02 s at speed 5 gives 0.1,
    // a tenth of it, so the motion slows as it nears the target.
    objekt->SetRotation(pf::Quaternion::Slerp(objekt->Rotation(), cil, faktor));
}

void PlatformSpojovaniObjektu::Reflect(pf::Fields<PlatformSpojovaniObjektu>& f) {
    f.Add("hledanyObjekt", &PlatformSpojovaniObjektu::hledanyObjekt)
        .Add("popEfekt", &PlatformSpojovaniObjektu::popEfekt)
        .Add("novyMesh", &PlatformSpojovaniObjektu::novyMesh)
        .Add("zobraz", &PlatformSpojovaniObjektu::zobraz)
        .Add("schovej", &PlatformSpojovaniObjektu::schovej)
        .Add("meshFilter", &PlatformSpojovaniObjektu::meshFilter)
        .Add("rigidBody", &PlatformSpojovaniObjektu::rigidBody)
        .Add("zvuk", &PlatformSpojovaniObjektu::zvuk);
}

void PlatformSpojovaniObjektu::OnCollisionEnter(const pf::Collision& collision) {
    // The join happens once, and only with an object whose name matches exactly; spojeno is set
    // first, so further contacts stop here.
    if (spojeno || !collision.gameObject || collision.gameObject->Name() != hledanyObjekt) {
        return;
    }
    spojeno = true;
    pf::Log("PSO: \"" + Name() + "\" spojeno s \"" + hledanyObjekt + "\"");
    if (pf::GameObject* o = zobraz.Get()) {
        o->SetActive(true);
    }
    if (pf::GameObject* o = schovej.Get()) {
        o->SetActive(false);
    }
    // An assigned reference wins; otherwise the component on this object is used, and if there is
    // none the mesh step is skipped. The body below is chosen the same way.
    pf::MeshRenderer* mesh = meshFilter ? meshFilter.Get() : GetComponent<pf::MeshRenderer>();
    // A shape of None means that no new mesh was chosen, so the old one stays.
    if (mesh && novyMesh.primitive != pf::Primitive::None) {
        mesh->shape = novyMesh;
    }
    pf::Rigidbody* body = rigidBody ? rigidBody.Get() : GetComponent<pf::Rigidbody>();
    // The push depends on mass and step length: a popEfekt of 100 on a 2 kg body over a 0.02 s
    // step adds 1 m/s upward.
    if (body) {
        body->AddForce({0.f, popEfekt, 0.f}, pf::ForceMode::Force);  // over the next step; wakes the body
    }
    if (Zvuk* z = zvuk.Get()) {
        z->Proved();
    }
}

}  // namespace pondhop
