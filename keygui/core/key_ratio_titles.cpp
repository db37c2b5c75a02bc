/*
 * Reads the ratio title lines in two ways and cuts the title out of one. The first reader takes a
 * given number of lines, each cut to 33 characters; the second takes the whole file and refuses it
 * at the first line that breaks a rule.
 */
#include "keygui/core/key_ratio_titles.h"

#include <algorithm>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

std::vector<std::string> read_key_ratio_title_lines(rt::TextReader& in, int count, KeyRatioTitlesShort on_short) {
    // A negative count becomes 0 here; cast to size_t unclamped, it would ask for a huge vector.
    std::vector<std::string> lines(static_cast<size_t>(std::max(count, 0)));
    for (std::string& line : lines) {
        if (on_short == KeyRatioTitlesShort::LeaveEmpty && in.eof()) break;
        line = in.line_input().substr(0, 33);
    }
    return lines;
}

std::vector<std::string> read_key_ratio_titles(KeyFileReader& in) {
    std::vector<std::string> lines;
    for (int k = 1; k <= key_ratio_title_lines; ++k) {
        const int at = in.line_number();
        std::string line = in.line(key_ratio_title_line_limit);
        // The peer grid tells a ratio row from a section row by this number.
        if (rt::val(std::string_view(line).substr(0, 3)) <= 0)
            in.refuse(rt::err::type_mismatch, at, line, "does not begin with a ratio number");
        lines.push_back(std::move(line));
    }
    in.expect_end();
    return lines;
}

std::string key_ratio_title_of(const std::string& line) {
    if (line.size() <= 3) return {};
    // From "44a Loans  " this takes " Loans  "; the blanks then go from both ends, leaving
    // "Loans".
    const std::string title = line.substr(3, 30);
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace tessaly::key
