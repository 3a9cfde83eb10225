#include "settings/hudba_spoustec.h"

namespace pondhop {

void HudbaSpoustec::Reflect(pf::Fields<HudbaSpoustec>& f) { f.Add("kolekce", &HudbaSpoustec::kolekce); }

}  // namespace pondhop
