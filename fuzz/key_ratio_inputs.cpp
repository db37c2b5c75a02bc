// The key-ratio stand-ins' readers of the staged key data over any files:
// the input is split at NUL bytes into the files the engine and the six
// report libraries read, in the order of key_files_fuzzed below, and every
// output is made from them. Besides what the sanitizers see, a finding is a
// report whose markup holds a code the stand-ins never write (a backslash
// or a control character let through from the inputs).
#include <string>
#include <string_view>
#include <vector>

#include "engines/saltrim/ratio_outputs.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace key = tessaly::engines::key;

const std::vector<std::string>& key_files_fuzzed() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = key::ratio_input_files();
        for (const char* tmp : {"keyfinc.tmp", "ytdinc.tmp", "loansal.tmp", "keypeer.tmp", "histalm.tmp",
                                "keygrwth.tmp", "notes.tmp"})
            n.push_back(tmp);
        return n;
    }();
    return names;
}

void check_markup(const std::string& name, const std::string& report) {
    static const std::string codes = "VW123BbUuCcRSsdF";
    for (size_t i = 0; i < report.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(report[i]);
        if (c == '\\') {
            if (i + 1 >= report.size() || codes.find(report[i + 1]) == std::string::npos)
                tessaly::fuzz::fail(name.c_str(), "a code of the stand-ins", report.substr(i, 2));
            ++i;
        } else if (c < 32 && c != '\r' && c != '\n') {
            tessaly::fuzz::fail(name.c_str(), "no control character", report.substr(i, 1));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = tessaly::fuzz::bytes_of(data, size);
    key::Staged staged;
    size_t start = 0;
    for (const std::string& name : key_files_fuzzed()) {
        if (start > all.size()) break;
        size_t end = all.find('\0', start);
        if (end == std::string_view::npos) end = all.size();
        staged.put(name, std::string(all.substr(start, end - start)));
        start = end + 1;
    }
    const key::RatioRun run(staged);
    for (const auto& [name, bytes] : run.outputs())
        if (name.size() > 4 && name.substr(name.size() - 4) == ".rpt") check_markup(name, bytes);
    for (const key::InputReport& report : key::input_reports())
        check_markup(report.entry, key::input_report_text(report, staged));
    return 0;
}
