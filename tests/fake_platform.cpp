/*
 * Stands in for the system services: reset loads a script of read deliveries and write counts,
 * system_read hands out the deliveries in order, system_write records each offer and reports the
 * scripted count, and system_exit throws instead of ending the test process.
 */
#include "fake_platform.hpp"

#include "console_text.hpp"
#include "platform.hpp"

#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace fake {

std::vector<Delivery> deliveries;
int reads;
std::vector<std::string> writes;
std::string taken;
bool refuse_writes;
std::vector<int32_t> write_counts;
int faulting_handle;
bool echo_writes;

void reset(std::vector<Delivery> script)
{
    deliveries = std::move(script);
    reads = 0;
    writes.clear();
    taken.clear();
    refuse_writes = false;
    write_counts.clear();
    faulting_handle = -1;
    echo_writes = false;
    // Each text stream returns to empty buffers and its usual handle, so every test starts as a
    // program would.
    for (TextStream* stream : {&INPUT, &OUTPUT, &OUTPUT_REPORT, &ERROR_REPORT}) {
        stream->end = 0;
        stream->pos = 0;
    }
    INPUT.handle = 0;
    OUTPUT.handle = 1;
    OUTPUT_REPORT.handle = 1;
    ERROR_REPORT.handle = 2;
    pending_failure = 0;
}

}  // namespace fake

void system_start() { }

int32_t system_read(int, uint8_t* buffer, int32_t size, uint16_t& failure)
{
    ++fake::reads;
    if (fake::deliveries.empty())
        return 0;
    fake::Delivery& next = fake::deliveries.front();
    // A failing delivery is used up at once: it sets failure and delivers 0 bytes.
    if (next.failure != 0) {
        failure = next.failure;
        fake::deliveries.erase(fake::deliveries.begin());
        return 0;
    }
    // A delivery longer than size is split: 10 bytes read with size 4 give 4 now and leave 6 at
    // the front.
    int32_t count = static_cast<int32_t>(next.bytes.size()) < size ? static_cast<int32_t>(next.bytes.size()) : size;
    std::memcpy(buffer, next.bytes.data(), static_cast<size_t>(count));
    next.bytes.erase(0, static_cast<size_t>(count));
    if (next.bytes.empty())
        fake::deliveries.erase(fake::deliveries.begin());
    return count;
}

int32_t system_write(int handle, const uint8_t* bytes, int32_t size)
{
    if (handle == fake::faulting_handle) {
        // Cleared before the fault, so only the first write to that handle faults.
        fake::faulting_handle = -1;
        // In assembly, where the sanitizers do not see the store coming.
        asm volatile("movl $0, 0" : : : "memory");
    }
    if (fake::echo_writes && write(2, bytes, static_cast<size_t>(size)) != size)
        return -1;
    fake::writes.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    // A refused write is still recorded in writes, but adds nothing to taken.
    if (fake::refuse_writes)
        return -1;
    int32_t count = size;
    if (!fake::write_counts.empty()) {
        count = fake::write_counts.front();
        fake::write_counts.erase(fake::write_counts.begin());
    }
    // A count of 0 or -1 adds nothing to taken.
    if (count > 0)
        fake::taken += fake::writes.back().substr(0, static_cast<size_t>(count));
    return count;
}

void system_exit(int32_t status)
{
    // Throws so that a test can catch "exit <status>" and go on running.
    throw std::runtime_error("exit " + std::to_string(status));
}

uint16_t failure_from_error(int error)
{
    return static_cast<uint16_t>(error);
}
