#pragma once
// What every staging file's reader does the same way with one record line:
// after the record's fixed-width texts, the values stand one after the other,
// each in its print form with the blanks around it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"

namespace tessaly::alm::import {

// The values of `line` from character `from` on (0-based), split at blanks.
// The error (runtime number 13) says why the line is no record holding
// `expected` numbers there: "the record is too short.", "the record holds 6
// values instead of 7." or "\"x\" is not a number."; the caller names the
// file and the line.
rt::Result<std::vector<std::string>> staged_record_values(const std::string& line, std::size_t from,
                                                          std::size_t expected);

}  // namespace tessaly::alm::import
