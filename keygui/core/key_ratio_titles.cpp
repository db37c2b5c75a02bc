#include "keygui/core/key_ratio_titles.h"

#include <algorithm>

namespace tessaly::key {

std::vector<std::string> read_key_ratio_title_lines(rt::TextReader& in, int count, KeyRatioTitlesShort on_short) {
    std::vector<std::string> lines(static_cast<size_t>(std::max(count, 0)));
    for (std::string& line : lines) {
        if (on_short == KeyRatioTitlesShort::LeaveEmpty && in.eof()) break;
        line = in.line_input().substr(0, 33);
    }
    return lines;
}

std::string key_ratio_title_of(const std::string& line) {
    if (line.size() <= 3) return {};
    const std::string title = line.substr(3, 30);
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace tessaly::key
