#include "core/engine_ukazatel.h"

namespace pondhop {

void EngineUkazatel::MouchyNastaveni::Reflect(pf::Fields<MouchyNastaveni>& f) {
    f.Add("pocet", &MouchyNastaveni::pocet).Add("panel", &MouchyNastaveni::panel);
}

void EngineUkazatel::OnCreate() { instance = this; }

void EngineUkazatel::Reflect(pf::Fields<EngineUkazatel>& f) { f.Add("mouchy", &EngineUkazatel::mouchy); }

}  // namespace pondhop
