/*
 * Animates a water surface through two endless routines, one reshaping the mesh and one scrolling
 * the material, and answers trigger entries with a splash. Start-up must run first: it takes the
 * mesh, keeps the rest shape in baseHeight, sizes the working buffer and picks the renderer to
 * scroll. Each wave step is computed from baseHeight into that buffer and written to the mesh, so
 * results never feed back into the next step.
 */
#include "vehicles/voda_manager.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/noise.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace pondhop {

namespace {

constexpr float kSplashZivot = 2.f;  // s a splash effect stays

}  // namespace

void VodaManager::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("aktivni", &AnimaceNastaveni::aktivni)
        .Add("rychlost", &AnimaceNastaveni::rychlost)
        .Add("renderer", &AnimaceNastaveni::renderer);
}
void VodaManager::DeformaceNastaveni::Reflect(pf::Fields<DeformaceNastaveni>& f) {
    f.Add("aktivni", &DeformaceNastaveni::aktivni)
        .Add("scale", &DeformaceNastaveni::scale)
        .Add("speed", &DeformaceNastaveni::speed)
        .Add("noiseStrength", &DeformaceNastaveni::noiseStrength)
        .Add("noiseWalk", &DeformaceNastaveni::noiseWalk);
}
void VodaManager::InstanceNastaveni::Reflect(pf::Fields<InstanceNastaveni>& f) {
    f.Add("aktivni", &InstanceNastaveni::aktivni)
        .Add("instance", &InstanceNastaveni::instance)
        .Add("pozice", &InstanceNastaveni::pozice)
        .Add("rotace", &InstanceNastaveni::rotace);
}
void VodaManager::ZvukNastaveni::Reflect(pf::Fields<ZvukNastaveni>& f) {
    f.Add("aktivni", &ZvukNastaveni::aktivni)
        .Add("klip", &ZvukNastaveni::klip)
        .Add("audioSource", &ZvukNastaveni::audioSource);
}
void VodaManager::SplouchutiNastaveni::Reflect(pf::Fields<SplouchutiNastaveni>& f) {
    f.Add("aktivni", &SplouchutiNastaveni::aktivni)
        .Add("tag", &SplouchutiNastaveni::tag)
        .Add("instance", &SplouchutiNastaveni::instance)
        .Add("zvuk", &SplouchutiNastaveni::zvuk);
}
void VodaManager::Reflect(pf::Fields<VodaManager>& f) {
    f.Add("animace", &VodaManager::animace)
        .Add("deformace", &VodaManager::deformace)
        .Add("splouchnuti", &VodaManager::splouchnuti);
}

void VodaManager::OnStart() {
    pf::MeshRenderer* renderer = GetComponent<pf::MeshRenderer>();
    if (renderer) {
        mesh = &pf::EditableMeshOf(*renderer);
        // A rest shape that was set beforehand wins over the mesh's own; the buffer takes its
        // size, which the wave step checks.
        if (baseHeight.empty()) {
            baseHeight = mesh->Vertices();
        }
        vertices.resize(baseHeight.size());
    } else if (deformace.aktivni) {
        pf::Log("VodaManager: \"" + Name() + "\" has no mesh to deform");
    }
    // The own renderer fills an empty slot; if there is none either, the scroll routine runs on
    // without a target.
    if (!animace.renderer) {
        animace.renderer = renderer;
    }
    // The flags are read here once: switching the waves or the scroll on later starts no routine,
    // and switching them off does not end one.
    if (deformace.aktivni && mesh) {
        StartRoutine(Vlny());
    }
    if (animace.aktivni) {
        StartRoutine(Posun());
    }
    if (splouchnuti.aktivni) {
        spoustec = pf::FindWithTag(splouchnuti.tag);
    }
}

void VodaManager::Deformuj(double t) {
    pf::EditableMesh* m = mesh.Get();
    if (!m || baseHeight.size() != vertices.size()) {
        return;
    }
    const pf::Vector3 p = GetTransform().Position();
    const float faze = p.x + p.y + p.z;
    const float cas = static_cast<float>(t);
    // Swings between -1 and 1 about every 63 s, so the noise pattern slides to and fro along z.
    const float drift = std::sin(cas * 0.1f);
    for (size_t i = 0; i < baseHeight.size(); ++i) {
        const pf::Vector3& b = baseHeight[i];
        // With t = 0, speed 1, scale 0.1 and the surface at the origin, a vertex at (1, 0, 2) gets
        // sin(3) * 0.1, about 0.014; moving the surface to x = 1 makes it sin(4) * 0.1, about
        // -0.076.
        const float vlna = std::sin(cas * deformace.speed + b.x + b.z + b.y + faze) * deformace.scale;
        const float sum = pf::PerlinNoise(b.x + deformace.noiseWalk, b.z + drift) * deformace.noiseStrength;
        vertices[i] = {b.x, b.y + vlna + sum, b.z};
    }
    m->SetVertices(vertices);
    // Must follow the new vertices, or the normals would still describe the previous wave.
    m->RecalculateNormals();
}

pf::Routine VodaManager::Vlny() {
    for (;;) {
        Deformuj(pf::Time::GameTime());
        co_await pf::NextFrame{};
    }
}

pf::Routine VodaManager::Posun() {
    pf::Vector2 offset;
    for (;;) {
        offset += animace.rychlost * pf::Time::DeltaTime();
        if (pf::MeshRenderer* r = animace.renderer.Get()) {
            // Both maps get one offset, so bumps and colours move together.
            pf::Material& material = pf::MaterialsOf(*r).Material();
            material.mainTextureOffset = offset;
            material.normalMapOffset = offset;
        }
        co_await pf::NextFrame{};
    }
}

void VodaManager::OnTriggerEnter(pf::Collider& other) {
    if (!splouchnuti.aktivni || !other.CompareTag(splouchnuti.tag)) {
        return;
    }
    if (splouchnuti.zvuk.aktivni) {
        if (pf::AudioSource* zdroj = splouchnuti.zvuk.audioSource.Get(); zdroj && splouchnuti.zvuk.klip) {
            zdroj->PlayOneShot(pf::LoadClip(splouchnuti.zvuk.klip.path));
        }
    }
    if (splouchnuti.instance.aktivni) {
        // Start-up may have found no tagged object; the entering collider's object then gives the
        // place.
        const pf::GameObject* kdo = spoustec ? spoustec.Get() : &other.GetGameObject();
        const pf::Vector3 kde = kdo->GetTransform().Position() + splouchnuti.instance.pozice;
        if (pf::GameObject* efekt = pf::Instantiate(splouchnuti.instance.instance, kde,
                                                    pf::Quaternion::Euler(splouchnuti.instance.rotace))) {
            pf::Destroy(efekt, kSplashZivot);
        }
    }
}

}  // namespace pondhop
