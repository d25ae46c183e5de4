// Where the addresses of a failure report point: resolved against the
// program's own symbol table (nm) and code (objdump), a console failure's
// location lies in the routine that failed, just after that routine's call
// of the failure path, each caller line just after a call in the calling
// routine, and a processor fault's location on the faulting instruction.

#include "fault_programs/fault_cases.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One routine of the program: its code is [start, start + size).
struct Routine {
    uint64_t start;
    uint64_t size;
    std::string name;  // without parameters; a local clone has the name of its routine
};

// The routines of the program's symbol table. A clone that the compiler
// made of a routine ("f(int) [clone .constprop.0]", ".isra.N", ".part.N")
// counts as that routine; its cold part ("[clone .cold]") does not, since
// a failure call moved there would name no statement of the routine.
std::vector<Routine> routines_of(const std::string& program)
{
    std::vector<Routine> routines;
    for (const std::string& line : command_lines("nm -S -C --defined-only '" + program_path(program) + "'")) {
        unsigned long long start, size;
        char type;
        int name_at = 0;
        if (sscanf(line.c_str(), "%llx %llx %c %n", &start, &size, &type, &name_at) != 3 || name_at == 0)
            continue;
        if (type != 't' && type != 'T' && type != 'w' && type != 'W')
            continue;
        std::string name = line.substr(static_cast<size_t>(name_at));
        std::string routine = name.substr(0, name.find('('));
        if (name.find(".cold") != std::string::npos)
            routine += " [cold part]";
        routines.push_back({start, size, routine});
    }
    return routines;
}

const Routine* routine_holding(const std::vector<Routine>& routines, uint64_t address)
{
    for (const Routine& r : routines)
        if (r.start <= address && address < r.start + r.size)
            return &r;
    return nullptr;
}

// The name of the routine whose code holds the address, or "" for none.
std::string routine_at(const std::vector<Routine>& routines, uint64_t address)
{
    const Routine* r = routine_holding(routines, address);
    return r == nullptr ? "" : r->name;
}

const Routine* find_routine(const std::vector<Routine>& routines, const std::string& name)
{
    for (const Routine& r : routines)
        if (r.name == name)
            return &r;
    return nullptr;
}

// One decoded instruction: its address and its mnemonic.
struct Instruction {
    uint64_t address;
    std::string mnemonic;
};

// The instructions of the routine that holds the address, decoded from its
// start, so that no instruction boundary is guessed.
std::vector<Instruction> instructions_around(
    const std::string& program, const std::vector<Routine>& routines, uint64_t address)
{
    std::vector<Instruction> code;
    const Routine* r = routine_holding(routines, address);
    if (r == nullptr)
        return code;
    char range[80];
    snprintf(range, sizeof range, " --start-address=0x%llx --stop-address=0x%llx '",
        static_cast<unsigned long long>(r->start), static_cast<unsigned long long>(r->start) + r->size);
    for (const std::string& line :
        command_lines("objdump -d --no-show-raw-insn" + std::string(range) + program_path(program) + "'")) {
        unsigned long long where;
        char mnemonic[32];
        if (sscanf(line.c_str(), " %llx:\t%31s", &where, mnemonic) == 2)
            code.push_back({where, mnemonic});
    }
    return code;
}

// The mnemonic of the instruction at the address, and of the one that ends
// there ("" where there is none).
struct Neighbours {
    std::string before;
    std::string at;
};

Neighbours neighbours(const std::string& program, const std::vector<Routine>& routines, uint64_t address)
{
    std::vector<Instruction> code = instructions_around(program, routines, address);
    for (size_t i = 0; i < code.size(); ++i)
        if (code[i].address == address)
            return {i > 0 ? code[i - 1].mnemonic : "", code[i].mnemonic};
    return {};
}

// Every "$" address of a report, in order: the location twice, then the
// caller or back-trace lines.
std::vector<uint64_t> addresses_of(const std::string& report_text)
{
    std::vector<uint64_t> addresses;
    for (const std::string& address : report_addresses(report_text))
        addresses.push_back(std::stoull(address, nullptr, 16));
    return addresses;
}

bool is_call(const std::string& mnemonic)
{
    return mnemonic.rfind("call", 0) == 0;
}

struct FailureCase {
    const char* program;
    const char* input;
    Wiring wiring;
    int number;
    const char* routine;               // where the failing check or RUN_ERROR is
    std::vector<const char*> callers;  // the routine of each caller line, innermost first
};

