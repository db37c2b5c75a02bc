/*
 * Turns the bytes of a staging file into records, one line at a time. Each line is split into
 * values, which are checked for count and number form before the caller's function builds a record
 * from them. The first line that fails stops the reading, and its error carries the file name and
 * line number.
 */
#include "almgui/import/staging_record.h"

#include <algorithm>

#include "common/data_files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm::import {

rt::Result<std::vector<std::string>> staged_record_values(const std::string& line, std::size_t from,
                                                          std::size_t expected) {
    auto refuse = [](const std::string& why) { return rt::Error{rt::err::type_mismatch, why}; };
    // A line exactly `from` characters long gets past this test and then counts as holding no
    // values.
    if (line.size() < from) return refuse("the record is too short.");
    std::vector<std::string> values;
    std::size_t at = from;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        // The last value may run to the end of the line with no blank after it; find then gives
        // npos, which min brings down to the line's length.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        values.push_back(line.substr(start, end - start));
        at = end;
    }
    if (values.size() != expected)
        return refuse("the record holds " + std::to_string(values.size()) + " values instead of " +
                      std::to_string(expected) + ".");
    for (const auto& v : values)
        if (!rt::is_numeric(v)) return refuse("\"" + v + "\" is not a number.");
    return values;
}

rt::Result<std::string> staging_file_bytes(const std::string& name) {
    return rt::attempt([&] {
        if (!common::data_file_exists(name)) return std::string();
        return common::open_data_file_in(name).rest();
    });
}

// Records given to `take` before a bad line are not taken back, so a caller that gets an error
// must itself drop what it has built.
rt::Result<void> read_staged_lines(const std::string& bytes, const std::string& name, std::size_t values_at,
                                   std::size_t expected, const std::string& refused_value,
                                   const std::function<void(const std::string& line, StagedValues& values)>& take) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes, name);
    int line_number = 0;
    while (!in.eof()) {
        const std::string line = in.line_input();
        ++line_number;
        auto refuse = [&](const std::string& why) {
            return rt::Error{rt::err::type_mismatch, name + ", line " + std::to_string(line_number) + ": " + why};
        };
        const auto staged = staged_record_values(line, values_at, expected);
        if (!staged) return refuse(staged.error().message);
        const auto taken = rt::attempt([&] {
            // StagedValues refers to the vector in `staged` and does not check its position.
            // `take` may therefore draw at most `expected` values and must not keep the object
            // after it returns.
            StagedValues values(staged.value());
            take(line, values);
        });
        if (!taken) return refuse(refused_value.empty() ? taken.error().message : refused_value);
    }
    return {};
}

}  // namespace tessaly::alm::import
