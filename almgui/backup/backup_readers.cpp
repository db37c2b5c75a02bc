#include "almgui/backup/backup_readers.h"

#include <functional>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/core/kept_files.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/income_sim/yield_tables.h"
#include "almgui/loan_params/loan_param_files.h"
#include "almgui/other_params/nev_switches.h"
#include "almgui/other_params/other_param_files.h"
#include "almgui/other_params/switch_screens.h"
#include "almgui/param_frame/param_files.h"
#include "almgui/param_frame/switch_grid.h"
#include "almgui/statement/fee_figures.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/scenario_files.h"
#include "common/data_file_in.h"
#include "common/data_files.h"
#include "common/finance_amounts.h"
#include "common/identification_file.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr int holdings_rows = 1000;

// Where in the file a strict reader stopped ("line 3: ..."), without the
// path; empty when the error says none.
std::string place_in_file(const rt::RuntimeError& e) {
    const std::string& detail = e.detail();
    const size_t at = detail.find(", line ");
    return at == std::string::npos ? std::string() : detail.substr(at + 2);
}

// A reader that takes an open file and throws what does not read.
FileReadCheck strict(std::function<void(rt::TextReader&)> read) {
    return [read = std::move(read)](const std::string& path) -> std::string {
        try {
            rt::TextReader in(path);
            read(in);
        } catch (const rt::RuntimeError& e) {
            const std::string place = place_in_file(e);
            return e.description() + (place.empty() ? "" : ", " + place);
        }
        return {};
    };
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A reader of the other parameters' screens, told the folder and the name
// it reads, which tells what did not read instead of throwing.
FileReadCheck by_name(std::function<void(const common::DataFileIn& file, std::string& problem)> read) {
    return [read = std::move(read)](const std::string& path) {
        std::string problem;
        read(common::DataFileIn(folder_of(path), name_of(path)), problem);
        return problem;
    };
}

// Free text a screen shows as it stands (titles, notes, reports, the chart
// data the engine writes): every line reads, whatever it holds.
const FileReadCheck text = strict([](rt::TextReader& in) {
    while (!in.eof()) (void)in.line_input();
});

}  // namespace

