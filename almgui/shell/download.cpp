/*
 * Brings up to three extracts from the download folder into the files of a chosen scenario and
 * offers the screen on which that scenario is picked. Each extract is checked and merged into
 * memory on its own, so one that is refused does not hold back the others. The scenario's files
 * are then committed as one unit, after every subtotal of the statement has been recomputed. Only
 * after that commit are the program-wide values updated, when the scenario is the current one, and
 * the extracts that were taken copied to .bak names and deleted.
 */
#include "almgui/shell/download.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "almgui/core/messages.h"
#include "almgui/core/program_state.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const no_download_folder_message = "No 'Download' directory exists.";

namespace {

constexpr const char* kCerts = "certs.dat";
constexpr const char* kFinance = "finance.dat";
constexpr const char* kYields = "yldcost.dat";
constexpr const char* kFmvinc = "fmvinc.dat";

// The certificate extract is a table of 68 rows by 6 columns, 408 values stored row after row.
constexpr int kCertRows = 68, kCertColumns = 6;
constexpr int kFullFormValues = 119;
constexpr int kYieldValues = 63;

// Lines that the short form of finance.dat fills, in its order.
std::vector<int> short_form_lines() {
    std::vector<int> lines;
    auto add = [&lines](int first, int last) {
        for (int line = first; line <= last; ++line) lines.push_back(line);
    };
    add(1, 47);
    add(70, 79);
    add(81, 97);
    add(112, 118);
    return lines;
}

// Every value of an extract: separated by blanks, commas or line ends. A
// field that is not a number refuses the extract (13) rather than reading
// as 0 into a statement line.
std::vector<double> extract_values(const std::string& path) {
    std::string bytes = rt::read_whole_file(path);
    // Ctrl-Z ends a file for sequential input; trailing line ends and blanks
    // hold no value.
    if (const auto eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
    // Trimmed so that eof() holds right after the last number; otherwise the loop would try to
    // read one more field from the blanks that remain.
    while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n' || bytes.back() == ' ' ||
                              bytes.back() == '\t'))
        bytes.pop_back();
    auto in = rt::TextReader::from_bytes(std::move(bytes), path);
    std::vector<double> values;
    while (!in.eof()) values.push_back(in.input_number_strict());
    return values;
}

// The whole number a statement line takes: rounded half to even, 6 beyond
// the range of a line.
Long whole(double value) { return rt::clng(value); }

// The chosen scenario's files and the extracts of the download folder. The
// scenario's files are read and changed in memory and written together at
// the end.
class ScenarioDownload {
public:
    // Keeps the two folder names and touches no file; each method opens what it needs, and a
    // missing file shows up there as an error.
    ScenarioDownload(std::string download_folder, std::string scenario_folder)
        : download_(std::move(download_folder)), scenario_(std::move(scenario_folder)) {}

    std::string download_file(const std::string& name) const { return rt::resolve(download_, name); }
    bool exists_download_file(const std::string& name) const { return rt::exists_file(download_file(name)); }
    // 2: the full form of finance.dat (exactly 119 values); 1: the short form.
    static int type_of_download_file(const std::vector<double>& values) {
        return values.size() == kFullFormValues ? 2 : 1;
    }

    rt::TextReader open_dat_in_file_for_download(const std::string& name) const {
        return rt::TextReader(rt::resolve(scenario_, name));
    }
    rt::TextWriter open_dat_out_file_for_download(const std::string& name) const {
        return rt::TextWriter(rt::resolve(scenario_, name));
    }

    std::array<Long, 120> get_finance_for_download() const {
        auto in = open_dat_in_file_for_download(kFinance);
        return read_finance_amounts(in);
    }
    FmvincRecords get_fmvinc_for_download() const {
        auto in = open_dat_in_file_for_download(kFmvinc);
        return read_fmvinc_records(in);
    }
    // The six column totals of the extract's 68 rows.
    std::array<double, kCertColumns> get_cert_totals_for_download() const {
        const std::vector<double> values = extract_values(download_file(kCerts));
        // Too few values count as a file that ended early (62). Values beyond the first 408 are
        // not looked at.
        if (values.size() < static_cast<size_t>(kCertRows * kCertColumns))
            throw rt::RuntimeError(62, download_file(kCerts));
        std::array<double, kCertColumns> totals{};
        // The values run along the rows, so the remainder by 6 is the column: values 0, 6 and 12
        // add to column 0, value 7 to column 1.
        for (int i = 0; i < kCertRows * kCertColumns; ++i) totals[i % kCertColumns] += values[i];
        return totals;
    }

