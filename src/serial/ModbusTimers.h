// The Modbus master's three timers, Timer1, Timer2 and Timer3, over a ByteLink.
// Nothing starts Timer1 or Timer3 and no receive path fills the frame, so the master
// stays dormant: the timers exist so that it can be put to use later.
#pragma once

#include "link/ByteLink.h"
#include "link/ModbusMaster.h"
#include "serial/TimerMirror.h"

#include <QElapsedTimer>
#include <QObject>

namespace torvale {

class ModbusTimers : public QObject {
    Q_OBJECT
  public:
    ModbusTimers(ModbusState& state, ByteLink& link, QObject* parent = nullptr);

  private:
    std::int64_t Now() const { return clock_.elapsed(); }
    void Sync(std::int64_t nowMs);

    ModbusState& state_;
    ByteLink& link_;
    QElapsedTimer clock_;
    TimerMirror check_;   // "Timer1"
    TimerMirror timeout_; // "Timer2"
    TimerMirror send_;    // "Timer3"
};

} // namespace torvale
