// A stand-in for the system services, so that the layer's buffers can be
// watched from a unit test: scripted deliveries for reads, scripted counts
// for writes, a record of every write, and a write that faults. The step
// that leaves the fault signals to the system is not faked: the fake links
// the real one (fault_signals.cpp), so that a test over the real fault
// handlers sees what a program would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct Delivery {
    std::string bytes;
    uint16_t failure = 0;  // a read that fails delivers nothing and this number
};

extern std::vector<Delivery> deliveries;  // handed out in order, then end of input
extern int reads;                         // system reads asked for
extern std::vector<std::string> writes;   // every system write, in order: the bytes offered
extern std::string taken;                 // every byte the writes took, in order
extern bool refuse_writes;                // every write fails

// What the next writes report, in order: how many of the bytes offered
// they take (a terminal may take fewer), or -1 for a failed write. A write
// past the end of the script takes all it is offered.
extern std::vector<int32_t> write_counts;

// The first write to this handle, -1 none, faults with a real invalid
// access (a store to address 0) before it takes anything; later writes to
// it do not.
extern int faulting_handle;

// Every write also puts the bytes offered on the real standard error,
// whatever its handle, so that a child process of a test shows them.
extern bool echo_writes;

// Empties every stream and the script, with no failure pending.
void reset(std::vector<Delivery> script = {});

}  // namespace fake
