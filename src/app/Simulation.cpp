// Simulate: the last build running in the soft controller inside the program, read by the monitor.
#include "app/Simulation.h"

namespace torvale {

Simulation::Simulation(std::vector<ByteInstruction> program, QObject* parent)
    : QObject(parent), controller_(std::move(program)), session_(monitor_, controller_) {
    connect(&session_, &MonitorSession::ReplyClosed, this, [this](bool decoded) {
        if (decoded)
            emit StatesChanged();
    });
    controller_.Open("", 9600);
    session_.StartPolling(9600);
}

Simulation::~Simulation() { controller_.Close(); }

} // namespace torvale
