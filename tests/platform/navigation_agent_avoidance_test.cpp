// Agents avoid each other: two walking head-on pass without overlapping and
// both arrive, one steps around another that stands in its way, and the
// same set-up moves the same way on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "navigation_level.h"

namespace {

using pondhop::test::AddAgent;
using pondhop::test::AddFloor;
using pondhop::test::AddSurface;
using pondhop::test::FlatDistance;
using pondhop::test::NavLevel;

struct Pruchod {
    float nejmensiOdstup = 1e9f;  // closest approach of the two centres (m)
    pf::Vector3 konecA;
    pf::Vector3 konecB;
};

// A walks from (-6, 0, 0) to (6, 0, 0); B from `startB` to `cilB` (stands when equal).
Pruchod Projdi(pf::Vector3 startB, pf::Vector3 cilB) {
    NavLevel level;
    AddFloor();
    AddSurface();
    pf::NavMeshAgent& a = AddAgent("A", {-6.f, 0.f, 0.f});
    pf::NavMeshAgent& b = AddAgent("B", startB);
    EXPECT_TRUE(a.SetDestination({6.f, 0.f, 0.f}));
    if (!(startB == cilB)) {
        EXPECT_TRUE(b.SetDestination(cilB));
    }
    Pruchod p;
    level.StepUntil(
        [&] {
            return FlatDistance(a.GetTransform().Position(), {6.f, 0.f, 0.f}) < 0.05f && !b.PathPending() &&
                   b.RemainingDistance() < 0.05f;
        },
        15,
        [&] {
            p.nejmensiOdstup = std::min(
                p.nejmensiOdstup, FlatDistance(a.GetTransform().Position(), b.GetTransform().Position()));
        });
    p.konecA = a.GetTransform().Position();
    p.konecB = b.GetTransform().Position();
    return p;
}

TEST(NavigationAgentAvoidance, TwoAgentsWalkingHeadOnPassWithoutOverlapping) {
    const Pruchod p = Projdi({6.f, 0.f, 0.f}, {-6.f, 0.f, 0.f});
    EXPECT_GT(p.nejmensiOdstup, 0.9f) << "radii 0.5 each";
    EXPECT_LT(FlatDistance(p.konecA, {6.f, 0.f, 0.f}), 0.1f);
    EXPECT_LT(FlatDistance(p.konecB, {-6.f, 0.f, 0.f}), 0.1f);
}

TEST(NavigationAgentAvoidance, AnAgentStepsAroundAnotherStandingInItsWay) {
    const Pruchod p = Projdi({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    EXPECT_GT(p.nejmensiOdstup, 0.85f);
    EXPECT_LT(FlatDistance(p.konecA, {6.f, 0.f, 0.f}), 0.1f);
}

TEST(NavigationAgentAvoidance, TheSameSetUpMovesTheSameWay) {
    const Pruchod prvni = Projdi({6.f, 0.f, 0.3f}, {-6.f, 0.f, 0.3f});
    const Pruchod druhy = Projdi({6.f, 0.f, 0.3f}, {-6.f, 0.f, 0.3f});
    EXPECT_EQ(prvni.nejmensiOdstup, druhy.nejmensiOdstup);
    EXPECT_EQ(prvni.konecA, druhy.konecA);
    EXPECT_EQ(prvni.konecB, druhy.konecB);
}

}  // namespace
