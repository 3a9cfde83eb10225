// Switch plates: the frog stepping on one runs its actions once (or on every
// entry when set so), and the shipped door controller sinks a door out of
// the way when a switch fires its trigger.

#include <fstream>
#include <sstream>
#include <string>

#include "frog/frog_test_base.h"
#include "frog/spinac.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace {

using pondhop::test::UrovenNastaveni;

// Returns the whole file as text. A path that cannot be opened gives an empty string here, not an
// error.
std::string Precti(const std::string& cesta) {
    std::ifstream in(cesta);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts the recorded writes to one parameter by exact name. The door looks the same whether its
// trigger was set once or twice, so the tests count writes to tell these apart.
int Zapisy(const pf::Animator& animator, const std::string& jmeno) {
    int n = 0;
    for (const pf::ParameterWrite& w : animator.ParameterWrites()) {
        n += w.name == jmeno ? 1 : 0;
    }
    return n;
}

class SpinacTest : public pondhop::test::FrogTest {
protected:
    // A switch at x = 5 wired to the door at x = 8, a crate (not the frog) at x = -5.
    void SpustSeSpinacem(bool opakovane) {
        // The shipped controller is copied into the test's content before the scene starts,
        // because the door's Animator refers to it by asset path.
        content.Write("assets/animators/dvere.json",
                      Precti(std::string(PONDHOP_CONTENT_DIR) + "/assets/animators/dvere.json"));
        UrovenNastaveni u;
        u.objekty =
            std::string(R"({"id": "dvere", "name": "Dvere", "transform": {"position": [8, 0.5, 0]},
                        "components": [{"type": "BoxCollider", "settings": {"size": [0.5, 2, 3]}},
                                       {"type": "Animator", "settings": {"controller": "asset:assets/animators/dvere.json"}}]},
                       {"name": "Spinac", "transform": {"position": [5, 0, 0]},
                        "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1.2, 2, 1.2]}},
                                       {"type": "Spinac", "settings": {"opakovane": )") +
            (opakovane ? "true" : "false") +
            R"(, "metoda": [{"target": "@dvere#Animator", "method": "SetTrigger", "args": ["Otevri"]}]}}]},
                       {"name": "Bedna", "transform": {"position": [-5, 0, 0]},
                        "components": [{"type": "BoxCollider", "settings": {"size": [0.5, 0.5, 0.5]}}]},)";
        Spust(u);
        scenario->Step();
    }
    pf::Animator& Dvere() { return Na<pf::Animator>("/Dvere"); }
    pondhop::Spinac& Spinac() { return Na<pondhop::Spinac>("/Spinac"); }
};

TEST_F(SpinacTest, TheFrogTurnsTheSwitchOnOnceAndTheDoorSinksOutOfTheWay) {
    pf::LogCapture log;
    SpustSeSpinacem(false);
    // The closed height is read from the running scene, so the later checks measure how far the
    // door moved and not where it stands.
    const float zavreno = pf::Find("/Dvere")->GetTransform().Position().y;
    scenario->StepSeconds(1.0);
    EXPECT_FALSE(Spinac().Zapnuto());
    EXPECT_FLOAT_EQ(pf::Find("/Dvere")->GetTransform().Position().y, zavreno) << "closed until switched";

    // The plate is 1.2 wide around x = 5, so it covers x from 4.4 to 5.6 and this puts the frog in
    // its middle.
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_TRUE(Spinac().Zapnuto());
    EXPECT_EQ(log.Count("Spinac: \"Spinac\" zapnut"), 1);
    EXPECT_EQ(Zapisy(Dvere(), "Otevri"), 1);
    // The door's centre goes from 0.5 to -1.6. Its box is 2 high, so the top ends at -0.6.
    scenario->StepSeconds(1.5);
    EXPECT_NEAR(pf::Find("/Dvere")->GetTransform().Position().y, zavreno - 2.1f, 1e-3f) << "sunk and stays";
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(pf::Find("/Dvere")->GetTransform().Position().y, zavreno - 2.1f, 1e-3f);

    // x = 0 is outside the plate, so coming back to 5 is a second entry and not a longer stay.
    PosunZabku({0.f, 0.f, 0.f});
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_EQ(log.Count("Spinac: \"Spinac\" zapnut"), 1) << "a plain switch acts once";
    EXPECT_EQ(Zapisy(Dvere(), "Otevri"), 1);
}

TEST_F(SpinacTest, ARepeatingSwitchActsOnEveryEntryAndIgnoresOtherColliders) {
    pf::LogCapture log;
    SpustSeSpinacem(true);
    // Something that is not the frog crossing the plate does nothing.
    pf::Find("/Bedna")->GetTransform().SetPosition({5.f, 0.f, 0.f});
    // The crate now lies inside the plate's box, and three steps give the trigger time to notice
    // it.
    scenario->Step(3);
    EXPECT_FALSE(Spinac().Zapnuto());
    // Each pass is one entry and one exit, so two passes must give two actions. The crate stays on
    // the plate throughout and must not add to the count.
    for (int i = 0; i < 2; ++i) {
        PosunZabku({5.f, 0.f, 0.f});
        PosunZabku({0.f, 0.f, 0.f});
    }
    EXPECT_EQ(log.Count("Spinac: \"Spinac\" zapnut"), 2);
    EXPECT_EQ(Zapisy(Dvere(), "Otevri"), 2);
}

}  // namespace
