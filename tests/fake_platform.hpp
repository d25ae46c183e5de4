// A stand-in for the system services, so that the layer's buffers can be
// watched from a unit test: scripted deliveries for reads, a record of
// every write.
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
extern std::vector<std::string> writes;   // every system write, in order
extern bool refuse_writes;                // every write fails

// Empties every stream and the script, with no failure pending.
void reset(std::vector<Delivery> script = {});

}  // namespace fake
