#pragma once
// A behaviour switch on sight: every `opakovaniTestu` seconds a line is cast
// from the creature's eye to the sought object (the first object carrying
// `nastaveni.tag`); the object is seen when the first collider hit (triggers
// and the creature's own colliders are skipped) carries the tag and the
// optional field-of-view and range tests pass. Coming into sight requests
// `aktivni`; losing it starts a chase to the last seen point, which ends in
// `neaktivni` on arrival (or after 5 s of frame time) or in `aktivni` when
// the object is seen again on the way.

#include <string>

#include "characters/nav_mesh_zmena_chovani.h"
#include "platform/core/math.h"

namespace pondhop {

class NavMesh_ZmenaChovaniViditelnost : public NavMesh_ZmenaChovani {
public:
    struct OffsetNastaveni {
        pf::Vector3 agent;    // eye point relative to the creature
        pf::Vector3 hledany;  // aim point relative to the sought object
        static void Reflect(pf::Fields<OffsetNastaveni>& f);
    };
    struct RozhledNastaveni {
        bool aktivni = false;
        int uhel = 180;  // degrees of the field of view: 180 = everything in front
        static void Reflect(pf::Fields<RozhledNastaveni>& f);
    };
    struct DohledNastaveni {
        bool aktivni = false;
        float vzdalenost = 10.f;  // m, sight range
        static void Reflect(pf::Fields<DohledNastaveni>& f);
    };
    struct Nastaveni {
        std::string tag = "Player";
        float opakovaniTestu = 0.3f;  // s between sight tests
        OffsetNastaveni offset;
        RozhledNastaveni rozhled;
        DohledNastaveni dohled;
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    // Editor drawing only.
    struct DebugNastaveni {
        bool chovani = false;
        bool rozhled = false;
        bool dohled = false;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };
    enum class Tam { Nerozhodnuto, Videt, Nevidet };

    Nastaveni nastaveni;
    DebugNastaveni debug;

    pf::Ref<pf::Transform> hledany;  // the sought object
    Tam tam = Tam::Nerozhodnuto;

    // One sight test now.
    bool TestViditelnosti();

    void OnStart() override;
    static void Reflect(pf::Fields<NavMesh_ZmenaChovaniViditelnost>& f);

private:
    pf::Routine Hledani();
    pf::Routine Pronasledovani();
};

}  // namespace pondhop
