#pragma once
// A behaviour switch on a trigger volume: an entering collider whose object
// carries `nastaveni.tag` requests the `aktivni` change, a leaving one the
// `neaktivni` change (entries and exits are not paired or counted). The
// volume is a trigger collider on this object.

#include <string>

#include "characters/nav_mesh_zmena_chovani.h"

namespace pondhop {

class NavMesh_ZmenaChovaniTrigger : public NavMesh_ZmenaChovani {
public:
    struct Nastaveni {
        std::string tag = "Player";
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    Nastaveni nastaveni;

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<NavMesh_ZmenaChovaniTrigger>& f);
};

}  // namespace pondhop
