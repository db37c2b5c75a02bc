// bench-job: the program's side of the bench's rows, one job per process,
// linked as the program's own code is but without Qt, so that the process
// the table times from exec to exit is the job and what it needs (the Qt
// jobs - typesetting to PDF, the QTextEdit reference - are tessaly-bench's).
//
//   bench-job open PROGRAM                the default scenario opened
//   bench-job upgrade PROGRAM             ALM01, laid at 910, upgraded
//   bench-job run PROGRAM                 the analysis run without the engine
//   bench-job viewer PROGRAM REPORT       the report viewer's load
//   bench-job backup PROGRAM BACKUP       Backup Scenario of the default one
//   bench-job restore PROGRAM BACKUP      Restore Scenario of it from BACKUP
//   bench-job grid-input PROGRAM PART ROWS   lays a grid's data file (untimed)
//   bench-job grid PROGRAM PART [REPEATS]   opens the screen, one header-click
//                                         sort, one Save (REPEATS times, the
//                                         laid file put back before each)
//   bench-job import PROGRAM CODE CSV     one Import menu run of the format
//
// Each prints the one line of bench_support.h.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/core/program_state.h"
#include "almgui/import/import_run.h"
#include "almgui/import/select_csv_file.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/backup/backup_screens.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/backup/scenario_restore.h"
#include "almgui/scenarios/open_scenario.h"
#include "bench/bench_support.h"
#include "common/report_viewer.h"
#include "platform/forms/application.h"
#include "platform/library/library.h"
#include "platform/richtext/text_control.h"

using namespace tessaly;
using namespace tessaly::bench;

namespace {

void install_upgrade() {
    alm::set_scenario_upgrade({[] {
                                   auto r = alm::update_scenario_data();
                                   return alm::UpgradeOutcome{r.ok, r.message,
                                                              r.ok ? std::optional(r.version) : std::nullopt};
                               },
                               [] { return alm::read_data_version(); }});
}

Report finish(Report r) {
    r.peak_kib = status_kib("VmHWM");
    r.boxes = quiet_user().boxes;
    return r;
}

int job_open(const fs::path& program) {
    enter_program_folder(program);
    install_upgrade();
    alm::current_scenario = 0;
    Report r;
    const auto start = Clock::now();
    alm::open_scenario_data();
    r.seconds = seconds_since(start);
    print_report(finish(r));
    return 0;
}

// The old scenario is laid in ALM01 by the table, as the copy of the
// reference is: this process only upgrades it.
int job_upgrade(const fs::path& program) {
    enter_program_folder(program);
    alm::current_scenario = 1;
    Report r;
    const auto start = Clock::now();
    const alm::UpgradeResult result = alm::update_scenario_data();
    r.seconds = seconds_since(start);
    if (!result.ok) fail("upgrade failed: " + result.message);
    if (alm::read_data_version() != alm::current_data_version) fail("upgrade did not reach the current version");
    print_report(finish(r));
    return 0;
}

const char* const engine_outputs[] = {"almexec.rpt", "almnev.rpt", "almliq.rpt", "almgap.rpt", "income.grf",
                                      "niichg.grf",  "nichg.grf",  "nev.xgrf",   "budget.bud"};

int job_run(const fs::path& program) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    library::FakeLoader engine;
    // What the engine leaves in the program folder, written as the engine
    // writes: plain files, no sync.
    engine.add(alm::engine_library, alm::engine_entry, [&](std::string*) {
        const std::string body(4096, 'x');
        for (const char* name : engine_outputs) write_file(program / name, body + "\r\n");
    });
    library::set_loader(&engine);
    Report r;
    const auto start = Clock::now();
    alm::run_analysis();
    r.seconds = seconds_since(start);
    library::set_loader(nullptr);
    if (!fs::exists(program / "ALM00/almexec.rpt")) fail("the run left no report in the scenario");
    print_report(finish(r));
    return 0;
}

