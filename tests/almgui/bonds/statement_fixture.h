#pragma once
// finance.dat and fmvinc.dat of a scenario, in the files' own print forms,
// with values that tell every line and record apart.
#include <string>

#include "platform/runtime/numbers.h"

namespace tessaly::alm::test_rig {

// Line n holds 10 * n, so a line that was not meant to change shows it.
inline std::string finance_file() {
    std::string out;
    for (int line = 1; line <= 119; ++line) out += rt::print_form(rt::Long(10 * line)) + "\r\n";
    return out;
}

// Record r: yield r/10, offer rate 1, mode 2, market rate 3, % of par 100,
// floor flag 0, floor 0, factors .5 and .25, lag 1 year 6 months.
inline std::string fmvinc_file() {
    std::string out;
    for (int r = 1; r <= 88; ++r) {
        out += rt::print_form(rt::Single(r / 10.0f));
        for (rt::Single v : {1.0f, 2.0f, 3.0f, 100.0f, 0.0f, 0.0f, 0.5f, 0.25f, 1.0f, 6.0f})
            out += rt::print_form(v);
        out += "\r\n";
    }
    return out;
}

// Line `line` of a file of one value (or record) per line.
inline std::string line_of(const std::string& bytes, int line) {
    size_t at = 0;
    for (int n = 1; n < line; ++n) {
        at = bytes.find("\r\n", at);
        if (at == std::string::npos) return {};
        at += 2;
    }
    const size_t end = bytes.find("\r\n", at);
    return bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace tessaly::alm::test_rig
