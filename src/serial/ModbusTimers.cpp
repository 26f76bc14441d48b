// Each Modbus timer's tick calls its core handler, then the real timers follow the core's.
#include "serial/ModbusTimers.h"

namespace torvale {

ModbusTimers::ModbusTimers(ModbusState& state, ByteLink& link, QObject* parent)
    : QObject(parent), state_(state), link_(link), check_(state.Timer1, "Timer1", this,
                                                          [this] {
                                                              Timer1Timer(state_);
                                                              Sync(Now());
                                                          }),
      timeout_(state.Timer2, "Timer2", this,
               [this] {
                   Timer2Timer(state_);
                   Sync(Now());
               }),
      send_(state.Timer3, "Timer3", this, [this] {
          const std::int64_t now = Now();
          Timer3Timer(state_, link_, now);
          Sync(now);
      }) {
    clock_.start();
}

void ModbusTimers::Sync(std::int64_t nowMs) {
    check_.Sync(nowMs);
    timeout_.Sync(nowMs);
    send_.Sync(nowMs);
}

} // namespace torvale