// The report viewer's load: markup to temp.rtf, temp.rtf into the model.
// peak_kib is what the load added to the process.
int job_viewer(const fs::path& program, const fs::path& report) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    fs::copy_file(report, program / "ALM00/almbench.rpt", fs::copy_options::overwrite_existing);
    forms::screen().set_size(1600 * 15, 1200 * 15);
    common::ReportViewerContext context;
    context.report_file_name = [] { return std::string("almbench.rpt"); };
    context.read_printer_font = [] { return std::string(); };
    common::TextControl viewer(std::move(context));
    reset_peak();
    const long before = status_kib("VmRSS");
    Report r;
    const auto start = Clock::now();
    viewer.show();
    r.seconds = seconds_since(start);
    r.peak_kib = status_kib("VmHWM") - before;
    r.bytes = static_cast<long long>(viewer.TXTextControl1.control().length());
    r.boxes = quiet_user().boxes;
    fs::remove(program / "ALM00/almbench.rpt");
    print_report(r);
    return 0;
}

// ---- Backup and restore ------------------------------------------------------------

// Backup Scenario of the default scenario into BACKUP, a folder not there
// yet: the user picks the scenario's row, types the folder and presses
// Backup; the question to make the folder and the closing note are
// answered.
int job_backup(const fs::path& program, const fs::path& backup) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    if (fs::exists(backup)) fail("the backup folder " + backup.string() + " is there already");
    Report r;
    const auto start = Clock::now();
    alm::backup_module().open();
    alm::FolderPicker* picker = alm::picker_screen("Backup");
    if (!picker) fail("Backup Scenario did not open");
    forms::Form& f = picker->form();
    f.get<forms::ListBox>("List1").user_select(0);
    f.get<forms::EditText>("fpText1").user_replace(fs::absolute(backup).string());
    f.get<forms::CommandButton>("Command1").user_click();
    r.seconds = seconds_since(start);
    alm::destroy_picker_screens();
    if (!fs::exists(backup / "frbonds.dat")) fail("the backup left no frbonds.dat");
    r.bytes = std::distance(fs::directory_iterator(backup), fs::directory_iterator());
    print_report(finish(r));
    return 0;
}

// Restore Scenario of BACKUP into the default scenario: the user picks the
// scenario's row, goes to the backup's folder in the folder list and
// presses Restore; its questions and closing note are answered.
int job_restore(const fs::path& program, const fs::path& backup) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    Report r;
    const auto start = Clock::now();
    alm::restore_module().open();
    alm::FolderPicker* picker = alm::picker_screen("Re_store");
    if (!picker) fail("Restore Scenario did not open");
    forms::Form& f = picker->form();
    f.get<forms::ListBox>("List1").user_select(0);
    picker->folder_list().set_path(fs::absolute(backup).string());
    f.get<forms::CommandButton>("Command1").user_click();
    r.seconds = seconds_since(start);
    alm::destroy_picker_screens();
    r.bytes = std::distance(fs::directory_iterator(program / "ALM00"), fs::directory_iterator());
    print_report(finish(r));
    return 0;
}

// ---- The holdings grids ---------------------------------------------------------

