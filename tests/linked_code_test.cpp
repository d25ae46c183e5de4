// What the linker takes into the programs. A program links only the members
// of the layer's library that define something it uses, so the real reader
// (READ_REAL and the conversion of its token) is in the programs that read
// reals and in no other program that the build makes.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The programs that read reals; every other program reads none.
const std::set<std::string> READ_REALS = {"eqroots", "angleconv", "sidecheck"};

// Every program the build makes, test-only ones included, from the build's
// own list of them.
std::vector<std::string> built_programs()
{
    std::vector<std::string> programs;
    std::istringstream list(BUILT_PROGRAMS);
    for (std::string program; list >> program;)
        programs.push_back(program);
    return programs;
}

// The global symbols that each member of the layer's library the programs
// link defines. Weak ones are left out: another member may define them too.
std::map<std::string, std::set<std::string>> defined_by_members()
{
    std::map<std::string, std::set<std::string>> members;
    std::string current;
    for (const std::string& line : command_lines("nm -g --defined-only '" + std::string(PROGRAM_LAYER_CORE) + "'")) {
        if (!line.empty() && line.back() == ':') {
            current = line.substr(0, line.size() - 1);
            continue;
        }
        unsigned long long address;
        char type;
        int name_at = 0;
        if (sscanf(line.c_str(), "%llx %c %n", &address, &type, &name_at) != 2 || name_at == 0)
            continue;
        if (std::strchr("BDRT", type) != nullptr)
            members[current].insert(line.substr(static_cast<size_t>(name_at)));
    }
    return members;
}

// Every symbol that each program defines, by program. One nm reads them
// all, each line led by the program's path (-A): nm takes most of its time
// to start, not to read a program.
std::map<std::string, std::set<std::string>> defined_in_programs(const std::vector<std::string>& programs)
{
    std::string command = "nm -A --defined-only";
    std::vector<std::string> leads;
    for (const std::string& program : programs) {
        command += " '" + program_path(program) + "'";
        leads.push_back(program_path(program) + ":");
    }
    std::map<std::string, std::set<std::string>> symbols;
    for (const std::string& line : command_lines(command)) {
        size_t name_at = line.rfind(' ');
        for (size_t i = 0; i < programs.size() && name_at != std::string::npos; ++i)
            if (line.rfind(leads[i], 0) == 0)
                symbols[programs[i]].insert(line.substr(name_at + 1));
    }
    return symbols;
}

}  // namespace

TEST(LinkedCode, OnlyTheProgramsThatReadRealsHaveTheRealReader)
{
    std::vector<std::string> programs = built_programs();
    for (const std::string& program : READ_REALS)
        ASSERT_NE(std::find(programs.begin(), programs.end(), program), programs.end())
            << program << " is not in the build's programs: " << BUILT_PROGRAMS;
    ASSERT_GT(programs.size(), READ_REALS.size()) << BUILT_PROGRAMS;

    std::map<std::string, std::set<std::string>> members = defined_by_members();
    std::set<std::string> real_reader;
    for (const char* member : {"read_real.cpp.o", "real_reader.cpp.o"}) {
        const std::set<std::string>& own = members[member];
        ASSERT_FALSE(own.empty()) << member << " in " << PROGRAM_LAYER_CORE;
        real_reader.insert(own.begin(), own.end());
    }

    std::map<std::string, std::set<std::string>> defined = defined_in_programs(programs);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::set<std::string>& own = defined[program];
        ASSERT_FALSE(own.empty());
        bool reads_reals = READ_REALS.count(program) != 0;
        for (const std::string& symbol : real_reader)
            EXPECT_EQ(own.count(symbol), reads_reals ? 1u : 0u) << symbol;
    }
}
