#pragma once
// A level component that unlocks achievements once when the value it holds
// reaches their thresholds, `jakCastoTestovat` seconds (game time) after it
// is first enabled.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace pondhop {

class AchievementySplneny : public pf::Component {
public:
    enum class TestHodnoty : int32_t { VetsiRovno = 0, MensiRovno = 1 };

    struct Polozka {
        std::string nazev;
        TestHodnoty testHodnoty = TestHodnoty::VetsiRovno;
        float testovanaHodnota = 0.f;  // threshold, inclusive
        static void Reflect(pf::Fields<Polozka>& f);
    };

    float hodnota = 0.f;           // the value tested
    float jakCastoTestovat = 2.f;  // s before the test
    std::vector<Polozka> achievementy;

    void OnStart() override;
    static void Reflect(pf::Fields<AchievementySplneny>& f);

private:
    pf::Routine Testuj();
};

inline constexpr pf::EnumEntry<AchievementySplneny::TestHodnoty> kTestHodnotyNames[] = {
    {"VetsiRovno", AchievementySplneny::TestHodnoty::VetsiRovno},
    {"MensiRovno", AchievementySplneny::TestHodnoty::MensiRovno}};
constexpr std::span<const pf::EnumEntry<AchievementySplneny::TestHodnoty>> EnumNames(
    AchievementySplneny::TestHodnoty) {
    return kTestHodnotyNames;
}

}  // namespace pondhop