    // Recomputes every subtotal and the balancing line and adds finance.dat to
    // the unit; false when a total would not fit.
    bool put_finance_for_download(rt::SaveUnit& unit, std::array<Long, 120>& amounts) const {
        // Works in the caller's array, so download_into_scenario() afterwards holds the same
        // subtotals that go into the file. The check comes before the file is added to the unit.
        if (!recompute_statement(amounts, LiabilitySubtotals::FromTheirLines)) return false;
        write_finance_statement(unit.add(open_dat_out_file_for_download(kFinance)), amounts);
        return true;
    }
    void put_fmvinc_for_download(rt::SaveUnit& unit, const FmvincRecords& records) const {
        print_fmvinc_records(unit.add(open_dat_out_file_for_download(kFmvinc)), records);
    }
    void put_certs_for_download(rt::SaveUnit& unit, const std::string& bytes) const {
        // The extract's own bytes become the scenario's certs.dat, with no reformatting of the
        // numbers.
        unit.add(rt::resolve(scenario_, kCerts), bytes);
    }

private:
    std::string download_;
    std::string scenario_;
};

// What the extracts have changed so far. `statement` starts as the scenario's own and is always
// written back; an empty optional means that the file concerned is left alone.
struct Work {
    std::array<Long, 120> statement{};
    std::optional<std::string> certs;  // the new certs.dat, byte for byte
    std::optional<FmvincRecords> records;
};

struct Extract {
    const char* name;
    const char* bak;
    // `present` is set once before any extract is read; `taken` is set when its values have been
    // accepted, and decides whether the extract is moved to its .bak name at the end.
    bool present = false;
    bool taken = false;
};

void tell_not_taken(const Extract& x, const std::string& why) {
    tell(std::string("The download file ") + x.name + " could not be taken and was left in the download folder.\n" +
         why);
}

void take_certs(const ScenarioDownload& d, Extract& x, Work& w) {
    try {
        const auto totals = d.get_cert_totals_for_download();
        // Filled as a copy and put back after the last step that can fail. If the fourth total
        // were out of range, `w.statement` would still hold none of the first three.
        std::array<Long, 120> statement = w.statement;
        for (int c = 0; c < kCertColumns; ++c) statement[98 + c] = whole(totals[c]);
        w.certs = rt::read_whole_file(d.download_file(kCerts));
        w.statement = statement;
        x.taken = true;
    } catch (const rt::RuntimeError& e) {
        tell_not_taken(x, e.what());
    }
}

void take_finance(const ScenarioDownload& d, Extract& x, Work& w) {
    try {
        const std::vector<double> values = extract_values(d.download_file(kFinance));
        // A copy again, so that a value out of range halfway leaves the statement as it was before
        // this extract.
        std::array<Long, 120> statement = w.statement;
        if (ScenarioDownload::type_of_download_file(values) == 2) {
            // A negative value says "no figure for this line": it keeps its own.
            for (int line = 1; line <= kFullFormValues; ++line)
                if (values[line - 1] >= 0) statement[line] = whole(values[line - 1]);
        } else {
            const std::vector<int> lines = short_form_lines();
            // Stops at the shorter of the two lists: lines for which the extract has no value keep
            // their figure, and values after the 81st are ignored.
            for (size_t i = 0; i < lines.size() && i < values.size(); ++i) statement[lines[i]] = whole(values[i]);
        }
        w.statement = statement;
        x.taken = true;
    } catch (const rt::RuntimeError& e) {
        tell_not_taken(x, e.what());
    }
}

void take_yields(const ScenarioDownload& d, Extract& x, Work& w) {
    try {
        const std::vector<double> values = extract_values(d.download_file(kYields));
        if (values.size() < kYieldValues) throw rt::RuntimeError(62, d.download_file(kYields));
        // The scenario's own records are read first because the extract holds yields alone; the
        // other fields, and the records between 43 and 63, must go back into the file as they
        // were.
        FmvincRecords records = d.get_fmvinc_for_download();
        int value = 0;
        // The 63 values fill two separate runs of records: values 0 to 42 go to records 1 to 43,
        // and values 43 to 62 to records 63 to 82.
        for (int r = 1; r <= 43; ++r) records[r].yield = rt::csng(values[value++]);
        for (int r = 63; r <= 82; ++r) records[r].yield = rt::csng(values[value++]);
        w.records = records;
        x.taken = true;
    } catch (const rt::RuntimeError& e) {
        tell_not_taken(x, e.what());
    }
}

