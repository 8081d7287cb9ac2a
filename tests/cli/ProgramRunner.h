#pragma once
// Runs the built tessaly-convert as a user would: with pipes for its output, or with a
// pseudo-terminal for everything that only happens on a terminal (the password prompt, the
// progress bar).

#include <map>
#include <string>
#include <vector>

namespace tessaly::testing {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`, standard input from /dev/null, and `environment` added to
// (or, with an empty value, removed from) the test's environment.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {});

// Runs `program` on a pseudo-terminal (standard input, output and error), typing `input` once
// `waitFor` has appeared in its output (immediately when `waitFor` is empty). Returns everything
// the terminal showed in `out`.
ProgramResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& waitFor, const std::string& input,
                            const std::map<std::string, std::string>& environment = {});

}  // namespace tessaly::testing
