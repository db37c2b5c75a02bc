#include "common/scenario_list.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

namespace {

constexpr int highest_scenario_index = 999;

std::string scenario_list_file() { return rt::resolve(program_folder, "scenario.ctl"); }

// The lines of scenario.ctl. The program writes it with CR LF, so in a file
// that has them a bare LF is part of its line (and the folder rule refuses a
// folder line holding one) instead of quietly splitting an entry in two and
// shifting every entry after it; a file without any reads as any text file.
class ListLines {
public:
    explicit ListLines(const std::string& path)
        : bytes_(rt::read_whole_file(path)), in_(rt::TextReader::from_bytes(bytes_, path)),
          crlf_(bytes_.find("\r\n") != std::string::npos) {}
    std::string next() {
        if (!crlf_) return in_.line_input();
        if (at_ >= bytes_.size()) throw rt::RuntimeError(rt::err::input_past_end, scenario_list_file());
        size_t end = bytes_.find("\r\n", at_);
        if (end == std::string::npos) end = bytes_.size();
        std::string line = bytes_.substr(at_, end - at_);
        at_ = std::min(bytes_.size(), end + 2);
        return line;
    }

private:
    std::string bytes_;
    rt::TextReader in_;
    bool crlf_;
    size_t at_ = 0;
};

}  // namespace

void read_scenario_list() {
    ListLines in(scenario_list_file());
    // The two indexes are whole numbers, each alone on its line: "1abc" or a
    // fraction is a damaged list, never an index read out of it.
    const auto index = [&](const std::string& line) {
        const size_t first = line.find_first_not_of(" \t");
        const size_t last = line.find_last_not_of(" \t");
        const std::string text = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        if (!rt::is_numeric(text)) throw rt::RuntimeError(rt::err::type_mismatch, scenario_list_file());
        double v = 0;
        try {
            v = rt::val(text);
        } catch (const rt::RuntimeError&) {
            throw rt::RuntimeError(rt::err::type_mismatch, scenario_list_file());
        }
        if (v != std::trunc(v)) throw rt::RuntimeError(rt::err::type_mismatch, scenario_list_file());
        return v;
    };
    const double current = index(in.next());
    const double last = index(in.next());
    if (last < 0 || last > highest_scenario_index || current < 0 || current > last)
        throw rt::RuntimeError(rt::err::type_mismatch, scenario_list_file());
    const int count = static_cast<int>(last) + 1;
    std::vector<std::string> names(count), folders(count);
    for (int i = 0; i < count; ++i) {
        names[i] = in.next();
        folders[i] = in.next();
    }
    scenario_names.fill(std::string());
    scenario_folders.fill(std::string());
    current_scenario = static_cast<Integer>(current);
    last_scenario_index = static_cast<Integer>(last);
    for (int i = 0; i < count; ++i) {
        scenario_names[i] = std::move(names[i]);
        scenario_folders[i] = std::move(folders[i]);
    }
}

}  // namespace tessaly::common
