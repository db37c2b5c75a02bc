/*
 * Runs one input report as a chain of steps in which the first failure ends the run, so the print
 * is reached only after everything before it has succeeded. The steps hand their data on through
 * files in the program folder, not through memory, so their order matters. Failures found here go
 * through one message helper, while a failed gather or a refused check ends the run without a
 * second message.
 */
#include "common/input_report.h"

#include "common/data_files.h"
#include "common/messages.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::common {

void tell_input_report_not_printed(const std::string& why, const std::string& message_title) {
    tell(why + "\n" + input_report_not_printed, message_title);
}

// A file that is not there counts as removed, so true means the name is free for a new copy.
bool remove_program_copy(const std::string& name, const std::string& message_title) {
    const std::string path = rt::resolve(program_folder, name);
    try {
        if (rt::exists_file(path)) rt::remove_file(path);
        return true;
    } catch (const rt::RuntimeError& e) {
        tell_input_report_not_printed(
            "The file " + name + " could not be removed from the program folder.\n" + e.what(), message_title);
        return false;
    }
}

namespace {

void ir_tell(const InputReportProgram& program, const std::string& why) {
    tell_input_report_not_printed(why, program.message_title);
}

bool ir_remove(const InputReportProgram& program, const std::string& name) {
    return remove_program_copy(name, program.message_title);
}

// Stops at the first name that fails; an empty list succeeds.
bool ir_gather_all(const InputReportProgram& program, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (!program.gather(name)) return false;
    return true;
}

}  // namespace

void print_input_report_row(const InputReportRow& row, const PrintCopyWriter& write,
                            const InputReportProgram& program) {
    if (!ir_remove(program, input_report_file)) return;
    if (!ir_gather_all(program, program.gathered_first) || !ir_gather_all(program, row.before)) return;

    // Starts at 0, so a writer that leaves it alone counts as successful; any other value, not
    // just -1, ends the run.
    std::int16_t status = 0;
    try {
        write(row.print_copy, status);
    } catch (const rt::RuntimeError& e) {
        return ir_tell(program,
                       "The print copy " + std::string(row.print_copy) + " could not be written.\n" + e.what());
    }
    // A refused check has shown its own message.
    if (status != 0) return;

    if (!ir_remove(program, row.print_copy)) return;
    try {
        fetch_data_file(row.print_copy);
    } catch (const rt::RuntimeError& e) {
        return ir_tell(program, "The print copy " + std::string(row.print_copy) +
                                    " could not be copied into the program folder.\n" + e.what());
    }
    if (!ir_gather_all(program, row.after)) return;

    // One of the two must be set, as a std::string cannot be built from nullptr.
    const std::string library = row.library ? row.library : program.library;
    const library::CallResult called = program.call(library, row.entry);
    if (!called) return ir_tell(program, called.message);
    // The old file went at the start, so one found now was written during this run.
    if (!rt::exists_file(rt::resolve(program_folder, input_report_file)))
        return ir_tell(program, "The report library " + library + " (" + row.entry + ") wrote no report " +
                                    input_report_file + ".");
    program.print(input_report_file);
}

}  // namespace tessaly::common
