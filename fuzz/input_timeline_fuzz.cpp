// Input timelines (--input): read as the command line reads them, then played
// for a few hundred frames into a raw input state.

#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = pondhop::fuzz::ScratchDir() / "input.json";
    pondhop::fuzz::WriteBytes(path, data, size);
    pf::LogCapture quiet;
    pf::InputTimelineLoad load = pf::InputTimeline::Load(path.string());
    if (load.timeline.has_value() == !load.errors.empty()) {
        std::abort();
    }
    if (load.timeline) {
        pf::RawInput raw;
        // 1/60 s frames; far-off events are reached by the last, long poll.
        for (int frame = 0; frame < 300; ++frame) {
            load.timeline->Poll(raw, frame, frame / 60.0);
        }
        load.timeline->Poll(raw, 1 << 30, 1e12);
    }
    return 0;
}
