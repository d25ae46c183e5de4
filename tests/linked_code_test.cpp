// What the linker takes into the programs. A program links only the members
// of the layer's library that define something it uses, so the real reader
// (READ_REAL and the conversion of its token) is in the programs that read
// reals and in no other.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

// The global symbols that one member of the layer's library the programs
// link defines. Weak ones are left out: another member may define them too.
std::set<std::string> defined_by_member(const std::string& member)
{
    std::set<std::string> symbols;
    std::string current;
    for (const std::string& line : command_lines("nm -g --defined-only '" + std::string(PROGRAM_LAYER_CORE) + "'")) {
        if (!line.empty() && line.back() == ':') {
            current = line.substr(0, line.size() - 1);
            continue;
        }
        unsigned long long address;
        char type;
        int name_at = 0;
        if (current != member || sscanf(line.c_str(), "%llx %c %n", &address, &type, &name_at) != 2 || name_at == 0)
            continue;
        if (std::strchr("BDRT", type) != nullptr)
            symbols.insert(line.substr(static_cast<size_t>(name_at)));
    }
    return symbols;
}

// Every symbol that the program defines.
std::set<std::string> defined_in_program(const std::string& program)
{
    std::set<std::string> symbols;
    for (const std::string& line : command_lines("nm --defined-only '" + program_path(program) + "'")) {
        size_t name_at = line.rfind(' ');
        if (name_at != std::string::npos)
            symbols.insert(line.substr(name_at + 1));
    }
    return symbols;
}

const struct {
    const char* program;
    bool reads_reals;
} PROGRAMS[] = {
    {"addtwo", false},
    {"least2", false},
    {"least3", false},
    {"mirror3", false},
    {"digitsum3", false},
    {"sumsteps", false},
    {"digitkinds", false},
    {"parnjak", false},
    {"eqroots", true},
    {"angleconv", true},
    {"sidecheck", true},
    {"alive", false},
    {"evensum", false},
    {"rangeloops", false},
    {"steploops", false},
    {"pairgrid", false},
    {"primerange", false},
    {"amicable", false},
    {"perfects", false},
    {"arraybasics", false},
    {"modalni", false},
    {"runnerup", false},
    {"repeatcheck", false},
    {"evencount", false},
    {"boxframe", false},
    {"timestable", false},
    {"coilgrid", false},
    {"fault_probe", false},  // writes reals, reads none
    {"nest_probe", false},
    {"coilgrid_probe", false},
};

}  // namespace

TEST(LinkedCode, OnlyTheProgramsThatReadRealsHaveTheRealReader)
{
    std::set<std::string> real_reader;
    for (const char* member : {"read_real.cpp.o", "real_reader.cpp.o"}) {
        std::set<std::string> own = defined_by_member(member);
        ASSERT_FALSE(own.empty()) << member << " in " << PROGRAM_LAYER_CORE;
        real_reader.insert(own.begin(), own.end());
    }
    for (const auto& p : PROGRAMS) {
        SCOPED_TRACE(p.program);
        std::set<std::string> defined = defined_in_program(p.program);
        ASSERT_FALSE(defined.empty());
        for (const std::string& symbol : real_reader)
            EXPECT_EQ(defined.count(symbol), p.reads_reals ? 1u : 0u) << symbol;
    }
}
