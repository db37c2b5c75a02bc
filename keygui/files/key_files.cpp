/*
 * Holds one table of data files, each row giving a file's place, reader, size bound and writer,
 * and checks files against it. The backup list and the engine's lists are filtered from the same
 * rows, so they follow the table without a second edit. A check runs in two stages:
 * key_entry_refusal() looks at the directory entry without opening it, then key_file_problem()
 * lets the row's reader parse the contents. Both answer with a message, or with an empty string
 * when they found nothing to object to. The readers keep nothing of what they parse; what counts
 * is whether they throw.
 */
#include "keygui/files/key_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/data_files.h"
#include "common/folder_picker.h"
#include "common/identification_file.h"
#include "keygui/core/key_dates.h"
#include "keygui/core/key_ratio_titles.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/entry/historical_alm_files.h"
#include "keygui/entry/key_financial_data.h"
#include "keygui/entry/loan_sal.h"
#include "keygui/entry/peer_group_files.h"
#include "keygui/entry/transfer_to_key.h"
#include "keygui/entry/ytd_income.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace {

constexpr std::int64_t kft_kib = 1024;
// The bounds built on this are 1,048,576 bytes for input files and 16,777,216 for output files, in
// 64 bits like the file size they are compared with.
constexpr std::int64_t kft_mib = 1024 * kft_kib;
// The key data are sixteen quarters of a few dozen lines: a file of any of
// them stays far below this (the engine itself reads no more of one).
constexpr std::int64_t kft_input_bound = 1 * kft_mib;
// Reports and chart data of sixteen quarters.
constexpr std::int64_t kft_output_bound = 16 * kft_mib;

// The title lines of the Part 1 input report: 32 lines of text.
constexpr int kft_row_title_lines = 32;
constexpr std::size_t kft_row_title_limit = 80;
// A saved chart selection: the count of ticked series, then each series.
constexpr rt::Integer kft_most_series = 120;

// These wrappers give every reader the same signature so that the table can hold it as a plain
// function. The parsed values are dropped, since a file that does not fit shows itself by an
// exception.
void kft_keyfinc(KeyFileReader& in) { (void)read_keyfinc(in); }
// Reads by the screen's own grid specification, so a change to its rows also changes which
// ytdinc.dat and ytdinc.tmp files are accepted here.
void kft_ytdinc(KeyFileReader& in) { read_key_grid_file(ytd_income_spec(), in); }
void kft_loansal(KeyFileReader& in) { read_key_grid_file(loan_sal_spec(), in); }
void kft_keypeer(KeyFileReader& in) { (void)read_keypeer(in); }
void kft_ratio_titles(KeyFileReader& in) { (void)read_key_ratio_titles(in); }
void kft_histalm(KeyFileReader& in) { (void)read_histalm(in); }
void kft_histprt(KeyFileReader& in) { (void)read_histprt(in); }
void kft_keygrwth(KeyFileReader& in) { (void)read_keygrwth(in); }
void kft_notes(KeyFileReader& in) { (void)read_report_notes(in); }
// The same reader the transfer uses. It stops after 119 amounts and does not ask for the end of
// the file, so whatever follows them is not judged.
void kft_finance(KeyFileReader& in) { (void)read_finance_statement_amounts(in); }
// The workbench's reader: the file's layout is binding for both programs.
void kft_ident(KeyFileReader& in) { common::read_identification_file(in.bytes(), in.name()); }

// The file must hold exactly `held` dates: too few fail in the loop, and anything after the last
// one is refused by expect_end().
void kft_dates(KeyFileReader& in, int held) {
    for (int i = 0; i < held; ++i) (void)read_key_date(in);
    in.expect_end();
}
void kft_two_dates(KeyFileReader& in) { kft_dates(in, 2); }
void kft_one_date(KeyFileReader& in) { kft_dates(in, 1); }

// Unlike kft_one_date(), this does not ask for the end of the file, so an almdates.dat that goes
// on after its first date is accepted.
void kft_first_date(KeyFileReader& in) { (void)read_key_date(in); }
// Eight numbers must be readable; there is no end check, because more text is expected to follow
// them.
void kft_shock_results(KeyFileReader& in) {
    for (int i = 0; i < 8; ++i) (void)in.single();
}

