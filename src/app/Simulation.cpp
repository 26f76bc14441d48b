// Simulate: the last build running in the soft controller inside the program, read by the monitor.
#include "app/Simulation.h"

#include "runtime/DebugResponder.h"

namespace torvale {

Simulation::Simulation(std::vector<ByteInstruction> program, QObject* parent)
    : QObject(parent), controller_(std::move(program)), session_(monitor_, debug_, controller_) {
    connect(&session_, &MonitorSession::ReplyClosed, this, [this](bool decoded) {
        if (decoded) emit StatesChanged();
    });
    connect(&controller_, &SoftControllerLink::Stopped, this, [this] {
        emit StateChanged();
        emit Stopped();
    });
    history_.Record(0, controller_.Engine().Memory()); // power-on
    controller_.Driver().Observe(&history_);
    controller_.Driver().Observe(&plant_);
    controller_.Open("", 9600);
    session_.StartPolling(9600);
    session_.Identify();
}

Simulation::~Simulation() {
    controller_.Close();
}

void Simulation::Run() {
    controller_.Driver().Run(controller_.WallMs());
    controller_.Drive();
    emit StateChanged();
}

void Simulation::Pause() {
    controller_.Driver().Pause();
    controller_.Drive();
    emit StateChanged();
}

void Simulation::Step(std::int64_t count) {
    controller_.Driver().Step(count);
    controller_.Drive();
    emit StateChanged();
}

void Simulation::SetScanMs(int scanMs) {
    controller_.Driver().SetScanMs(scanMs);
    controller_.Drive();
}

void Simulation::SetSpeed(double speed) {
    controller_.Driver().SetSpeed(speed);
    controller_.Drive();
}

void Simulation::TakeStoppedScan() {
    DecodeReply(MonitorReply(controller_.Engine()).data(), monitor_.image);
    ReadAllRegisters(controller_.Engine(), debug_.values);
}

void Simulation::SetPlant(std::vector<PlantRule> rules) {
    plant_.plant = rules.empty() ? nullptr : std::make_unique<Plant>(std::move(rules));
}

} // namespace torvale
