/*
 * Tracks for each Part whether imported rows wait to be merged, using a status file and two flags
 * in memory. Opening a screen sets the flags, merging turns them over, and a later reset writes
 * "0" if the merge still stands.
 */
#include "almgui/import/update_status.h"

#include "almgui/core/program_state.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm::import {

namespace {
size_t flag(ImportPart part) { return static_cast<size_t>(part); }
}  // namespace

bool offer_imported_rows(ImportPart part) {
    // Cleared before the file is read, so a merge from an earlier opening cannot withdraw an offer
    // this opening has not merged.
    import_merged[flag(part)] = false;
    bool waiting = false;
    try {
        rt::TextReader in = common::open_data_file_in(update_status_file(part));
        waiting = in.integer_strict() == 1;
    } catch (const rt::RuntimeError&) {
        // A scenario without the file (or with a damaged one) has nothing waiting.
        waiting = false;
    }
    import_pending[flag(part)] = waiting;
    return waiting;
}

void note_imported_rows_merged(ImportPart part) {
    import_pending[flag(part)] = false;
    import_merged[flag(part)] = true;
}

void reset_update_status(ImportPart part) {
    if (import_pending[flag(part)] || !import_merged[flag(part)]) return;
    rt::TextWriter out = common::open_data_file_out(update_status_file(part));
    out.write_line("0");
    out.close();
    // Reached only after the file is written and closed; if either throws, the mark stays and a
    // later reset tries again.
    import_merged[flag(part)] = false;
}

void reset_part1a_update_status() { reset_update_status(ImportPart::P1A); }
void reset_part1b_update_status() { reset_update_status(ImportPart::P1B); }
void reset_part1c_update_status() { reset_update_status(ImportPart::P1C); }
void reset_part1d_update_status() { reset_update_status(ImportPart::P1D); }
void reset_part1g_update_status() { reset_update_status(ImportPart::P1G); }
void reset_part1h_update_status() { reset_update_status(ImportPart::P1H); }

}  // namespace tessaly::alm::import