std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Part 1A: `rows` plain fixed-rate bonds on line 48, par and yield varying
// so that a sort moves rows; Part 1B: as many Passthroughs on line 55;
// Parts 1G and 1H: as many amortizing individual loans (on lines 22-25 and
// 37-40), balance and rate varying.
std::string grid_file(const std::string& part, int rows) {
    std::string out = part == "1A" ? " 0 \r\n " + std::to_string(rows) + " \r\n" : "0\r\n" + std::to_string(rows) + "\r\n";
    for (int i = 0; i < rows; ++i) {
        const double par = 1000 + (i * 7919) % 90000, yield = 3 + (i * 37 % 400) / 100.0;
        if (part == "1G" || part == "1H") {
            const std::string id = pad("LOAN" + std::to_string(100000 + i), 24);
            const int line = part == "1G" ? 22 + i % 4 : 37 + i % 4;
            out += id + "  " + std::to_string(line) + "  " + num(par) + "  1   0   3   5   20   0   0   0   0   0  ";
            if (part == "1H") out += "0   0  ";
            out += num(yield) + " 0.5 ";
            if (part == "1H") out += " 3   6   1   6  2 18 0 ";
            out += "0  0  \r\n";
            continue;
        }
        const std::string id = pad("ID" + std::to_string(100000 + i), 12);
        const std::string issuer = pad("Issuer of holding " + std::to_string(i), 25);
        if (part == "1A") {
            out += "  " + id + " " + issuer + " ";
            for (double v : {48.0, par, par, 6.0, 30.0, 30.0, 5.0, yield, 4.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0})
                out += num(v) + " ";
        } else {
            out += "  " + id + " " + issuer + " ";
            for (double v : {55.0, par, par, 6.0, 30.0, 40.0, 5.0, yield, 1.0, 1.0, 30.0, 0.0, 6.0, 0.0})
                out += num(v) + " ";
            for (int k = 0; k < 11; ++k) out += "0 ";
        }
        out += "\r\n";
    }
    return out;
}

// The data file and draft sheet of a grid Part.
std::pair<std::string, std::string> grid_files(const std::string& part) {
    if (part == "1A") return {"frbonds.dat", "frbonds.ss2"};
    if (part == "1B") return {"frmbs.dat", "frmbs.ss2"};
    if (part == "1G") return {"ifrmbls.dat", "ifrmbls.ss2"};
    if (part == "1H") return {"ivrmbls.dat", "ivrmbls.ss2"};
    fail("no grid Part " + part);
}

int job_grid_input(const fs::path& program, const std::string& part, int rows) {
    const fs::path scenario = program / "ALM00";
    const auto [data, sheet] = grid_files(part);
    write_file(scenario / data, grid_file(part, rows));
    fs::remove(scenario / sheet);
    return 0;
}

// The screen of a grid Part, not yet opened.
std::unique_ptr<alm::GridScreen> grid_screen(const std::string& part) {
    if (part == "1A") return std::make_unique<alm::FixedRateBonds>();
    if (part == "1B") return std::make_unique<alm::FixedRateMbs>();
    if (part == "1G") return std::make_unique<alm::IndFixedRateMbls>();
    if (part == "1H") return std::make_unique<alm::IndVariableRateMbls>();
    fail("no grid Part " + part);
}

struct GridTimes {
    double open = 0, sort = 0, save = 0, total = 0;
    int rows = 0;
    long open_kib = 0;
};

// Opens the screen on the laid file, clicks the header of the par column
// (1A, 1B) or of the balance (1G, 1H) - a sort by value that moves most
// rows -, changes nothing else and saves.
GridTimes run_grid(const std::string& part) {
    reset_peak();
    const long before = status_kib("VmRSS");
    GridTimes t;
    const auto start = Clock::now();
    std::unique_ptr<alm::GridScreen> screen = grid_screen(part);
    screen->open();
    t.open = seconds_since(start);
    if (!screen->is_open()) fail("Part " + part + " did not open (" + std::to_string(quiet_user().boxes) + " boxes)");
    t.open_kib = status_kib("VmRSS") - before;
    grid::Sheet& g = screen->grid();
    t.rows = g.max_rows();
    const auto sort_start = Clock::now();
    g.user_click(part == "1G" || part == "1H" ? 3 : 4, 0);
    t.sort = seconds_since(sort_start);
    const auto save_start = Clock::now();
    screen->button(alm::ButtonRole::Save).user_click();
    t.save = seconds_since(save_start);
    t.total = seconds_since(start);
    return t;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The grid's rows as laid, then `repeats` runs in this one process, the
// laid file and no draft sheet put back before each (untimed), so each run
// opens, sorts and saves the same rows. A phase reports its fastest run, the
// one a loaded machine disturbed least, and its median; the memory figure is
// the first run's, in a process that had opened nothing before.
int job_grid(const fs::path& program, const std::string& part, int repeats) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    const fs::path scenario = program / "ALM00";
    const auto [data, sheet] = grid_files(part);
    const std::string laid = read_file(scenario / data);
    std::vector<GridTimes> runs;
    for (int i = 0; i < std::max(1, repeats); ++i) {
        if (i > 0) {
            write_file(scenario / data, laid);
            fs::remove(scenario / sheet);
        }
        runs.push_back(run_grid(part));
    }
    Report r;
    r.seconds = runs.front().total;
    r = finish(r);
    std::string more;
    char figure[120];
    for (const auto& [name, phase] : {std::pair{"open", &GridTimes::open}, std::pair{"sort", &GridTimes::sort},
                                      std::pair{"save", &GridTimes::save}}) {
        std::vector<double> times;
        for (const GridTimes& t : runs) times.push_back(t.*phase);
        std::snprintf(figure, sizeof figure, " %s=%.6f %s_median=%.6f", name,
                      *std::min_element(times.begin(), times.end()), name, median_of(times));
        more += figure;
    }
    std::snprintf(figure, sizeof figure, " rows=%d open_kib=%ld repeats=%zu", runs.front().rows,
                  runs.front().open_kib, runs.size());
    r.more = more + figure;
    print_report(r);
    return 0;
}

