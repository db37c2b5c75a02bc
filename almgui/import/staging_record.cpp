#include "almgui/import/staging_record.h"

#include <algorithm>

#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

rt::Result<std::vector<std::string>> staged_record_values(const std::string& line, std::size_t from,
                                                          std::size_t expected) {
    auto refuse = [](const std::string& why) { return rt::Error{rt::err::type_mismatch, why}; };
    if (line.size() < from) return refuse("the record is too short.");
    std::vector<std::string> values;
    std::size_t at = from;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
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

}  // namespace tessaly::alm::import
