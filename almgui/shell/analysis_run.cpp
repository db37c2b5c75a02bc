#include "almgui/shell/analysis_run.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "almgui/core/kept_files.h"
#include "almgui/core/messages.h"
#include "almgui/shell/cross_checks.h"
#include "almgui/statement/finance_statement.h"
#include "common/work_lock.h"
#include "common/data_files.h"
#include "common/output_copy.h"
#include "platform/forms/application.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const engine_missing_message =
    "The analysis was not run: the ALM engine could not be started.";
const char* const engine_no_reports_message =
    "The ALM engine ended without writing any reports, so the analysis failed.\n"
    "The reports of the scenario were left as they were.";
const char* const run_failed_message = "The analysis could not be completed.";
const char* const outputs_not_copied_message =
    "The analysis ran, but its reports and chart files could not be copied into the scenario.";

namespace {

void set_pointer(forms::MousePointer p) { forms::Application::instance().screen().set_mouse_pointer(p); }

// ---- Engine outputs ----------------------------------------------------------

const char* const output_extensions[] = {"rpt", "grf", "xgrf", "bud"};

struct HeldFile {
    std::string name;
    std::string bytes;
};

// The previous outputs are taken out of the program folder before the engine
// runs, as the engine expects, but kept in memory until it has started, so a
// run that cannot reach the engine leaves them where they were.
std::vector<HeldFile> take_previous_outputs() {
    std::vector<HeldFile> held;
    for (const char* ext : output_extensions) {
        for (const std::string& name : rt::list(program_folder, std::string("*.") + ext, rt::EntryKind::Files))
            held.push_back({name, rt::read_whole_file(rt::join(program_folder, name))});
    }
    size_t removed = 0;
    try {
        for (; removed < held.size(); ++removed) rt::remove_file(rt::join(program_folder, held[removed].name));
    } catch (const rt::RuntimeError&) {
        for (size_t i = 0; i < removed; ++i)
            rt::attempt([&] { rt::write_whole_file(rt::join(program_folder, held[i].name), held[i].bytes); });
        throw;
    }
    return held;
}

void put_back(const std::vector<HeldFile>& held) {
    for (const HeldFile& f : held) {
        const std::string path = rt::resolve(program_folder, f.name);
        if (!rt::exists_file(path)) rt::write_whole_file(path, f.bytes);
    }
}

// Step 10 as one unit: the scenario ends with every new output or, when one
// cannot be copied (a full disk), with the outputs it had before, and the
// message says which.
void copy_outputs_into(const std::string& scenario) {
    // The engine has ended: while the copies run only this run writes the
    // folders, and each is listed once for every name they look up.
    const std::optional<common::OutputCopyFailure> failed = [&] {
        const rt::JobListings listings;
        return common::copy_outputs_as_one_unit(scenario,
                                                {std::begin(output_extensions), std::end(output_extensions)});
    }();
    if (!failed) return;
    tell(std::string(outputs_not_copied_message) + "\n" + failed->error +
         (failed->not_restored.empty()
              ? std::string("\nThe scenario keeps the outputs of its previous run.")
              : "\nThese outputs of the previous run could not be put back:" + failed->not_restored));
}

void stage_scenario(const std::string& scenario) {
    // Without its folder the staging would empty the program folder and
    // stage nothing.
    if (!rt::exists_dir(scenario)) throw rt::RuntimeError(rt::err::path_not_found, scenario);
    // Each copy's target is a name the program folder mostly lacks: the
    // folder is listed once for them all, not once per copy.
    const rt::JobListings listings;
    const std::vector<std::string> staged = rt::list(scenario, "*.dat", rt::EntryKind::Files);
    for (const std::string& name : rt::list(program_folder, "*.dat", rt::EntryKind::Files)) {
        // The program folder's own data files (its identification) stay.
        const KeptFile* row = kept_file(name);
        if (row && row->home == FileHome::ProgramFolder) continue;
        // A copy the scenario's own file of that name will be written over
        // goes with that copy; the rest would give the engine figures of
        // another scenario.
        if (std::find(staged.begin(), staged.end(), name) != staged.end()) continue;
        rt::remove_file(rt::join(program_folder, name));
    }
    // Working copies for the engine: the scenario keeps the originals, so
    // they need no sync of their own.
    common::copy_files_by_extension(scenario, ".", "dat", rt::Durability::Staged);
    common::copy_files_by_extension(scenario, ".", "ttl", rt::Durability::Staged);
}

// Every file the engine will read, read first through the program's own
// reader: a damaged one stops the run, naming it, before the rebuild, the
// staging or the engine touch anything. A file the scenario lacks is left to
// the engine, as it always was.
std::string engine_file_problem(const std::string& scenario) {
    // Most rows name files the scenario lacks: each folder is listed once
    // for them all. The check only reads and shows nothing, so no other
    // program's change can fall inside the listing's life.
    const rt::JobListings listings;
    for (const KeptFile& f : kept_files()) {
        if (!f.engine_reads) continue;
        const bool in_scenario = f.home == FileHome::Scenario;
        rt::EntryType type = rt::EntryType::Missing;
        const std::string path = rt::resolve(in_scenario ? scenario : program_folder, f.name, type);
        if (type == rt::EntryType::Missing) continue;
        std::string problem =
            kept_file_problem(path, in_scenario ? "The scenario's file" : "The program folder's file");
        if (!problem.empty()) return problem;
    }
    return {};
}

// Steps 8-10 of the run: returns when the outputs are in the scenario or the
// failure has been told.
void call_engine_and_collect(const std::string& scenario) {
    const std::vector<HeldFile> held = take_previous_outputs();
    const library::CallResult called = library::loader().call(engine_library, engine_entry);
    if (!called) {
        put_back(held);
        tell(std::string(engine_missing_message) + "\n" + called.message +
             "\n\nThe reports of the previous run were left as they were.");
        return;
    }
    // Without a report the engine did not run through; copying its other
    // files would present a half run, or an old one, as this run's result.
    if (rt::list(program_folder, "*.rpt", rt::EntryKind::Files).empty()) {
        tell(engine_no_reports_message);
        return;
    }
    copy_outputs_into(scenario);
}

}  // namespace


