#pragma once
// Print Data's road for a screen with an input report, in both programs. The
// screen's writer writes its current entries into a print copy where the data
// location points (never into the Part's own file), the copy and the files the
// report reads besides it are gathered in the program folder, an entry of an
// outside report library turns them into report markup in temp.out there, and
// temp.out is printed on a printer the user picks.
//
// temp.out goes first, so a library that does not run, or runs and writes
// nothing, never lets an older report be printed as this one: the user is
// told and nothing is printed. Each program brings its rows, how it gathers a
// file, how it calls an entry and the title of its messages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/library/library.h"

namespace tessaly::common {

inline constexpr const char* input_report_file = "temp.out";
inline constexpr const char* input_report_not_printed = "The input report was not printed.";

// One window that has an input report.
struct InputReportRow {
    const char* key;      // the window's link topic
    const char* alt_key;  // a second window of the same report, or nullptr
    // Gathered before the writer runs.
    std::vector<const char*> before;
    // The print copy the writer writes.
    const char* print_copy;
    // Gathered after the print copy has been copied.
    std::vector<const char*> after;
    const char* entry;  // of the report library
    // nullptr: the program's one library (InputReportProgram::library).
    const char* library = nullptr;
};

// Writes the print copy under the name it is given, where the data location
// points. A check that refuses shows its own message and sets status to -1;
// rt::RuntimeError when the copy cannot be written.
using PrintCopyWriter = std::function<void(const std::string& print_copy, std::int16_t& status)>;

// What a program brings to the road.
struct InputReportProgram {
    // The library of the rows that name none.
    const char* library = nullptr;
    // Gathered for every report, before the row's own files.
    std::vector<const char*> gathered_first;
    // Puts one file the report reads into the program folder; false stops
    // the print (it has said why).
    std::function<bool(const std::string& name)> gather;
    // Calls the entry of the library (with the program's argument, if any).
    std::function<library::CallResult(const std::string& library, const std::string& entry)> call;
    // Prints a report file of the program folder on a printer the user picks.
    std::function<void(const std::string& report)> print;
    std::string message_title;
};

// Tells why the input report was not printed (`why`, then the line that it
// was not).
void tell_input_report_not_printed(const std::string& why, const std::string& message_title);
// Removes the program folder's own copy of a file, so that what an older
// print (or another scenario) left there is never read as this print's;
// false after telling why it could not be removed.
bool remove_program_copy(const std::string& name, const std::string& message_title);

// The row's input report (after the program has removed the old
// doneinp.rpt, as each does at the start of its Print Data): the old
// temp.out removed, the files gathered, the print copy written and copied
// into the program folder, the entry called and temp.out printed when the
// entry left one. Any step that cannot be done
// is told (unless a writer's check refused, which has said why) and nothing
// more happens.
void print_input_report_row(const InputReportRow& row, const PrintCopyWriter& write,
                            const InputReportProgram& program);

}  // namespace tessaly::common
