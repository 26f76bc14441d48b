// Any run of received bytes, timer ticks, connects and disconnects keeps the monitor
// inside its reply buffer; any reply bytes and count keep the Modbus check inside its frame.
#include "ScriptedLink.h"
#include "link/ModbusMaster.h"
#include "link/MonitorCycle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    MonitorState monitor;
    ModbusState modbus;
    fuzz::ScriptedLink link;
    std::int64_t now = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::uint8_t value = data[i + 1];
        switch (data[i] % 10) {
        case 0:
        case 1:
        case 2:
            TakeByte(monitor, value, now);
            break;
        case 3: // time passes; the due ticks run
            now += value;
            FireDueTimers(monitor, link, now);
            break;
        case 4:
            TimerFor51Timer(monitor, now);
            break;
        case 5:
            TimerFor51PollsTimer(monitor, link, now);
            break;
        case 6:
            NoReplyTimerTimer(monitor, link, now);
            break;
        case 7:
            link.Open("fuzz", 9600);
            monitor.quietIntervalMs = QuietIntervalMs(value * 100);
            StartPolling(monitor, now);
            break;
        case 8:
            link.Close();
            break;
        case 9:
            Timer3Timer(modbus, link, now);
            modbus.ModbusFrame[value % 8] = value;
            modbus.ModbusRxCount = static_cast<std::int8_t>(value) / 8;
            Timer1Timer(modbus);
            break;
        }
        if (monitor.ReplyCount < 0 || monitor.ReplyCount > MonitorReplyLength) std::abort();
        if (monitor.ReplyCount == MonitorReplyLength && !monitor.ReplyComplete) std::abort();
    }
    return 0;
}
