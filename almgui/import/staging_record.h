#pragma once
// What every staging file's reader does the same way: the file is read whole
// where the data location says (a missing one holds no records), each line
// is one record, and after the record's fixed-width texts the values stand
// one after the other, each in its print form with the blanks around it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

// The values of `line` from character `from` on (0-based), split at blanks.
// The error (runtime number 13) says why the line is no record holding
// `expected` numbers there: "the record is too short.", "the record holds 6
// values instead of 7." or "\"x\" is not a number."; the caller names the
// file and the line.
rt::Result<std::vector<std::string>> staged_record_values(const std::string& line, std::size_t from,
                                                          std::size_t expected);

// The values of one record, taken in their order as the record is built. A
// whole number beyond 16 bits throws rt::RuntimeError (6).
class StagedValues {
public:
    explicit StagedValues(const std::vector<std::string>& values) : values_(values) {}
    rt::Single single() { return rt::csng(rt::val(values_[next_++])); }
    rt::Integer whole() { return rt::cint(rt::val(values_[next_++])); }

private:
    const std::vector<std::string>& values_;
    std::size_t next_ = 0;
};

// The bytes of the staging file `name` where the data location says; a
// missing file holds none.
rt::Result<std::string> staging_file_bytes(const std::string& name);

// Each line of `bytes` (the staging file `name`) as a record: its `expected`
// values from character `values_at` on go with the line to `take`, which
// builds the record from them. A line that is no record, or one whose values
// `take` refuses by throwing rt::RuntimeError, ends the reading with an error
// (runtime number 13) naming the file and the line: "Part1BInvest.dat, line 3:
// " and why, in the second case `refused_value` or, where that is empty, the
// thrown error's own words.
rt::Result<void> read_staged_lines(const std::string& bytes, const std::string& name, std::size_t values_at,
                                   std::size_t expected, const std::string& refused_value,
                                   const std::function<void(const std::string& line, StagedValues& values)>& take);

}  // namespace tessaly::alm::import
