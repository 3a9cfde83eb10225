// The XR device layer and the headset runtime: one-frame controller edges driven by the
// input timeline, device loads that land a frame later, display rates and profiles.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/services/xr.h"
#include "support/scenario.h"

namespace {

using pf::ControllerHand;
using pf::Headset;
using pf::XR;

// XR state is global, so SetUp installs the headset profile before the scenario boots and TearDown
// installs the current device's profile for the tests that follow. Tests script controller events,
// step the scenario and read the state through Headset and XR.
class XrTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::detail::ResetXr(pf::XrProfile::For(*pf::DeviceProfile::ByName("headset")));
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    void TearDown() override {
        if (timeline) {
            // Members are destroyed in reverse order, the timeline before the scenario, so the
            // input system has to let go of the timeline here while both still exist. Tests
            // without a script have none to remove.
            scenario->Runtime().GetInput().RemoveSource(*timeline);
        }
        pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    }
    // Wraps the events in the document that the timeline parser expects. The timeline is moved
    // into the member before it is registered, because the local result ends with this function.
    // Tests call this before their first Step, so an event for frame 2 takes effect in the second
    // one.
    void Script(const nlohmann::json& events) {
        auto load =
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", events}}, "input.json");
        ASSERT_TRUE(load.errors.empty()) << load.errors.front();
        timeline = std::move(load.timeline);
        scenario->Runtime().GetInput().AddSource(*timeline);
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
    std::optional<pf::InputTimeline> timeline;
};

// "H" held, "D" went down, "U" went up, "-" none, per frame.
std::string Edges(std::string_view button, ControllerHand hand) {
    // The three flags are independent: "HD-" is the frame of a press, "H--" a later frame of
    // holding, "--U" the release.
    std::string out;
    out += Headset::Button(button, hand) ? "H" : "-";
    out += Headset::ButtonDown(button, hand) ? "D" : "-";
    out += Headset::ButtonUp(button, hand) ? "U" : "-";
    return out;
}

TEST_F(XrTest, HeadsetPresetReportsAPresentDeviceWithARightHandController) {
    EXPECT_EQ(XR::LoadedDeviceName(), "Oculus");
    EXPECT_TRUE(XR::Enabled());
    EXPECT_TRUE(XR::DevicePresent());
    EXPECT_EQ(XR::SupportedDevices(), (std::vector<std::string>{"Oculus"}));
    EXPECT_TRUE(Headset::RuntimeReady());
    EXPECT_EQ(Headset::ConnectedController(), ControllerHand::Right);
    EXPECT_EQ(Headset::Type(), pf::HeadsetType::Go);
    // npos means that the text does not occur in the name.
    EXPECT_EQ(pf::HeadsetTypeName(Headset::Type()).find("GearVR"), std::string_view::npos);
    EXPECT_EQ(Headset::DisplayRefreshRates(), (std::vector<float>{60.f, 72.f}));
    EXPECT_FLOAT_EQ(Headset::DisplayFrequency(), 72.f);

    // The phone and tv profiles are only examined as values; they are not installed with ResetXr.
    pf::XrProfile phone = pf::XrProfile::For(*pf::DeviceProfile::ByName("phone"));
    EXPECT_TRUE(phone.loadedDevice.empty());
    EXPECT_EQ(phone.supportedDevices, (std::vector<std::string>{"cardboard"}));  // the phone viewer
    EXPECT_TRUE(phone.present);
    EXPECT_EQ(phone.controllerHand, ControllerHand::None);
    EXPECT_TRUE(phone.refreshRates.empty());

    pf::XrProfile tv = pf::XrProfile::For(*pf::DeviceProfile::ByName("tv"));
    EXPECT_TRUE(tv.supportedDevices.empty());
    EXPECT_FALSE(tv.present);
}

TEST_F(XrTest, ControllerButtonEdgesHoldForExactlyOneFrameOnTheConnectedHand) {
    // The trigger goes down in frame 2 and up in frame 4, which gives "HD-", "H--", "--U" for
    // frames 2 to 4. "press" needs no second event: it goes down in frame 6 and is released by
    // itself in frame 7.
    Script(R"([{"frame": 2, "controller": "Trigger", "down": true},
               {"frame": 4, "controller": "Trigger", "down": false},
               {"frame": 6, "controller": "One", "press": true}])"_json);
    std::string trigger;
    std::string left;
    std::string one;
    for (int frame = 1; frame <= 8; ++frame) {
        // Each step comes before the reading, so group n of a string shows the state after frame
        // n. Reading twice without a step would show the same edge twice.
        scenario->Step();
        trigger += Edges("Trigger", ControllerHand::Right) + " ";
        left += Edges("Trigger", ControllerHand::Left) + " ";
        one += Edges("One", ControllerHand::Right) + " ";
    }
    EXPECT_EQ(trigger, "--- HD- H-- --U --- --- --- --- ");
    EXPECT_EQ(one, "--- --- --- --- --- HD- --U --- ");
    // The script names no hand, and its events must reach only the connected right one.
    EXPECT_EQ(left, "--- --- --- --- --- --- --- --- ");
}

