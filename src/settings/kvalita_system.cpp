#include "settings/kvalita_system.h"

#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "vr/vr_system.h"

namespace pondhop {

void KvalitaSystem::Benchmark::Reflect(pf::Fields<Benchmark>& f) {
    f.Add("aktivni", &Benchmark::aktivni).Add("VR", &Benchmark::VR).Add("scena", &Benchmark::scena);
}

void KvalitaSystem::Reflect(pf::Fields<KvalitaSystem>& f) { f.Add("benchmark", &KvalitaSystem::benchmark); }

void KvalitaSystem::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void KvalitaSystem::Init() {
    init = true;
    pf::Log("KS: Init");
}

bool KvalitaSystem::TestProvadeniBenchmarku() const {
    if (!benchmark.aktivni || pf::Prefs().GetInt("benchmarkProveden", 0) == 1 || PlatformyManager::MamShield() ||
        PlatformyManager::MamTV()) {
        return false;
    }
    const bool bezVR = !VR_System::MamVR() && !pf::XR::DevicePresent();
    if (!bezVR && !benchmark.VR) {
        return false;
    }
    const bool goBezGear = VR_System::MamOculusGo() && pf::Headset::Type() != pf::HeadsetType::GearVR;
    return !goBezGear;
}

void KvalitaSystem::ProvedBenchmark() {
    pf::Prefs().SetInt("benchmarkProveden", 1);
    pf::SceneManager::LoadScene(benchmark.scena);
}

}  // namespace pondhop
