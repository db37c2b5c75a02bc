#include "almgui/core/run_log.h"

#include "almgui/core/program_state.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

std::string program_file(const char* name) { return rt::resolve(program_folder, name); }

}  // namespace

// The log only records how far the program got: it is replaced and appended
// without syncing, so the checkpoints of a start cost no wait on the disk.
void start_run_log(const std::string& text) {
    rt::write_whole_file(program_file("vorsklog.log"), text + "\r\n", rt::Durability::Staged);
}

bool append_run_log(const std::string& text) {
    try {
        rt::append_to_file(program_file("vorsklog.log"), text + "\r\n");
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

void write_bank_flag() {
    const std::string path = program_file("bank.ctl");
    const std::string bytes = bank_edition ? "1\r\n" : "0\r\n";
    // Each start writes the same edition again; a file that holds it already
    // is left alone rather than replaced by its own bytes.
    try {
        if (rt::read_whole_file(path) == bytes) return;
    } catch (const rt::RuntimeError&) {
        // Missing or unreadable: written below, which reports a real failure.
    }
    rt::write_whole_file(path, bytes);
}

}  // namespace tessaly::alm
