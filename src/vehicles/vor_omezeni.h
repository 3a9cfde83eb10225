#pragma once
// A river bank (a trigger along one side of the river). When the rider
// enters it while the raft plays, it splashes on that side and carries the
// raft back toward the middle for 0.3 s (2 units/s sideways, still drifting
// forward), the raft inactive meanwhile and the raft camera forced to follow.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace pondhop {

class VorOmezeni : public pf::Component {
public:
    enum class TypStrana : int32_t { Leva = 0, Prava = 1 };

    TypStrana strana = TypStrana::Leva;

    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<VorOmezeni>& f);

private:
    pf::Routine Odraz();
};

inline constexpr pf::EnumEntry<VorOmezeni::TypStrana> kTypStranaNames[] = {
    {"Leva", VorOmezeni::TypStrana::Leva}, {"Prava", VorOmezeni::TypStrana::Prava}};
constexpr std::span<const pf::EnumEntry<VorOmezeni::TypStrana>> EnumNames(VorOmezeni::TypStrana) {
    return kTypStranaNames;
}

}  // namespace pondhop
