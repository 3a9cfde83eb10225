// The layer and raw Bullet, built from one description, move the same way:
// crates falling and stacking on a triangle-mesh ground end where Bullet alone
// puts them, step by step. (The car is left out: its tyre model is the
// layer's own, see physics_twin.h.)

#include "physics_twin.h"
#include "physics_fixture.h"

namespace pondhop::test {
namespace {

class PhysicsTwin : public PhysicsTest {};

TEST_F(PhysicsTwin, LayerAndRawBulletAgreeStepByStep) {
    twin::Description d;
    d.groundCells = 16;
    d.car = false;
    const twin::LayerTwin layer(d);
    twin::RawTwin raw(d);
    for (int step = 1; step <= 150; ++step) {
        Steps(1);
        raw.Step();
        if (step % 50 != 0) {
            continue;
        }
        SCOPED_TRACE(step);
        for (size_t i = 0; i < layer.crates.size(); ++i) {
            const btTransform& pose = raw.crates[i]->getWorldTransform();
            const pf::Transform& t = layer.crates[i]->GetTransform();
            EXPECT_NEAR(pf::Vector3::Distance(t.Position(), pf::ToPf(pose.getOrigin())), 0.f, 1e-5f)
                << "crate " << i;
            EXPECT_GT(std::fabs(pf::Quaternion::Dot(t.Rotation(), pf::ToPf(pose.getRotation()))), 1.f - 1e-5f)
                << "crate " << i;
        }
    }
    // The crates have landed on the ground and on each other by now.
    EXPECT_NEAR(layer.crates[0]->GetTransform().Position().y, d.crateSize * 0.5f, 0.01f);
    EXPECT_NEAR(layer.crates[10]->GetTransform().Position().y, d.crateSize * 1.5f, 0.02f);
}

}  // namespace
}  // namespace pondhop::test