void install_file_readers() {
    using In = rt::TextReader;
    const std::vector<std::pair<const char*, FileReadCheck>> strict_readers = {
        {"frbonds.dat", strict([](In& in) { (void)read_frbonds(in); })},
        {"vrbonds.dat", strict([](In& in) { (void)read_vrbonds(in); })},
        {"frmbs.dat", strict([](In& in) { (void)read_holdings_file(in, frmbs_layout(), holdings_rows); })},
        {"vrmbs.dat", strict([](In& in) { (void)read_holdings_file(in, vrmbs_layout(), holdings_rows); })},
        {"borrow.dat", strict([](In& in) { (void)read_holdings_file(in, borrow_layout(), holdings_rows); })},
        {"frmbls.dat", strict([](In& in) { (void)read_frmbls(in); })},
        {"vrmbls.dat", strict([](In& in) { (void)read_vrmbls(in); })},
        {"ifrmbls.dat", strict([](In& in) { (void)read_ifrmbls(in); })},
        {"ivrmbls.dat", strict([](In& in) { (void)read_ivrmbls(in); })},
        {"frate.dat", strict([](In& in) { (void)read_frate(in); })},
        {"vrate.dat", strict([](In& in) { (void)read_vrate(in); })},
        {"fmvinc.dat", strict([](In& in) { read_fmvinc_records(in); })},
        {"finance.dat", strict([](In& in) { (void)common::read_finance_amounts(in); })},
        {"prepay.dat", strict([](In& in) { (void)read_mode_file(in); })},
        {"season.dat", strict([](In& in) { (void)read_mode_file(in); })},
        {"yldcurve.dat", strict([](In& in) { (void)read_yield_curve_file(in); })},
        {"frmbsyld.dat", strict([](In& in) { (void)read_frmbs_yield_file(in); })},
        {"certs.dat", strict([](In& in) { (void)read_certs_file(in); })},
        {"armcap.dat", strict([](In& in) { (void)read_armcap_file(in); })},
        {"mbllines.dat", strict([](In& in) { (void)read_mbllines_file(in); })},
        {"offer.dat", strict([](In& in) { (void)read_offer_file(in); })},
        {"index.dat", strict([](In& in) { (void)read_index_file(in); })},
        {"shock.dat", strict([](In& in) { (void)read_shock_file(in); })},
        {"feeexptp.dat", strict([](In& in) { (void)read_fee_layout_file(in); })},
        {"feeexp.dat", strict([](In& in) { (void)read_fee_figures(in, 1); })},
        {"feeexp2.dat", strict([](In& in) { (void)read_fee_figures(in, 6); })},
        {"almdates.dat", strict([](In& in) { (void)read_almdates_file(in); })},
        {"financex.ttl", strict([](In& in) { (void)read_finance_titles_file(in); })},
        {"version.dat", strict([](In& in) { (void)in.integer_strict(); })},
    };
    for (const auto& [name, read] : strict_readers) register_file_reader(name, read);
    // The identification has the reader Ostrina shares: its layout is binding
    // for both programs and both engines.
    register_file_reader(common::identification_file_name, [](const std::string& path) -> std::string {
        try {
            common::read_identification_file(rt::read_whole_file(path), name_of(path));
        } catch (const rt::RuntimeError& e) {
            const std::string place = place_in_file(e);
            return e.description() + (place.empty() ? "" : ", " + place);
        }
        return {};
    });

    // The other parameters' files, with their screens' counts: 14 withdrawal
    // fields, two tax rates, nine risk weights, Part 14B's switch and three
    // rows, Part 14C's eight amounts, the one percentage of Monthly NII.
    register_file_reader("certwith.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_number_lines(n, 14, p); }));
    register_file_reader("taxrates.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_number_lines(n, 2, p); }));
    register_file_reader("riskwgt.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_number_lines(n, 9, p); }));
    register_file_reader("pct30day.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_number_lines(n, 1, p); }));
    register_file_reader("valuaton.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_exact_number_lines(n, 4, p); }));
    register_file_reader("adjust.dat", by_name([](const common::DataFileIn& n, std::string& p) { (void)read_exact_number_lines(n, 8, p); }));
    // The switch files, as many values as their screens show boxes.
    for (const SwitchGridSpec* spec : {&allocation_spec(), &convexity_spec(), &distressed_spec()}) {
        const int count = switch_file_count(*spec);
        register_file_reader(spec->screen.data_file, by_name([count](const common::DataFileIn& n, std::string& p) {
                                 (void)read_whole_numbers(n, count, p);
                             }));
    }
    for (const NevSwitchSpec* spec : {&rsf_override_spec(), &market_risk_spec()})
        register_file_reader(spec->screen.data_file,
                             by_name([](const common::DataFileIn& n, std::string& p) { (void)read_nev_switch_file(n, p); }));
    // The files the run's check reads too, with the same readers.
    for (const EngineParamFile& f : engine_param_files()) register_file_reader(f.file, by_name(f.read));

    // Every other file is read as the text it is, line by line: titles and
    // notes, the draft sheets (whose grid reads them when it opens), the
    // import's staging files and status marks (which the import's update
    // reads and judges record by record) and the engine's outputs.
    for (const KeptFile& f : kept_files())
        if (!file_reader(f.name)) register_file_reader(f.name, text, ReaderKind::Text);
}

namespace {

void ensure_file_readers() {
    if (!file_reader("frbonds.dat")) install_file_readers();
}

}  // namespace

std::string backup_file_refusal(const std::string& path) {
    if (rt::is_symbolic_link(path))
        return "The backup's file " + name_of(path) +
               " is a symbolic link; a restore takes only the files the backup holds itself.";
    return kept_file_refusal(path, "The backup's file");
}

std::string backup_file_read_problem(const std::string& path) {
    ensure_file_readers();
    // A restore never takes the backup's chart of accounts as it stands: it
    // writes it anew, line by line, with the fixed first line, and older
    // backups hold other record widths that this writes over.
    if (rt::same_name(name_of(path), "financex.ttl")) return {};
    return kept_file_read_problem(path, "The backup's file");
}

}  // namespace tessaly::alm
