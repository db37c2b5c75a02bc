#include "almgui/param_frame/param_files.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace param_read {

// The file's lines, `count` of them: those the file lacks are empty, and
// `problem` says how many it had.
std::vector<std::string> read_lines(const common::DataFileIn& file, int count, std::string& problem) {
    std::vector<std::string> lines;
    try {
        rt::TextReader in = common::open_data_file(file);
        while (static_cast<int>(lines.size()) < count && !in.eof()) lines.push_back(in.line_input());
    } catch (const rt::RuntimeError& e) {
        problem = e.what();
        lines.assign(static_cast<size_t>(count), std::string());
        return lines;
    }
    if (static_cast<int>(lines.size()) < count) {
        problem = "it has " + std::to_string(lines.size()) + " lines of the " + std::to_string(count) + " it needs";
        lines.resize(static_cast<size_t>(count));
    }
    return lines;
}

bool all_blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Only the first fault is told, so one message names it.
void note(std::string& problem, const std::string& what) {
    if (problem.empty()) problem = what;
}

// A damaged file's text as a message quotes it: cut to a readable length,
// control bytes (a NUL would end the text in many a widget) shown as "?".
std::string quoted(const std::string& text) {
    std::string shown = rt::quote_for_message(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + shown + "\"";
}

std::string at_line(int line_number, const std::string& text) {
    return "line " + std::to_string(line_number) + " (" + quoted(text) + ")";
}

// The value of a number text, or nothing (and the fault noted) when it is no
// number or lies beyond `limit` either way: never a figure the file does not hold.
std::optional<double> checked_number(const std::string& text, const std::string& where, double limit,
                                     std::string& problem) {
    if (!rt::is_numeric(text)) {
        note(problem, where + " is not a number");
        return std::nullopt;
    }
    double v = 0;
    try {
        v = rt::val(text);
    } catch (const rt::RuntimeError&) {
        v = HUGE_VAL;
    }
    if (!std::isfinite(v) || std::fabs(v) > limit) {
        note(problem, where + " is out of range for its field");
        return std::nullopt;
    }
    return v;
}

// A whole-number field: a fraction is refused as the strict readers do.
std::optional<double> checked_whole(const std::string& text, const std::string& where, double low, double high,
                                    std::string& problem) {
    const std::optional<double> v = checked_number(text, where, HUGE_VAL, problem);
    if (!v) return v;
    if (*v != std::trunc(*v)) {
        note(problem, where + " is not a whole number");
        return std::nullopt;
    }
    if (*v < low || *v > high) {
        note(problem, where + " is out of range for its field");
        return std::nullopt;
    }
    return v;
}

// A number line: empty reads as 0; a line that is no number, or beyond a
// Single, gives 0 and is reported.
rt::Single number_of_line(const std::string& line, int line_number, std::string& problem) {
    if (all_blank(line)) return 0;
    const std::optional<double> v = checked_number(line, at_line(line_number, line), single_limit, problem);
    return v ? static_cast<rt::Single>(*v) : 0;
}

}  // namespace param_read

using namespace param_read;

std::string param_file_message(const std::string& file_name, const std::string& problem) {
    return "The data file " + file_name + " could not be read whole: " + problem +
           ".\nThe screen shows 0 or an empty cell for what it could not read; Save writes the file whole.";
}

std::vector<rt::Single> read_number_lines(const common::DataFileIn& file, int count, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file, count, problem);
    std::vector<rt::Single> out;
    for (size_t i = 0; i < lines.size(); ++i) out.push_back(number_of_line(lines[i], static_cast<int>(i) + 1, problem));
    return out;
}

std::vector<long> read_whole_numbers(const common::DataFileIn& file, int count, std::string& problem) {
    std::vector<long> values(static_cast<size_t>(count), 0);
    std::string text;
    try {
        text = common::open_data_file(file).rest();
    } catch (const rt::RuntimeError& e) {
        problem = e.what();
        return values;
    }
    size_t pos = 0;
    int k = 0;
    for (; k < count; ++k) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string::npos) break;
        const size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
        const std::string word = text.substr(pos, end - pos);
        pos = end;
        const std::optional<double> v = checked_whole(word, "value " + std::to_string(k + 1) + " (" + quoted(word) + ")",
                                                      -2147483648.0, 2147483647.0, problem);
        if (!v) return std::vector<long>(static_cast<size_t>(count), 0);
        values[static_cast<size_t>(k)] = static_cast<long>(*v);
    }
    if (k < count) problem = "it has " + std::to_string(k) + " values of the " + std::to_string(count) + " it needs";
    return values;
}

std::vector<double> read_exact_number_lines(const common::DataFileIn& file, int count, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file, count, problem);
    std::vector<double> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        out.push_back(all_blank(line) ? 0
                                      : checked_number(line, at_line(static_cast<int>(i) + 1, line), HUGE_VAL, problem)
                                            .value_or(0));
    }
    return out;
}

void write_param_lines(const std::string& file_name, const std::vector<std::string>& lines) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (const std::string& line : lines) out.write_line(line);
    out.close();
}

}  // namespace tessaly::alm