void kft_one_integer(KeyFileReader& in) {
    (void)in.integer();
    // Without this a file that merely begins with a number would pass as version.dat or
    // keyback.ctl.
    in.expect_end();
}

void kft_row_titles(KeyFileReader& in) {
    // Exactly 32 lines are required, each read under the 80 limit; a file one line short or one
    // line long is refused.
    for (int i = 0; i < kft_row_title_lines; ++i) (void)in.line(kft_row_title_limit);
    in.expect_end();
}

void kft_chart_selection(KeyFileReader& in) {
    // The count is range-checked before it drives the loop, so a damaged file cannot ask for more
    // than 120 reads. A count of 3 followed by 5, 17 and 40 passes, a count of 3 followed by two
    // numbers fails, and a lone 0 is a valid empty selection. Repeated series numbers are not
    // looked for.
    const rt::Integer count = in.integer(0, kft_most_series);
    for (rt::Integer i = 0; i < count; ++i) (void)in.integer(1, kft_most_series);
    in.expect_end();
}

// Chart data: a stream of numbers, nothing else.
void kft_chart_data(KeyFileReader& in) {
    while (!in.at_end()) (void)in.number();
}

// Report markup and the workbook's tables are text for the viewer and the
// spreadsheet program; a report line may hold any code. Their size is what
// is bounded.
void kft_any_text(KeyFileReader&) {}

using P = KeyFilePlace;
using W = KeyFileWriter;
using KW = KeyWindow;

