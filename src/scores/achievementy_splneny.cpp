/*
 * Checks one held value against a list of thresholds and reports those met to AchievementyManager.
 * OnStart launches a routine that waits, tests every entry once and ends, so later changes of the
 * value go unnoticed.
 */
#include "scores/achievementy_splneny.h"

#include "platform/core/log.h"
#include "scores/achievementy_manager.h"

namespace pondhop {

void AchievementySplneny::Polozka::Reflect(pf::Fields<Polozka>& f) {
    f.Add("nazev", &Polozka::nazev)
        .Add("testHodnoty", &Polozka::testHodnoty)
        .Add("testovanaHodnota", &Polozka::testovanaHodnota);
}

void AchievementySplneny::Reflect(pf::Fields<AchievementySplneny>& f) {
    f.Add("hodnota", &AchievementySplneny::hodnota)
        .Add("jakCastoTestovat", &AchievementySplneny::jakCastoTestovat)
        .Add("achievementy", &AchievementySplneny::achievementy);
}

void AchievementySplneny::OnStart() {
    StartRoutine(Testuj());
}

pf::Routine AchievementySplneny::Testuj() {
    co_await pf::WaitSeconds{jakCastoTestovat};
    // Looked up after the wait, so a manager created in the meantime is found; hodnota is likewise
    // read as it stands now.
    AchievementyManager* am = AchievementyManager::instance.Get();
    if (!am) {
        pf::Log("<color=red>AchievementySplneny: chybi AchievementyManager</color>");
        co_return;
    }
    for (const Polozka& p : achievementy) {
        // Both directions include the threshold: at 10, a value of 10 passes either test. Entries
        // already unlocked do no harm, as the manager ignores them.
        const bool splneno = p.testHodnoty == TestHodnoty::VetsiRovno ? hodnota >= p.testovanaHodnota
                                                                      : hodnota <= p.testovanaHodnota;
        if (splneno) {
            am->AchievementSplnen(p.nazev);
        }
    }
}

}  // namespace pondhop
