#include "almgui/backup/backup_readers.h"

#include <functional>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/business_loans/business_loan_files.h"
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
#include "common/data_files.h"
#include "common/finance_amounts.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
// A holdings file of a thousand rows, each with a schedule, stays far below.
constexpr std::int64_t holdings_bound = 32 * MiB;
// Parameter and switch files: a few hundred lines.
constexpr std::int64_t parameter_bound = 4 * MiB;
// Reports, sheets and chart data grow with the holdings.
constexpr std::int64_t output_bound = 64 * MiB;

constexpr int holdings_rows = 1000;

struct Reader {
    const char* name;
    std::function<void(rt::TextReader&)> read;
};

// The file readers of the screens and the statement, by the file they read.
const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"frbonds.dat", [](rt::TextReader& in) { (void)read_frbonds(in); }},
        {"vrbonds.dat", [](rt::TextReader& in) { (void)read_vrbonds(in); }},
        {"frmbs.dat", [](rt::TextReader& in) { (void)read_holdings_file(in, frmbs_layout(), holdings_rows); }},
        {"vrmbs.dat", [](rt::TextReader& in) { (void)read_holdings_file(in, vrmbs_layout(), holdings_rows); }},
        {"borrow.dat", [](rt::TextReader& in) { (void)read_holdings_file(in, borrow_layout(), holdings_rows); }},
        {"frmbls.dat", [](rt::TextReader& in) { (void)read_frmbls(in); }},
        {"vrmbls.dat", [](rt::TextReader& in) { (void)read_vrmbls(in); }},
        {"ifrmbls.dat", [](rt::TextReader& in) { (void)read_ifrmbls(in); }},
        {"ivrmbls.dat", [](rt::TextReader& in) { (void)read_ivrmbls(in); }},
        {"frate.dat", [](rt::TextReader& in) { (void)read_frate(in); }},
        {"vrate.dat", [](rt::TextReader& in) { (void)read_vrate(in); }},
        {"fmvinc.dat", [](rt::TextReader& in) { read_fmvinc_records(in); }},
        {"finance.dat", [](rt::TextReader& in) { (void)common::read_finance_amounts(in); }},
        {"prepay.dat", [](rt::TextReader& in) { (void)read_mode_file(in); }},
        {"season.dat", [](rt::TextReader& in) { (void)read_mode_file(in); }},
        {"yldcurve.dat", [](rt::TextReader& in) { (void)read_yield_curve_file(in); }},
        {"certs.dat", [](rt::TextReader& in) { (void)read_certs_file(in); }},
        {"armcap.dat", [](rt::TextReader& in) { (void)read_armcap_file(in); }},
        {"mbllines.dat", [](rt::TextReader& in) { (void)read_mbllines_file(in); }},
        {"offer.dat", [](rt::TextReader& in) { (void)read_offer_file(in); }},
        {"index.dat", [](rt::TextReader& in) { (void)read_index_file(in); }},
        {"shock.dat", [](rt::TextReader& in) { (void)read_shock_file(in); }},
        {"feeexptp.dat", [](rt::TextReader& in) { (void)read_fee_layout_file(in); }},
        {"feeexp.dat", [](rt::TextReader& in) { (void)read_fee_figures(in, 1); }},
        {"feeexp2.dat", [](rt::TextReader& in) { (void)read_fee_figures(in, 6); }},
        {"almdates.dat", [](rt::TextReader& in) { (void)read_almdates_file(in); }},
    };
    return table;
}

// The other parameters' files, read by their screens' readers from the
// backup's folder, which say what did not read instead of throwing.
struct ParameterReader {
    const char* name;
    std::function<void(const std::string& name, std::string& problem)> read;
};

