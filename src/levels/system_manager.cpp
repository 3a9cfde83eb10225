/*
 * Brings up the services that sit beside this component, in two phases, looking each one up on its
 * own object so that one absence does not hold back the rest.
 */
#include "levels/system_manager.h"

#include <string>

#include "input/platformy_manager.h"
#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"
#include "settings/kvalita_system.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
void Chybi(const char* komponenta) {
    pf::Log(std::string("SM: ") + komponenta + " chybi na systemovem objektu, preskakuji");
}
}  // namespace

void SystemManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    if (VR_System* vr = GetComponent<VR_System>()) {
        vr->Init();
    } else {
        Chybi("VR_System");
    }
    if (PlatformyManager* platformy = GetComponent<PlatformyManager>()) {
        platformy->Init();
    } else {
        Chybi("PlatformyManager");
    }
}

void SystemManager::OnStart() {
    if (KvalitaSystem* kvalita = GetComponent<KvalitaSystem>()) {
        kvalita->Init();
    } else {
        Chybi("KvalitaSystem");
    }
    // Comes after KvalitaSystem.Init because the boot decision may end in `NactiScenu`, which asks
    // KvalitaSystem whether a benchmark is due.
    if (NactiScenuInit* nacteni = GetComponent<NactiScenuInit>()) {
        nacteni->Init();
    } else {
        Chybi("NactiScenuInit");
    }
}

}  // namespace pondhop
