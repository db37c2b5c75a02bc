#include "almgui/backup/backup_readers.h"

#include <functional>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/loan_params/loan_param_files.h"
#include "almgui/statement/line_data.h"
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
    };
    return table;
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
            return "The backup's file " + name + " does not read as its layout says (" + e.description() + ").";
        }
        return {};
    }
    return {};
}

}  // namespace tessaly::alm