const std::vector<ParameterReader>& parameter_readers() {
    // The counts are those of the screens: 14 withdrawal fields, two tax
    // rates, nine risk weights, Part 14B's switch and three rows, Part 14C's
    // eight amounts.
    static const std::vector<ParameterReader> table = [] {
        std::vector<ParameterReader> t = {
            {"certwith.dat", [](const std::string& n, std::string& p) { (void)read_number_lines(n, 14, p); }},
            {"taxrates.dat", [](const std::string& n, std::string& p) { (void)read_number_lines(n, 2, p); }},
            {"riskwgt.dat", [](const std::string& n, std::string& p) { (void)read_number_lines(n, 9, p); }},
            {"valuaton.dat", [](const std::string& n, std::string& p) { (void)read_exact_number_lines(n, 4, p); }},
            {"adjust.dat", [](const std::string& n, std::string& p) { (void)read_exact_number_lines(n, 8, p); }},
        };
        // The switch files, as many values as their screens show boxes.
        for (const SwitchGridSpec* spec : {&allocation_spec(), &convexity_spec(), &distressed_spec()}) {
            const int count = switch_file_count(*spec);
            t.push_back({spec->screen.data_file.c_str(), [count](const std::string& n, std::string& p) {
                             (void)read_whole_numbers(n, count, p);
                         }});
        }
        for (const NevSwitchSpec* spec : {&rsf_override_spec(), &market_risk_spec()})
            t.push_back({spec->screen.data_file.c_str(),
                         [](const std::string& n, std::string& p) { (void)read_nev_switch_file(n, p); }});
        // The files the run's check reads too, with the same readers.
        for (const EngineParamFile& f : engine_param_files()) t.push_back({f.file, f.read});
        return t;
    }();
    return table;
}

// Points the data files' bare names at a folder for a scope: the screens'
// readers take a bare name where the data location says.
class ReadingFrom {
public:
    explicit ReadingFrom(const std::string& folder)
        : program_folder_(common::program_folder), location_(common::data_location) {
        common::program_folder = folder;
        common::data_location = "temp";
    }
    ~ReadingFrom() {
        common::program_folder = program_folder_;
        common::data_location = location_;
    }
    ReadingFrom(const ReadingFrom&) = delete;
    ReadingFrom& operator=(const ReadingFrom&) = delete;

private:
    std::string program_folder_, location_;
};

// Where in the file a strict reader stopped ("line 3: ..."), without the
// backup's path; empty when the error says none.
std::string place_in_file(const rt::RuntimeError& e) {
    const std::string& detail = e.detail();
    const size_t at = detail.find(", line ");
    return at == std::string::npos ? std::string() : detail.substr(at + 2);
}

bool ends_with_nocase(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() && rt::same_name(std::string_view(name).substr(name.size() - ending.size()), ending);
}

std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::int64_t backup_file_bound(const std::string& name) {
    for (const char* holdings : {"frbonds.dat", "vrbonds.dat", "frmbs.dat", "vrmbs.dat", "borrow.dat", "frmbls.dat",
                                 "vrmbls.dat", "ifrmbls.dat", "ivrmbls.dat", "certs.dat", "Part1AInvest.dat",
                                 "Part1BInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat", "Part1GMBLs.dat",
                                 "Part1HMBLs.dat", "InvestFile.dat"})
        if (rt::same_name(name, holdings)) return holdings_bound;
    if (ends_with_nocase(name, ".dat") || ends_with_nocase(name, ".ttl")) return parameter_bound;
    return output_bound;
}

std::string backup_file_refusal(const std::string& path) {
    const std::string name = bare_name(path);
    if (rt::is_symbolic_link(path))
        return "The backup's file " + name + " is a symbolic link; a restore takes only the files the backup holds itself.";
    std::int64_t size = 0;
    try {
        size = rt::file_length(path);
    } catch (const rt::RuntimeError& e) {
        return "The backup's file " + name + " cannot be read: " + e.description() + ".";
    }
    const std::int64_t bound = backup_file_bound(name);
    if (size > bound)
        return "The backup's file " + name + " holds " + std::to_string(size) + " bytes, more than a file " + name +
               " can ever hold (" + std::to_string(bound) + ").";
    return {};
}

std::string backup_file_read_problem(const std::string& path) {
    const std::string name = bare_name(path);
    for (const Reader& r : readers()) {
        if (!rt::same_name(name, r.name)) continue;
        try {
            rt::TextReader in(path);
            r.read(in);
        } catch (const rt::RuntimeError& e) {
            const std::string place = place_in_file(e);
            return "The backup's file " + name + " does not read as its layout says (" + e.description() +
                   (place.empty() ? "" : ", " + place) + ").";
        }
        return {};
    }
    for (const ParameterReader& r : parameter_readers()) {
        if (!rt::same_name(name, r.name)) continue;
        std::string problem;
        {
            const auto slash = path.find_last_of('/');
            ReadingFrom backup(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
            r.read(name, problem);
        }
        if (!problem.empty()) return "The backup's file " + name + " does not read as its layout says (" + problem + ").";
        return {};
    }
    return {};
}

}  // namespace tessaly::alm