TEST_F(XrTest, TouchpadEdgesPositionAndControllerLoss) {
    Script(R"([{"frame": 2, "controllerTouch": [0.5, -0.25]},
               {"frame": 4, "controllerTouch": null},
               {"frame": 5, "controllerRotation": [0, 90, 0]},
               {"frame": 6, "controllerConnected": false}])"_json);
    std::string edges;
    // Stops after frame 5, because frame 6 disconnects the controller and is checked separately
    // below.
    for (int frame = 1; frame <= 5; ++frame) {
        scenario->Step();
        // The first operand is made a std::string so that + joins text; two plain literals could
        // not be added. The brackets are needed because + binds tighter than ?:.
        edges += std::string(Headset::TouchpadTouched(ControllerHand::Right) ? "T" : "-") +
                 (Headset::TouchpadTouchBegan(ControllerHand::Right) ? "B" : "-") +
                 (Headset::TouchpadTouchEnded(ControllerHand::Right) ? "E" : "-") + " ";
        if (frame == 2) {
            EXPECT_FLOAT_EQ(Headset::TouchpadPosition(ControllerHand::Right).x, 0.5f);
            EXPECT_FLOAT_EQ(Headset::TouchpadPosition(ControllerHand::Right).y, -0.25f);
        }
    }
    EXPECT_EQ(edges, "--- TB- T-- --E --- ");
    // Lifting the finger in frame 4 puts the position back to zero, so the last touch point is not
    // kept.
    EXPECT_FLOAT_EQ(Headset::TouchpadPosition(ControllerHand::Right).x, 0.f);
    const pf::Quaternion turned = pf::Quaternion::Euler(0, 90, 0);
    // A turn of 90 degrees about y has a y component of about 0.707, against 0 for no turn, so
    // this one component shows that the rotation arrived.
    EXPECT_FLOAT_EQ(Headset::ControllerRotation(ControllerHand::Right).y, turned.y);

    scenario->Step();
    // Losing the controller clears the connected hand but, unlike the touch position, not the
    // rotation.
    EXPECT_EQ(Headset::ConnectedController(), ControllerHand::None);
    EXPECT_FALSE(Headset::ControllerConnected(ControllerHand::Right));
    EXPECT_FLOAT_EQ(Headset::ControllerRotation(ControllerHand::Right).y, turned.y)
        << "last known orientation";
}

TEST_F(XrTest, LoadDeviceTakesEffectAfterOneFrame) {
    scenario->Step();
    XR::LoadDevice("none");
    EXPECT_EQ(XR::LoadedDeviceName(), "Oculus") << "not in the frame that asked";
    EXPECT_TRUE(XR::Enabled());
    scenario->Step();
    EXPECT_EQ(XR::LoadedDeviceName(), "None");
    EXPECT_FALSE(XR::Enabled());
    EXPECT_FALSE(XR::DevicePresent());
    EXPECT_FALSE(Headset::RuntimeReady());

    pf::LogCapture log;
    // With no device loaded, enabling is refused and logged, and the flag stays off.
    XR::SetEnabled(true);
    EXPECT_FALSE(XR::Enabled());
    EXPECT_TRUE(log.Contains("no device is loaded"));

    XR::LoadDevice("OCULUS");  // names match ignoring case
    scenario->Step();
    EXPECT_EQ(XR::LoadedDeviceName(), "Oculus");
    // The flag has been off since "none" was loaded, and loading a device does not turn it on
    // again. The device counts as present only after the explicit SetEnabled below.
    EXPECT_FALSE(XR::Enabled()) << "loading keeps the enabled flag";
    XR::SetEnabled(true);
    EXPECT_TRUE(XR::DevicePresent());

    XR::LoadDevice("daydream");
    // The step is needed for the check to mean anything: before it the old name would be reported
    // for a supported device too.
    scenario->Step();
    EXPECT_EQ(XR::LoadedDeviceName(), "Oculus");
    EXPECT_TRUE(log.Contains("\"daydream\" is not supported"));
}

TEST_F(XrTest, DisplayRateEyeScaleAndRecentre) {
    pf::LogCapture log;
    Headset::SetDisplayFrequency(60.f);
    EXPECT_FLOAT_EQ(Headset::DisplayFrequency(), 60.f);
    // The preset offers 60 and 72 Hz. A rate outside that list is logged and leaves the chosen 60
    // in place; it does not fall back to the initial 72.
    Headset::SetDisplayFrequency(90.f);
    EXPECT_FLOAT_EQ(Headset::DisplayFrequency(), 60.f);
    EXPECT_TRUE(log.Contains("90 Hz is not an available display rate"));

    XR::SetEyeTextureResolutionScale(1.5f);
    EXPECT_FLOAT_EQ(XR::EyeTextureResolutionScale(), 1.5f);
    // Too large a scale is limited to 2, not refused: the value moves from 1.5 to 2.
    XR::SetEyeTextureResolutionScale(5.f);
    EXPECT_FLOAT_EQ(XR::EyeTextureResolutionScale(), 2.f);
    // NaN makes every ordered comparison false, so simple limits can let it through. The scale has
    // to keep the 2 set just before.
    XR::SetEyeTextureResolutionScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(XR::EyeTextureResolutionScale(), 2.f);

    XR::Recentre();
    Headset::Recentre();
    // Both entry points raise the same counter.
    EXPECT_EQ(Headset::RecentreCount(), 2);
}

}  // namespace
