// The soft controller inside the program, behind the same byte link as the serial port.
#include "simlink/SoftControllerLink.h"

#include "target/RuntimeCore.h"

namespace torvale {

SoftControllerLink::SoftControllerLink(std::vector<ByteInstruction> program, int scanMs,
                                       QObject* parent)
    : QObject(parent), engine_(std::move(program)), scanMs_(scanMs) {
    scanTimer_.setTimerType(Qt::PreciseTimer);
    scanTimer_.setInterval(scanMs_);
    connect(&scanTimer_, &QTimer::timeout, this, &SoftControllerLink::ScanNow);
}

bool SoftControllerLink::Open(const std::string&, int) {
    if (open_)
        return true;
    open_ = true;
    clock_.start();
    lastScanMs_ = 0;
    ScanNow();
    scanTimer_.start();
    return true;
}

void SoftControllerLink::Close() {
    open_ = false;
    ++generation_;
    scanTimer_.stop();
}

void SoftControllerLink::ScanNow() {
    const std::int64_t now = clock_.elapsed();
    engine_.Scan(static_cast<std::int32_t>(now - lastScanMs_));
    lastScanMs_ = now;
    emit Scanned();
}

bool SoftControllerLink::Write(const std::uint8_t* bytes, std::size_t count) {
    if (!open_ || count == 0)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != MonitorRequest)
            continue; // a controller ignores any other request byte
        const auto reply = MonitorReply(engine_);
        const unsigned generation = generation_;
        // Never from inside Write: the reply arrives from the event loop, as from a line.
        QTimer::singleShot(0, this, [this, reply, generation] {
            for (std::uint8_t byte : reply) {
                if (generation != generation_)
                    return;
                Deliver(byte);
            }
        });
    }
    return true;
}

} // namespace torvale
