// Helpers for tests that run a program of the build as a process: quoting for the shell, reading back what
// it wrote, and running a command line with its output caught.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

// The text as one word for /bin/sh.
inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The whole file ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ran {
    int status = -1;  // the exit status, or -1 when it did not exit
    std::string out, err;
};

// Runs a command line through /bin/sh with `input` on its standard input; its standard output and error
// pass through files in `dir`.
inline Ran run(const std::string& command, const std::filesystem::path& dir, const std::string& input = {}) {
    const std::filesystem::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    const int raw = std::system(
        (command + " <" + quote(in.string()) + " >" + quote(out.string()) + " 2>" + quote(err.string()))
            .c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

}  // namespace test_support
