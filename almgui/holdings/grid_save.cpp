/*
 * Saves the screen through the writer found for it and, when that writer refuses the data, offers
 * to keep the rows as a draft. Two results travel together: the returned bool says whether the
 * writer ran to its end, and a non-zero status says that it refused. A draft is the sheet itself
 * plus a data file head, and LoadGrid brings the sheet back when load_screen finds a non-zero
 * validity in that head.
 */
#include "almgui/holdings/grid_screen.h"

#include "almgui/core/messages.h"
#include "almgui/core/screen_writers.h"
#include "almgui/import/update_status.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

// ---- Imported rows ------------------------------------------------------------------------------

void GridScreen::offer_imports() {
    // Needs an import part in the spec; loaded() tests for one before calling.
    const bool waiting = import::offer_imported_rows(*spec_.import_part);
    button(ButtonRole::Update).set_enabled(waiting);
    if (waiting) show_reminder(spec_.import_reminder);
}

// A failure here is told to the user and goes no further, so it cannot undo the outcome of a save
// that has already been written.
void GridScreen::reset_update_status() {
    if (!spec_.import_part) return;
    try {
        import::reset_update_status(*spec_.import_part);
    } catch (const rt::RuntimeError& e) {
        tell(import::update_status_file(*spec_.import_part) + " could not be written:\n" + e.what());
    }
}

// ---- Save and the draft sheet -------------------------------------------------------------------

bool GridScreen::run_writer(Integer& status) {
    // Without a writer the status keeps the caller's value, so the returned false has to be tested
    // first.
    const ScreenWriter writer = screen_writer(spec_.screen);
    if (!writer) {
        tell(missing_writer_message(spec_.part_title));
        return false;
    }
    writer(spec_.data_file, status);
    return true;
}

// Turns a runtime error into a message and false, the same answer as for a missing writer.
bool GridScreen::run_writer_reporting(Integer& status) {
    try {
        return run_writer(status);
    } catch (const rt::RuntimeError& e) {
        tell(spec_.data_file + " could not be saved:\n" + e.what());
        return false;
    }
}

std::string GridScreen::cell_name(int col, int row) const { return grid_cell_name(*grid_, col, row); }

// Returns false after a refusal even if the user kept a draft. The refusal text is cleared first
// so that SaveGrid cannot quote one from an earlier save.
bool GridScreen::write_for_save() {
    save_refusal_.clear();
    Integer status = 0;
    const bool written = run_writer_reporting(status);
    // A refused save may keep the grid as a draft, which clears the flags itself.
    if (written && status != 0) SaveGrid();
    if (written) reset_update_status();
    return written && status == 0;
}

bool GridScreen::write_for_closing() {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    save_refusal_.clear();
    Integer status = 0;
    const bool written = run_writer_reporting(status);
    // The pointer is put back before SaveGrid can open its question.
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
    if (!written || status != 0) {
        if (written) SaveGrid();
        return false;
    }
    // The update status is not reset here, as write_for_save does: closed() does it when there
    // were changes.
    return true;
}

void GridScreen::SaveGrid() {
    const std::string where = save_refusal_.empty() ? "" : "\n" + save_refusal_;
    if (dialogs::msgbox(spec_.draft_question + where + "\nDo you wish to save the data anyway?",
                        dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    if (!write_draft()) return;
    reset_update_status();
    // Reached just when the draft is on disk; after a No or a failed write, Save stays enabled and
    // the part still counts as changed.
    button(ButtonRole::Save).set_enabled(false);
    part_changed[spec_.screen] = false;
}

bool GridScreen::write_draft() {
    try {
        // The data file, the sheet and the files beside it are one unit: a
        // sheet beside the schedules of another save would hand one row's
        // schedule to another after a sort. The data file's validity line
        // says the others hold the rows, so it goes in last.
        rt::SaveUnit unit;
        write_draft_extra(unit);
        unit.add(sheet_path(), grid_->to_ss2());
        // The unit hands back a writer to fill, so the head must be written before the commit.
        rt::TextWriter& data = unit.add(common::open_data_file_out(spec_.data_file));
        write_holdings_head(data, true, row_count_);
        unit.commit();
        return true;
    } catch (const rt::RuntimeError& e) {
        const std::string& path = e.detail();
        // Keeps what follows the last slash: "a/b/x.dat" becomes "x.dat". With no slash the search
        // gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        const std::string file = path.empty() ? spec_.sheet_file : path.substr(path.find_last_of('/') + 1);
        tell(file + " could not be saved:\n" + e.what());
        return false;
    }
}

void GridScreen::LoadGrid() {
    const auto loaded = grid_->load_from_file(sheet_path());
    if (!loaded) throw rt::RuntimeError(loaded.error());
    // The count comes from the sheet and replaces the one load_screen took from the head, capped
    // at the spec's limit: 210 rows with a limit of 200 give 200.
    row_count_ = static_cast<Integer>(std::min(grid_->max_rows(), spec_.max_rows));
    read_draft_extra();
    B_Locate_Controls();
}

}  // namespace tessaly::alm