// An open screen of the current scenario that writes one of the files the
// download replaces: its later Save would silently undo the download.
const SaveRow* open_screen_writing_download_files() {
    for (const SaveRow& row : run_save_rows()) {
        // Rows that do not belong to the running edition, and screens that are not open, cannot
        // write over the download and are passed over.
        if (!row_in_edition(row, bank_edition) || !part_open[row.screen]) continue;
        const std::string file = row.file_name;
        if (file == kCerts || file == kFinance || file == kFmvinc) return &row;
    }
    return nullptr;
}

// Shows the hourglass for as long as the object lives. The destructor puts the pointer back on
// every way out of download_into_scenario(), the early returns included.
class PointerScope {
public:
    PointerScope() { set(forms::MousePointer::Hourglass); }
    ~PointerScope() { set(forms::MousePointer::Default); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    static void set(forms::MousePointer p) { forms::Application::instance().screen().set_mouse_pointer(p); }
};

}  // namespace

// True means that the scenario's files were written, even if an extract was refused or could not
// be cleared away. With no extract present the statement is still recomputed and written. False
// means that nothing was changed.
bool download_into_scenario(int index) {
    const std::string download_folder = rt::resolve(program_folder, "download");
    if (!rt::exists_dir(download_folder)) {
        dialogs::msgbox(no_download_folder_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return false;
    }
    // An open screen holds data of the current scenario, so a download into another one cannot be
    // undone by its Save.
    if (index == current_scenario) {
        if (const SaveRow* row = open_screen_writing_download_files()) {
            tell(std::string("Please close ") + row->what +
                 " before downloading into the current scenario: saving it afterwards would write over the "
                 "downloaded data.\nNothing was downloaded.");
            return false;
        }
    }
    PointerScope hourglass;

    // Optional so that it can be built inside the try, where an error from finding the scenario's
    // folder is reported too, and still be used after it.
    std::optional<ScenarioDownload> d;
    Work w;
    try {
        d.emplace(download_folder, common::scenario_path(index));
        w.statement = d->get_finance_for_download();
    } catch (const rt::RuntimeError& e) {
        // Without the scenario's own statement the rewritten one would be
        // zeros wherever the extracts say nothing.
        tell(std::string("The financial statement of the scenario could not be read, so nothing was downloaded.\n") +
             e.what());
        return false;
    }

    std::array<Extract, 3> extracts = {{{kCerts, "certs.bak"}, {kFinance, "finance.bak"}, {kYields, "yldcost.bak"}}};
    for (Extract& x : extracts) x.present = d->exists_download_file(x.name);
    if (extracts[0].present) take_certs(*d, extracts[0], w);
    if (extracts[1].present) take_finance(*d, extracts[1], w);
    if (extracts[2].present) take_yields(*d, extracts[2], w);

    try {
        rt::SaveUnit unit;
        if (w.certs) d->put_certs_for_download(unit, *w.certs);
        if (w.records) d->put_fmvinc_for_download(unit, *w.records);
        if (!d->put_finance_for_download(unit, w.statement)) {
            tell(std::string(statement_total_too_large_message) + "\nNothing was downloaded.");
            // Leaves before commit(), so the certificates and records already added to the unit
            // are not written either.
            return false;
        }
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        tell(std::string("The downloaded data could not be written into the scenario; its files were left as they "
                         "were.\n") +
             e.what());
        return false;
    }
    // The program-wide statement and line yields are the current scenario's:
    // a download into another scenario leaves them alone.
    if (index == current_scenario) {
        finance_amount = w.statement;
        if (w.records)
            for (int r = 1; r <= fmvinc_record_count; ++r) part5c_yield[r] = (*w.records)[r].yield;
    }

    // The scenario is already written at this point, so a failure below is told to the user but
    // does not change the result.
    for (const Extract& x : extracts) {
        if (!x.taken) continue;
        try {
            rt::copy_file(d->download_file(x.name), rt::join(download_folder, x.bak));
        } catch (const rt::RuntimeError& e) {
            tell(std::string("The download file ") + x.name + " was taken, but could not be copied to " + x.bak +
                 ", so it was left in the download folder.\n" + e.what());
            // Without a copy the extract must not be deleted, as it would be the last one in the
            // download folder.
            continue;
        }
        try {
            rt::remove_file(d->download_file(x.name));
        } catch (const rt::RuntimeError& e) {
            tell(std::string("The download file ") + x.name + " was taken and copied to " + x.bak +
                 ", but could not be deleted from the download folder.\n" + e.what());
        }
    }
    return true;
}

namespace {

std::unique_ptr<forms::Form>& held() {
    static std::unique_ptr<forms::Form> form;
    return form;
}

forms::ListBox& list_of(forms::Form& f) { return f.get<forms::ListBox>("List1"); }

void fill(forms::Form& f) {
    const int width = 10000, height = 4120;
    const int top = forms::screen().width() > 12100 ? 850 : 830;
    f.move((forms::screen().width() - width) / 2, top, width, height);
    auto& list = list_of(f);
    list.clear();
    // Unnamed scenarios are skipped, so a row number is not a scenario index: with index 1
    // unnamed, index 2 stands in row 1. The current scenario is therefore looked up by its name
    // here, as is the choice in download_click().
    for (int i = 0; i <= last_scenario_index; ++i)
        if (!scenario_names[i].empty()) list.add_item(scenario_names[i]);
    const std::string& current = scenario_names[static_cast<size_t>(current_scenario)];
    for (int row = 0; row < list.list_count(); ++row)
        if (list.list(row) == current) {
            list.set_list_index(row);
            break;
        }
    f.get<forms::Label>("Label1").set_caption(centred_scenario_name(current));
    list.set_focus();
}

void download_click(forms::Form& f) {
    const int index = find_scenario(list_of(f).text());
    // The text matches no scenario, so there is nothing to load into and the screen stays as it
    // is.
    if (index < 0) return;
    // After a refusal or a failed write the screen stays for another try.
    if (download_into_scenario(index)) f.unload();
}

std::unique_ptr<forms::Form> build() {
    auto f = std::make_unique<forms::Form>("Download", forms::FormKind::MdiChild);
    // The handlers keep this plain pointer. It stays valid when the unique_ptr is moved out to the
    // caller, and the handlers belong to the form itself.
    forms::Form* form = f.get();
    f->set_caption("Download Scenario");
    f->set_link_topic(help_key_of("Download"));
    f->set_max_button(false);
    f->set_min_button(false);

    auto& heading = f->add<forms::Label>("Label2");
    heading.set_caption("Data will be loaded into this Scenario from the Download Directory");
    heading.move(240, 120, 9400, 300);
    auto& list = add_scenario_choice(*f, "Label1");
    list.on_click = [form] { form->get<forms::Label>("Label1").set_caption(centred_scenario_name(list_of(*form).text())); };

    auto& action = f->add<forms::CommandButton>("Command1");
    action.set_caption("&Download");
    auto& cancel = f->add<forms::CommandButton>("Command2");
    cancel.set_caption("&Cancel");
    cancel.set_cancel(true);
    action.move(5840, 1260, 1200, 400);
    cancel.move(5840, 1860, 1200, 400);
    action.on_click = [form] { download_click(*form); };
    cancel.on_click = [form] { form->unload(); };
    list.set_tab_index(0);
    action.set_tab_index(1);
    cancel.set_tab_index(2);
    f->on_load = [form] { fill(*form); };
    return f;
}

}  // namespace

forms::Form& download_form() {
    if (!held()) held() = build();
    return *held();
}

void open_download() {
    forms::Form& f = download_form();
    // on_load does not run again for a form that is already loaded, so the list and the marked row
    // are refreshed here; otherwise show() loads the form and on_load fills it.
    if (f.loaded()) fill(f);
    f.show();
}

void destroy_download() { held().reset(); }

// No writer is set, since the screen keeps no data of its own that a save could store.
ScreenModule download_module() {
    ScreenModule m;
    m.window = "Download";
    m.open = open_download;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool download_reset_registered = rt::register_state_reset("download", [] { destroy_download(); });
}  // namespace

}  // namespace tessaly::alm
