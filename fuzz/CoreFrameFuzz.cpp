// The 8051 core's frame reader and debug answers, its own C built for the host: any
// bytes on the line give the events the soft controller's reader gives, and every good
// frame the very answer the soft controller writes with the same registers and forces.
#include "link/DebugFrames.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
#include "host/SdccKeywords.h"

#include "controller.h"
#include "debug.h"
#include "forces.h"
#include "frames.h"
#include "settings.h"

// The settings block as built: 12 clocks a machine cycle, 9600 baud.
const unsigned char coreSettings[SETTINGS_SIZE] = {'T',  'V',  'C',  'S',  1,    12,   0x00,
                                                   0x00, 0x25, 0x80, 1,    0,    0xFD, 0x00,
                                                   0xFC, 0x6D, 0xFC, 0x6C, 0x15, 0};
}

namespace {

using namespace torvale;

void Check(bool holds) {
    if (!holds) std::abort();
}

// The core's memory as after a reset: what the C start-up clears on the chip.
void ResetCore() {
    ReleaseAll();
    std::fill(std::begin(registers), std::end(registers), 0);
    std::fill(std::begin(deviceBits), std::end(deviceBits), 0);
    framePlace = FRAME_IDLE;
    frameEscaped = 0;
}

// The soft controller's answer, but with the chip's clock mode in an identify.
std::vector<std::uint8_t> SoftAnswer(ScanEngine& engine, const RequestReader& request) {
    const ControllerInfo info{9600};
    std::vector<std::uint8_t> answer = AnswerDebugRequest(engine, info, request);
    if (request.Code() == static_cast<std::uint8_t>(DebugCode::Identify) && answer[3] == 0)
        answer = AnswerFrame(request.Code(), DebugStatus::Acknowledged,
                             IdentityData({DebugProtocolVersion, UserAreaSize, 12, info.baudRate,
                                           engine.Forces().Count()}));
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetCore();
    ScanEngine engine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 86}));
    RequestReader reader;
    for (std::size_t i = 0; i < size; ++i) {
        const RequestReader::Event soft = reader.Take(data[i]);
        const unsigned char chip = TakeLineByte(data[i]);
        Check((chip == LINE_MONITOR) == (soft == RequestReader::Event::Monitor));
        Check(framePlace <= FRAME_WHOLE && frameFilled <= MAX_REQUEST_LENGTH + 2);
        if (chip != LINE_FRAME) {
            Check(soft != RequestReader::Event::Request);
            continue;
        }
        const bool good = FrameIsGood();
        Check(good == (soft == RequestReader::Event::Request));
        if (good) {
            const unsigned char length = PutDebugAnswer();
            Check(length <= LINE_BUFFER_SIZE);
            const std::vector<std::uint8_t> answer(lineBuffer, lineBuffer + length);
            Check(answer == SoftAnswer(engine, reader));
            Check(forceCount == engine.Forces().Count());
        }
        // Answered at once, as the soft controller answers.
        framePlace = FRAME_IDLE;
    }
    return 0;
}