// ---- The import -----------------------------------------------------------------

// One run of the Import menu for the format: the user picks the file in the
// file choice, the run copies, parses and stages it; its closing message is
// answered.
int job_import(const fs::path& program, int code, const fs::path& csv) {
    enter_program_folder(program);
    alm::current_scenario = 0;
    const alm::import::ImportFormat* format = alm::import::import_format(code);
    if (!format) fail("no import format " + std::to_string(code));
    forms::app().script_modal("SelectCSVFile", [&](forms::Form& f) {
        auto& d = dynamic_cast<alm::import::SelectCSVFile&>(f);
        d.Dir1.set_path(fs::absolute(csv.parent_path()).string());
        for (int i = 0; i < d.File1.list_count(); ++i)
            if (d.File1.list(i) == csv.filename().string()) d.File1.user_select(i);
        d.Command1.user_click();
    });
    Report r;
    const auto start = Clock::now();
    if (format->kind == alm::import::ImportKind::Investments)
        alm::import::import_investments(code);
    else
        alm::import::import_mbls(code);
    r.seconds = seconds_since(start);
    if (forms::app().pending_modal_scripts() != 0) fail("the file choice never showed");
    r = finish(r);
    // One box is its closing reminder; more are in the log beside the inputs.
    if (r.boxes != 1) std::fprintf(stderr, "import: %d boxes\n", r.boxes);
    print_report(r);
    return 0;
}

int usage() {
    std::fputs("usage: bench-job open|run PROGRAM | upgrade PROGRAM | viewer PROGRAM REPORT\n"
               "       bench-job backup|restore PROGRAM BACKUP\n"
               "       bench-job grid-input PROGRAM 1A|1B|1G|1H ROWS | grid PROGRAM 1A|1B|1G|1H [REPEATS]\n"
               "       bench-job import PROGRAM CODE CSV\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const auto arg = [&](int i) -> std::string {
        if (i >= argc) std::exit(usage());
        return argv[i];
    };
    try {
        if (command == "open") return job_open(arg(2));
        if (command == "upgrade") return job_upgrade(arg(2));
        if (command == "run") return job_run(arg(2));
        if (command == "backup") return job_backup(arg(2), arg(3));
        if (command == "restore") return job_restore(arg(2), arg(3));
        if (command == "viewer") return job_viewer(arg(2), arg(3));
        if (command == "grid-input") return job_grid_input(arg(2), arg(3), std::atoi(arg(4).c_str()));
        if (command == "grid") return job_grid(arg(2), arg(3), argc > 4 ? std::atoi(argv[4]) : 1);
        if (command == "import") return job_import(arg(2), std::atoi(arg(3).c_str()), arg(4));
    } catch (const std::exception& e) {
        fail(command + ": " + e.what());
    }
    return usage();
}