const std::vector<FailureCase> FAILURES = {
    {"addtwo", "x\n", Wiring::pipes, 106, "main_program", {"enter_main_program"}},
    {"runnerup", "x\n", Wiring::pipes, 106, "UNOS_NIZA", {"main_program", "enter_main_program"}},
    {"runnerup", "51\n", Wiring::pipes, 201, "UNOS_NIZA", {"main_program", "enter_main_program"}},
    {"arraybasics", "101\n", Wiring::pipes, 201, "main_program", {"enter_main_program"}},
    {"modalni", "2\n5 10001\n", Wiring::pipes, 201, "NADJI_MODALNI", {"main_program", "enter_main_program"}},
    {"coilgrid", "51 1\n", Wiring::pipes, 201, "GENERISI_SPIRALNU", {"main_program", "enter_main_program"}},
    {"coilgrid", "2 2\n", Wiring::stdout_full, 101, "STAMPA_MATRICE", {"main_program", "enter_main_program"}},
    {"boxframe", "3 3\n", Wiring::stdout_full, 101, "HLINE", {"main_program", "enter_main_program"}},
};

}  // namespace

// The default build links the programs statically at fixed addresses, so the
// reported addresses are the symbol table's. The sanitizer build makes
// position-independent programs that load at a random base: there only what
// does not depend on the base is checked (see the next test).
TEST(ReportLocations, EachAddressLiesInItsRoutineJustAfterACall)
{
    if (SANITIZED)
        GTEST_SKIP() << "position-independent programs: addresses depend on the load base";
    for (const FailureCase& c : FAILURES) {
        SCOPED_TRACE(std::string(c.program) + " with \"" + c.input + "\"");
        Outcome run = run_program(c.program, c.input, c.wiring);
        ASSERT_EQ(run.status, c.number) << run.err;
        ASSERT_EQ(masked(run.err), report(c.number, static_cast<int>(c.callers.size())));
        std::vector<uint64_t> addresses = addresses_of(run.err);
        std::vector<Routine> routines = routines_of(c.program);
        ASSERT_FALSE(routines.empty());

        // The location: in the failing routine, the return point of its own
        // call of the failure path.
        EXPECT_EQ(routine_at(routines, addresses[0]), c.routine);
        EXPECT_TRUE(is_call(neighbours(c.program, routines, addresses[0]).before));

        // Each caller line: the return point of a call in the calling routine,
        // the last one in the start-up code.
        for (size_t i = 0; i < c.callers.size(); ++i) {
            uint64_t caller = addresses[2 + i];
            EXPECT_EQ(routine_at(routines, caller), c.callers[i]) << "caller line " << i + 1;
            EXPECT_TRUE(is_call(neighbours(c.program, routines, caller).before)) << "caller line " << i + 1;
        }
    }
}

TEST(ReportLocations, ChecksOfOneRoutineHaveLocationsInStatementOrder)
{
    // The first read, the second read, and the line that standard output
    // refuses: three checks of addtwo's main program. Each location is taken
    // relative to the return into the start-up code of the same run, so that
    // the comparison holds at any load base.
    const struct {
        const char* input;
        Wiring wiring;
        int number;
    } checks[] = {{"x\n", Wiring::pipes, 106}, {"1 x\n", Wiring::pipes, 106}, {"1 2\n", Wiring::stdout_full, 101}};
    std::vector<Routine> routines = routines_of("addtwo");
    const Routine* main = find_routine(routines, "main_program");
    ASSERT_NE(main, nullptr);
    std::vector<int64_t> offsets;
    for (const auto& check : checks) {
        Outcome run = run_program("addtwo", check.input, check.wiring);
        ASSERT_EQ(masked(run.err), report(check.number, 1)) << check.input;
        std::vector<uint64_t> addresses = addresses_of(run.err);
        offsets.push_back(static_cast<int64_t>(addresses[0] - addresses[2]));
        if (!SANITIZED) {
            EXPECT_EQ(routine_at(routines, addresses[0]), "main_program") << check.input;
        }
    }
    EXPECT_LT(offsets[0], offsets[1]);
    EXPECT_LT(offsets[1], offsets[2]);
    EXPECT_LT(static_cast<uint64_t>(offsets[2] - offsets[0]), main->size);
}

TEST(ReportLocations, ProcessorFaultNamesTheFaultingInstruction)
{
    if (SANITIZED)
        GTEST_SKIP() << "position-independent programs: addresses depend on the load base";
    struct {
        ProbeCase probe;
        int number;
        const char* routine;
    } const cases[] = {
        {ProbeCase::zero_divided_by_zero, 207, "main_program"},
        {ProbeCase::two_procedures_deep, 207, "INNER"},
    };
    std::vector<Routine> routines = routines_of("fault_probe");
    for (const auto& c : cases) {
        std::string input = std::to_string(static_cast<int>(c.probe)) + "\n";
        SCOPED_TRACE(input);
        Outcome run = run_program("fault_probe", input);
        ASSERT_EQ(run.status, c.number);
        uint64_t location = addresses_of(run.out)[0];
        EXPECT_EQ(routine_at(routines, location), c.routine);
        EXPECT_EQ(neighbours("fault_probe", routines, location).at, "divsd");
    }
}
