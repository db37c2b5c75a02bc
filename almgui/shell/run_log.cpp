/*
 * Writes the start-up log and the edition flag as small text files in the program folder. Each
 * call opens the file, writes one line and closes it, so no handle stays open between checkpoints.
 */
#include "almgui/shell/run_log.h"

#include "almgui/core/program_state.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

std::string program_file(const char* name) { return rt::resolve(program_folder, name); }

void write_one_line(const char* file, const std::string& text, rt::OpenMode mode) {
    rt::TextWriter out(program_file(file), mode);
    out.write_line(text);
    out.close();
}

}  // namespace

// Replaces the log of the previous start; a write failure reaches the caller.
void start_run_log(const std::string& text) { write_one_line("vorsklog.log", text, rt::OpenMode::Output); }

// Reports a failure as false instead of throwing, so a lost log line does not stop the work being
// logged.
bool append_run_log(const std::string& text) {
    try {
        write_one_line("vorsklog.log", text, rt::OpenMode::Append);
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

void write_bank_flag() { write_one_line("bank.ctl", bank_edition ? "1" : "0", rt::OpenMode::Output); }

}  // namespace tessaly::alm