void run_analysis() {
    // Staging empties the program folder's data files: not while the other
    // program works there.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    try {
        // Staging deletes the program folder's data files: without an engine
        // to call afterwards that would be work thrown away, so look first.
        const library::CallResult engine = library::loader().probe(engine_library, engine_entry);
        if (!engine) {
            tell(std::string(engine_missing_message) + "\n" + engine.message);
            return;
        }
        // A folder name that is not the scenario's own folder stops the run
        // before the rebuild or the staging touch anything.
        const std::string scenario = common::scenario_path();
        if (const std::string problem = engine_file_problem(scenario); !problem.empty()) {
            tell(std::string(run_failed_message) + "\n" + problem + "\nNothing was run; every file is as it was.");
            return;
        }
        try {
            rebuild_totals_closed_pt_1();
        } catch (const rt::RuntimeError& e) {
            // A Part 1 file that cannot be read is never analysed as an
            // empty one: the run stops before staging anything.
            tell(std::string(run_failed_message) + "\n" + rebuild_refused_message(e.what()));
            return;
        }
        stage_scenario(scenario);

        Integer status = 0;
        save_changed_for_run(status);
        if (status != 0) return;

        set_pointer(forms::MousePointer::Hourglass);
        if (!cross_validate()) {
            set_pointer(forms::MousePointer::Default);
            return;
        }
        call_engine_and_collect(scenario);
        set_pointer(forms::MousePointer::Default);
    } catch (const rt::RuntimeError& e) {
        set_pointer(forms::MousePointer::Default);
        tell(std::string(run_failed_message) + "\n" + e.what());
    }
}

void analysis_click() {
    set_pointer(forms::MousePointer::Hourglass);
    run_analysis();
    set_pointer(forms::MousePointer::Default);
}

}  // namespace tessaly::alm
