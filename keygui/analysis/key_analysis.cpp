#include "keygui/analysis/key_analysis.h"

#include <optional>

#include "common/data_files.h"
#include "common/messages.h"
#include "common/output_copy.h"
#include "common/work_lock.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/key_financial.h"
#include "keygui/files/key_files.h"
#include "keygui/entry/key_financial_data.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

const char* const key_engine_missing_message = "The key-ratio analysis cannot run: its engine could not be loaded.";
const char* const key_run_failed_message = "The key-ratio analysis stopped:";
const char* const key_outputs_not_copied_message = "The key-ratio engine's outputs could not be copied into keydata:";
const char* const key_missing_writer_message = "The key-ratio analysis cannot write the changes of this screen: ";

namespace {

void run_tell(const std::string& text) { common::tell(text, app_title); }

void run_set_pointer(forms::MousePointer p) { forms::screen().set_mouse_pointer(p); }

// The working folder's files of one kind, all of them.
void run_remove_all(const std::string& pattern) {
    for (const std::string& name : rt::list(common::program_folder, pattern, rt::EntryKind::Files))
        rt::remove_file(rt::join(common::program_folder, name));
}

void run_remove_if_there(const char* name) {
    const std::string path = rt::resolve(common::program_folder, name);
    if (rt::exists_file(path)) rt::remove_file(path);
}

// Step 4: the saved key data as the engine's inputs. Working copies only:
// keydata keeps the originals, so they need no sync of their own. A copy an
// earlier run left of a file keydata no longer holds goes first: the engine
// would take its figures for the analyst's.
void run_stage_key_data() {
    const std::string keydata = common::key_data_path();
    if (!rt::exists_dir(keydata)) throw rt::RuntimeError(rt::err::path_not_found, keydata);
    for (const KeyFile* f : key_engine_inputs())
        if (rt::entry_type(rt::resolve(keydata, f->name)) == rt::EntryType::Missing) run_remove_if_there(f->name);
    common::copy_files_by_extension(keydata, common::program_folder, "dat", rt::Durability::Staged);
    common::copy_files_by_extension(keydata, common::program_folder, "ttl", rt::Durability::Staged);
}

void run_collect_outputs() {
    const std::optional<common::OutputCopyFailure> failed =
        common::copy_outputs_as_one_unit(common::key_data_path(), key_output_extensions());
    if (!failed) return;
    run_tell(std::string(key_outputs_not_copied_message) + "\n" + failed->error +
             (failed->not_restored.empty()
                  ? std::string("\nkeydata keeps the outputs of its previous run.")
                  : "\nThese outputs of the previous run could not be put back:" + failed->not_restored));
}

}  // namespace

bool key_engine_inputs_read() {
    const std::string keydata = common::key_data_path();
    for (const KeyFile* f : key_engine_reads()) {
        const bool in_keydata = f->place == KeyFilePlace::KeyData;
        rt::EntryType type = rt::EntryType::Missing;
        const std::string path = rt::resolve(in_keydata ? keydata : common::program_folder, f->name, type);
        std::string problem;
        if (type == rt::EntryType::Missing) {
            // A file keydata lacks is staged as none, except the one Part 1's
            // check reads while its screen is closed.
            if (!rt::same_name(f->name, keyfinc_file_name) || part_open[KeyWindow::Key_financial]) continue;
            const rt::Result<void> opened = rt::attempt([&] { (void)KeyFileReader::open(path, f->name); });
            if (opened) continue;
            problem = opened.error().message;
        } else {
            problem = key_file_problem(path, *f);
        }
        if (problem.empty()) continue;
        const auto slash = path.find_last_of('/');
        run_tell(damaged_file_message("The analysis cannot be run", path.substr(slash + 1),
                                      in_keydata ? common::key_data_folder_name : "the program folder", problem));
        return false;
    }
    return true;
}

const std::vector<KeyRunWrite>& key_run_writes() {
    static const std::vector<KeyRunWrite> writes{
        {KeyWindow::Key_financial, keyfinc_file_name, true},
        {KeyWindow::Key_growth, "keygrwth.dat", false},
        {KeyWindow::Key_ratios, "keypeer.dat", true},
        {KeyWindow::HistoricalALM, "histalm.dat", false},
    };
    return writes;
}

const std::vector<std::string>& key_output_extensions() {
    static const std::vector<std::string> extensions{"rpt", "grf", "xgrf", "xrpt"};
    return extensions;
}

void save_changed_for_key_run(Integer& status) {
    common::LocationScope temp("temp");
    for (const KeyRunWrite& w : key_run_writes()) {
        if (!part_open[w.window] || !part_changed[w.window]) continue;
        const KeyScreenModule* module = installed_key_module(w.window);
        if (!module || !module->run_writer) {
            // Its edits would silently be missing from the run.
            run_tell(key_missing_writer_message + std::string(key_window_info(w.window).name));
            status = -1;
            continue;
        }
        Integer own = 0;
        const rt::Result<void> written = rt::attempt([&] { module->run_writer(w.file_name, w.takes_status ? status : own); });
        if (!written) {
            run_tell(std::string(key_run_failed_message) + "\n" + written.error().message);
            status = -1;
        }
    }
}

bool check_key_financial_data() {
    if (part_open[KeyWindow::Key_financial]) {
        if (std::optional<KeyFinancialData> shown = key_financial_with_totals())
            return report_key_financial_imbalances(*shown);
    }
    KeyFileReader in = KeyFileReader::open(rt::resolve(common::key_data_path(), keyfinc_file_name), keyfinc_file_name);
    return report_key_financial_imbalances(read_keyfinc(in));
}

void run_key_analysis() {
    // Staging replaces the program folder's data files: not while the other
    // program works there.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    try {
        // Without an engine to call, staging would be work thrown away and
        // the previous outputs lost: look first.
        const library::CallResult engine = library::loader().probe(key_engine_library, key_engine_entry);
        if (!engine) {
            run_tell(std::string(key_engine_missing_message) + "\n" + engine.message);
            return;
        }
        // Every saved file the engine will read is read first, each with its
        // own reader: a damaged one stops the run before anything is
        // written, and the engine never leaves a figure of it blank.
        if (!key_engine_inputs_read()) return;
        Integer status = 0;
        save_changed_for_key_run(status);
        if (status != 0) return;
        if (!check_key_financial_data()) return;

        // The engine's completion mark, and notes only keydata may supply.
        // Deleted once the run is sure to go on, so a refused run leaves the
        // working folder as it was.
        run_remove_if_there("donekey.rpt");
        run_remove_if_there("notes.dat");
        run_stage_key_data();
        // The open screens' edits over the saved copies. A write that failed
        // here would leave the engine the saved figures in their place, a
        // result presented as the screens': the run stops instead.
        save_changed_for_key_run(status);
        if (status != 0) return;

        for (const std::string& ext : key_output_extensions()) run_remove_all("*." + ext);
        const library::CallResult called = library::loader().call(key_engine_library, key_engine_entry);
        if (!called) {
            run_tell(std::string(key_engine_missing_message) + "\n" + called.message);
            return;
        }
        run_collect_outputs();
    } catch (const rt::RuntimeError& e) {
        run_tell(std::string(key_run_failed_message) + "\n" + e.what());
    }
}

void analysis_click() {
    run_set_pointer(forms::MousePointer::Hourglass);
    run_key_analysis();
    run_set_pointer(forms::MousePointer::Default);
}

}  // namespace tessaly::key
