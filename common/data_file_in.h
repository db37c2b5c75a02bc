#pragma once
// A data file as its reader is told it: a bare name, read where the data
// location says (a screen's load), or the name in a folder the reader is
// given (a backup's files, a restore's source), whatever the data location
// says. A reader told its folder never needs the program-wide folder or
// location changed for it.
#include <string>
#include <utility>

#include "platform/runtime/textfile.h"

namespace tessaly::common {

struct DataFileIn {
    // Where the data location says.
    DataFileIn(const std::string& bare_name) : name(bare_name) {}
    DataFileIn(const char* bare_name) : name(bare_name) {}
    // In `in_folder`.
    DataFileIn(std::string in_folder, std::string bare_name)
        : folder(std::move(in_folder)), name(std::move(bare_name)) {}

    std::string folder;  // empty: the data location's folder
    std::string name;
};

// Opens the file as open_data_file_in() does (the same refusal of a name
// that is not bare), in its folder.
rt::TextReader open_data_file(const DataFileIn& file);

}  // namespace tessaly::common
