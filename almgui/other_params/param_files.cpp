/*
 * Reads parameter files as lines of text or Single numbers, and writes lines back. read_lines
 * gives the asked number of entries whatever the file holds, which lets the readers index without
 * bounds checks; number_of_line then turns each number line into a value, with 0 for blank or bad
 * text. Problems gather in one string that param_file_message wraps for the user.
 */
#include "almgui/other_params/param_files.h"

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

// The file's lines, `count` of them: those the file lacks are empty, and
// `problem` says how many it had.
std::vector<std::string> read_lines(const std::string& file_name, int count, std::string& problem) {
    std::vector<std::string> lines;
    // An error part way drops the lines already read as well: the caller gets `count` empty lines,
    // never a mix.
    try {
        rt::TextReader in = common::open_data_file_in(file_name);
        while (static_cast<int>(lines.size()) < count && !in.eof()) lines.push_back(in.line_input());
    } catch (const rt::RuntimeError& e) {
        problem = e.what();
        lines.assign(static_cast<size_t>(count), std::string());
        return lines;
    }
    // Ten lines where 32 are needed give "it has 10 lines of the 32 it needs", and 22 empty ones
    // are added. Lines past `count` are left unread.
    if (static_cast<int>(lines.size()) < count) {
        problem = "it has " + std::to_string(lines.size()) + " lines of the " + std::to_string(count) + " it needs";
        lines.resize(static_cast<size_t>(count));
    }
    return lines;
}

bool all_blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// A number line: empty reads as 0; a line that is no number gives 0 and is
// reported (the first such line only, so one message says it).
rt::Single number_of_line(const std::string& line, int line_number, std::string& problem) {
    if (all_blank(line)) return 0;
    // Tested before val, so that only text accepted as a number is converted. A message already in
    // `problem`, such as one about a short file, is kept, and the result is 0 all the same.
    if (!rt::is_numeric(line)) {
        if (problem.empty()) problem = "line " + std::to_string(line_number) + " (\"" + line + "\") is not a number";
        return 0;
    }
    return rt::csng(rt::val(line));
}

}  // namespace

std::string param_file_message(const std::string& file_name, const std::string& problem) {
    return "The data file " + file_name + " could not be read whole: " + problem +
           ".\nThe screen shows 0 or an empty cell for what it could not read; Save writes the file whole.";
}

NevGuidelines read_nev_guidelines(const std::string& file_name, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file_name, nev_test_count * 4, problem);
    NevGuidelines out{};
    for (int t = 0; t < nev_test_count; ++t) {
        // The last test, t = 7, starts at index 28 and its third guideline is index 31, the end of
        // the 32 lines asked for.
        const size_t first = static_cast<size_t>(t) * 4;
        out[static_cast<size_t>(t)].shock = number_of_line(lines[first], static_cast<int>(first) + 1, problem);
        for (size_t g = 0; g < 3; ++g) out[static_cast<size_t>(t)].guidelines[g] = lines[first + 1 + g];
    }
    return out;
}

std::vector<rt::Single> read_number_lines(const std::string& file_name, int count, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file_name, count, problem);
    std::vector<rt::Single> out;
    // One value is pushed for each line, bad ones too, so the result has `count` entries and entry
    // i belongs to line i + 1.
    for (size_t i = 0; i < lines.size(); ++i) out.push_back(number_of_line(lines[i], static_cast<int>(i) + 1, problem));
    return out;
}

void write_param_lines(const std::string& file_name, const std::vector<std::string>& lines) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (const std::string& line : lines) out.write_line(line);
    out.close();
}

}  // namespace tessaly::alm