// clang-format off
const std::vector<KeyFile> kft_rows = {
    // The key data: each input screen's file, the date files, the version.
    {.name = "keyfinc.dat", .place = P::KeyData, .read = kft_keyfinc, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_financial, .engine_reads = true, .backup_order = 10},
    {.name = "ytdinc.dat", .place = P::KeyData, .read = kft_ytdinc, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::YTDIncome, .engine_reads = true, .backup_order = 16},
    {.name = "loansal.dat", .place = P::KeyData, .read = kft_loansal, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::LoanSal, .engine_reads = true, .backup_order = 14},
    {.name = "keypeer.dat", .place = P::KeyData, .read = kft_keypeer, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_ratios, .engine_reads = true, .backup_order = 12},
    {.name = "histalm.dat", .place = P::KeyData, .read = kft_histalm, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::HistoricalALM, .engine_reads = true, .backup_order = 9},
    {.name = "histprt.dat", .place = P::KeyData, .read = kft_histprt, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::HistoricalALM, .engine_reads = true, .backup_order = 25},
    {.name = "keygrwth.dat", .place = P::KeyData, .read = kft_keygrwth, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_growth, .engine_reads = true, .backup_order = 11},
    {.name = "notes.dat", .place = P::KeyData, .read = kft_notes, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_growth, .engine_reads = true, .backup_order = 27},
    {.name = "krdates.dat", .place = P::KeyData, .read = kft_two_dates, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_dates, .engine_reads = true, .backup_order = 13},
    {.name = "ytddate.dat", .place = P::KeyData, .read = kft_one_date, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::YTDDate, .engine_reads = true, .backup_order = 15},
    {.name = "lnsldate.dat", .place = P::KeyData, .read = kft_one_date, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::LoanSalDate, .engine_reads = true, .backup_order = 26},
    {.name = "histdate.dat", .place = P::KeyData, .read = kft_one_date, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::HISTALMDate, .engine_reads = true, .backup_order = 17},
    {.name = "version.dat", .place = P::KeyData, .read = kft_one_integer, .max_bytes = kft_input_bound, .writer = W::Program, .engine_reads = true, .backup_order = 24},
    // Shipped titles, rewritten only by the version upgrade; no backup holds them.
    {.name = "keyratio.ttl", .place = P::KeyData, .read = kft_ratio_titles, .max_bytes = kft_input_bound, .writer = W::Program, .engine_reads = true},
    {.name = "kr1rowt.ttl", .place = P::KeyData, .read = kft_row_titles, .max_bytes = kft_input_bound, .writer = W::Program, .engine_reads = true},
    // The saved chart selections.
    {.name = "kringrf.ctl", .place = P::KeyData, .read = kft_chart_selection, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::KRInputPlots},
    {.name = "krratgrf.ctl", .place = P::KeyData, .read = kft_chart_selection, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::KRRatioPlots},
    // Print Data's copies of the open screens, in their files' layouts.
    {.name = "keyfinc.tmp", .place = P::KeyData, .read = kft_keyfinc, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_financial},
    {.name = "ytdinc.tmp", .place = P::KeyData, .read = kft_ytdinc, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::YTDIncome},
    {.name = "loansal.tmp", .place = P::KeyData, .read = kft_loansal, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::LoanSal},
    {.name = "keypeer.tmp", .place = P::KeyData, .read = kft_keypeer, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_ratios},
    {.name = "histalm.tmp", .place = P::KeyData, .read = kft_histalm, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::HistoricalALM},
    {.name = "keygrwth.tmp", .place = P::KeyData, .read = kft_keygrwth, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_growth},
    {.name = "notes.tmp", .place = P::KeyData, .read = kft_notes, .max_bytes = kft_input_bound, .writer = W::Screen, .window = KW::Key_growth},
    // The engine's outputs, collected into keydata after a run.
    {.name = "donekey.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 1},
    {.name = "histalm.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 2},
    {.name = "keypeer.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 3},
    {.name = "krpage1.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 4},
    {.name = "krpage2.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 5},
    {.name = "krsumry.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 6},
    {.name = "loansal.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 7},
    {.name = "ytdinc.rpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 8},
    {.name = "krinput.grf", .place = P::KeyData, .read = kft_chart_data, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 18},
    {.name = "krratio.grf", .place = P::KeyData, .read = kft_chart_data, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 19},
    {.name = "krinput.xgrf", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 20},
    {.name = "krpeer.xgrf", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 21},
    {.name = "krratio.xgrf", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 22},
    {.name = "krytdinput.xgrf", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 23},
    {.name = "keyratio.xrpt", .place = P::KeyData, .read = kft_any_text, .max_bytes = kft_output_bound, .writer = W::Engine, .backup_order = 28},
    // The program folder: the mark of an older version's restore, and the
    // workbench's identification, which the engine reads where it runs for
    // the institution's name on every report (never staged, never backed up).
    {.name = "keyback.ctl", .place = P::ProgramFolder, .read = kft_one_integer, .max_bytes = kft_input_bound, .writer = W::Program},
    {.name = "ident.dat", .place = P::ProgramFolder, .read = kft_ident, .max_bytes = kft_input_bound, .writer = W::Palvera, .engine_reads = true},
    // What the transfers read of a Palvera scenario: its statement, its
    // first date (the rest is the workbench's) and the shock results of its
    // last analysis (their first eight figures; what follows is the engine's).
    {.name = "finance.dat", .place = P::Scenario, .read = kft_finance, .max_bytes = kft_input_bound, .writer = W::Palvera},
    {.name = "almdates.dat", .place = P::Scenario, .read = kft_first_date, .max_bytes = kft_input_bound, .writer = W::Palvera},
    {.name = "histkey.rpt", .place = P::Scenario, .read = kft_shock_results, .max_bytes = kft_output_bound, .writer = W::Palvera},
};
// clang-format on

}  // namespace

// The table is constant, so pointers to its rows, which the functions below hand out, stay valid
// while the program runs. It is filled during start-up, and initialisers of globals in other
// source files must not rely on it, as their order is not fixed.
const std::vector<KeyFile>& key_files() { return kft_rows; }

// Both name and place must match: finance.dat is found under Scenario, but asking for it under
// KeyData gives a null pointer, which callers have to expect.
const KeyFile* key_file(std::string_view name, KeyFilePlace place) {
    for (const KeyFile& f : kft_rows)
        if (f.place == place && rt::same_name(name, f.name)) return &f;
    return nullptr;
}

const std::vector<std::string>& key_backup_file_names() {
    // Sorted once on first use; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<const KeyFile*> held;
        // Rows that give no backup_order, such as the shipped titles and the .tmp copies, stay out
        // of the backup.
        for (const KeyFile& f : kft_rows)
            if (f.backup_order > 0) held.push_back(&f);
        // The sequence comes from backup_order, not from the table: keyfinc.dat stands first there
        // but is tenth here, after donekey.rpt at 1 and histalm.dat at 9. The numbers 1 to 28 are
        // each used once, and that must hold for new rows, because std::sort leaves equal entries
        // in no fixed order.
        std::sort(held.begin(), held.end(),
                  [](const KeyFile* a, const KeyFile* b) { return a->backup_order < b->backup_order; });
        std::vector<std::string> out;
        for (const KeyFile* f : held) out.emplace_back(f->name);
        return out;
    }();
    return names;
}

std::vector<const KeyFile*> key_engine_inputs() {
    std::vector<const KeyFile*> out;
    for (const KeyFile& f : kft_rows)
        if (f.engine_reads && f.place == KeyFilePlace::KeyData) out.push_back(&f);
    return out;
}

// The same filter without the place test, which adds ident.dat to the rows of key_engine_inputs().
// Use this one where everything the engine reads matters, and the other where the files of the key
// data folder do.
std::vector<const KeyFile*> key_engine_reads() {
    std::vector<const KeyFile*> out;
    for (const KeyFile& f : kft_rows)
        if (f.engine_reads) out.push_back(&f);
    return out;
}

// Names relative to the program folder. key_program_folder_of() tries them in this order and
// returns the first that contains the path.
const std::vector<std::string>& key_program_folders() {
    static const std::vector<std::string> folders{common::key_data_folder_name, "krgraphs", "almgraphs", "reports",
                                                  "download", "webdown", "help"};
    return folders;
}

// Returns the folder's short name as listed, such as "reports", not its full path. An empty result
// means that the path was empty or lies in none of the listed folders.
std::string key_program_folder_of(const std::string& path) {
    if (path.empty()) return {};
    for (const std::string& own : key_program_folders())
        if (common::in_folder_on_disk(path, rt::resolve(common::program_folder, own))) return own;
    return {};
}

namespace {

// Gives the part after the last slash for use in messages: "/a/b/x.dat" becomes "x.dat", a path
// without a slash comes back whole, and one ending in a slash gives an empty name.
std::string kft_bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string key_entry_refusal(const std::string& path, const KeyFile& row) {
    const std::string name = kft_bare_name(path);
    struct stat st {};
    // lstat describes the entry itself, whereas stat would follow a symbolic link and report on
    // its target, and the link test below could not succeed.
    if (::lstat(path.c_str(), &st) != 0) return "The file " + name + " cannot be found.";
    if (S_ISLNK(st.st_mode))
        return "The file " + name + " is a symbolic link; only a file held in the folder itself is taken.";
    // A link would fail this test as well; testing for it first is what gives it a message of its
    // own.
    if (!S_ISREG(st.st_mode)) return "The file " + name + " is not a plain file (a folder, a FIFO, a device or a socket).";
    // The bound itself is still accepted: an input file of 1,048,576 bytes passes and one of
    // 1,048,577 is refused. The size is looked at after the type because it measures contents only
    // for a plain file.
    if (static_cast<std::int64_t>(st.st_size) > row.max_bytes)
        return "The file " + name + " holds " + std::to_string(st.st_size) + " bytes, more than a file " + row.name +
               " can ever hold (" + std::to_string(row.max_bytes) + ").";
    return {};
}

// Nothing here compares the path's name with row.name, so the caller must pass the row that
// belongs to the file. That also allows a copy stored under another name or folder to be checked
// by the original's row.
std::string key_file_problem(const std::string& path, const KeyFile& row) {
    // Has to come before the open: opening a FIFO can wait for a writer that does not come, and an
    // oversized file is turned away before any of it is read.
    if (std::string refusal = key_entry_refusal(path, row); !refusal.empty()) return refusal;
    try {
        KeyFileReader in = KeyFileReader::open(path, kft_bare_name(path));
        // Runs the row's reader for its exceptions alone. Only rt::RuntimeError becomes a message;
        // any other exception passes on to the caller.
        row.read(in);
    } catch (const rt::RuntimeError& e) {
        return e.what();
    }
    return {};
}

}  // namespace tessaly::key
