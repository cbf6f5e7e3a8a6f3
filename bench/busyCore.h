#pragma once
// A process that only spins on one core: the load that the JACK input
// benches put beside the clients they measure.

#include <atomic>
#include <cstdint>
#include <sched.h>

[[noreturn]] inline void spinOnCore(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
    std::atomic<uint64_t> spin{0};
    for (;;) spin.fetch_add(1, std::memory_order_relaxed);
}
