// The key-ratio stand-ins' readers of the staged key data over any files:
// the input is split at NUL bytes into the files the engine and the six
// report libraries read, in the order of key_files_fuzzed below, and every
// output is made from them. Besides what the sanitizers see, a finding is a
// report whose markup holds a code the stand-ins never write (a backslash
// or a control character let through from the inputs) or a chart file that
// is not the chart window's count of finite numbers.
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

// The chart window reads a chart file as so many numbers and stops at the
// first entry that is none.
void check_chart(const std::string& name, const std::string& bytes, size_t count) {
    size_t values = 0;
    std::string token;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        const char c = i < bytes.size() ? bytes[i] : ' ';
        if (c != ' ' && c != '\r' && c != '\n') {
            token += c;
            continue;
        }
        if (token.empty()) continue;
        if (!key::number_of(token)) tessaly::fuzz::fail(name.c_str(), "a finite number", token);
        ++values;
        token.clear();
    }
    if (values != count) tessaly::fuzz::fail(name.c_str(), std::to_string(count), std::to_string(values));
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
    for (const auto& [name, bytes] : run.outputs()) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".rpt") check_markup(name, bytes);
        if (name == "krinput.grf") check_chart(name, bytes, 32 * 16);
        if (name == "krratio.grf") check_chart(name, bytes, 59 * 10);
    }
    for (const key::InputReport& report : key::input_reports())
        check_markup(report.entry, key::input_report_text(report, staged));
    return 0;
}
