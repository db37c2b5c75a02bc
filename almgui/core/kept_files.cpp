#include "almgui/core/kept_files.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
// A holdings file of a thousand rows, each with a schedule, stays far below.
constexpr std::int64_t holdings_bound = 32 * MiB;
// Parameter and switch files: a few hundred lines.
constexpr std::int64_t parameter_bound = 4 * MiB;
// Reports, sheets and chart data grow with the holdings.
constexpr std::int64_t output_bound = 64 * MiB;

using W = FileWriter;

// clang-format off
const std::vector<KeptFile> rows = {
    {"ALLOC.DAT", W::Screen, parameter_bound, true, false},
    {"ALMDATES.DAT", W::Screen, parameter_bound, true, false},
    {"ALMPOLCY.DAT", W::Screen, parameter_bound, true, false},
    {"ARMCAP.DAT", W::Screen, parameter_bound, true, false},
    {"BORROW.DAT", W::Screen, holdings_bound, true, false},
    {"CERTS.DAT", W::Screen, holdings_bound, true, false},
    {"CERTWITH.DAT", W::Screen, parameter_bound, true, false},
    {"FEEEXP.DAT", W::Screen, parameter_bound, true, false},
    {"FINANCE.DAT", W::Screen, parameter_bound, true, false},
    {"FMVINC.DAT", W::Screen, parameter_bound, true, false},
    {"FRATE.DAT", W::Screen, parameter_bound, true, false},
    {"FRBONDS.DAT", W::Screen, holdings_bound, true, false},
    {"FRMBS.DAT", W::Screen, holdings_bound, true, false},
    {"PREPAY.DAT", W::Screen, parameter_bound, true, false},
    {"RATESHOK.DAT", W::Screen, parameter_bound, true, false},
    {"RISK.DAT", W::Screen, parameter_bound, true, false},
    {"SEASON.DAT", W::Screen, parameter_bound, true, false},
    {"SHOCK.DAT", W::Screen, parameter_bound, true, false},
    {"VRATE.DAT", W::Screen, parameter_bound, true, false},
    {"VRBONDS.DAT", W::Screen, holdings_bound, true, false},
    {"VRMBS.DAT", W::Screen, holdings_bound, true, false},
    {"BORRTIT.DAT", W::Screen, parameter_bound, false, false},
    {"VALUE.DAT", W::Screen, parameter_bound, true, false},
    {"DECAY.DAT", W::Screen, parameter_bound, true, false},
    {"FINANCEX.TTL", W::Screen, parameter_bound, true, false},
    {"ALMASSUM.RPT", W::Engine, output_bound, false, false},
    {"ALMAVGMR.RPT", W::Engine, output_bound, false, false},
    {"ALMCASH.RPT", W::Engine, output_bound, false, false},
    {"ALMCASHS.RPT", W::Engine, output_bound, false, false},
    {"ALMEXEC.RPT", W::Engine, output_bound, false, false},
    {"ALMFMV.RPT", W::Engine, output_bound, false, false},
    {"ALMGAP.RPT", W::Engine, output_bound, false, false},
    {"ALMGAPS.RPT", W::Engine, output_bound, false, false},
    {"ALMINKR.RPT", W::Engine, output_bound, false, false},
    {"ALMINMO.RPT", W::Engine, output_bound, false, false},
    {"ALMINSCA.RPT", W::Engine, output_bound, false, false},
    {"ALMMULTI.RPT", W::Engine, output_bound, false, false},
    {"ALMPT10.RPT", W::Engine, output_bound, false, false},
    {"ALMPT11.RPT", W::Engine, output_bound, false, false},
    {"ALMPT12B.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1A.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1B.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1C.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1D.RPT", W::Engine, output_bound, false, false},
    {"ALMPT2.RPT", W::Engine, output_bound, false, false},
    {"ALMPT3.RPT", W::Engine, output_bound, false, false},
    {"ALMPT4.RPT", W::Engine, output_bound, false, false},
    {"ALMPT5.RPT", W::Engine, output_bound, false, false},
    {"ALMPT6.RPT", W::Engine, output_bound, false, false},
    {"ALMPT7.RPT", W::Engine, output_bound, false, false},
    {"ALMPT8.RPT", W::Engine, output_bound, false, false},
    {"ALMPT9.RPT", W::Engine, output_bound, false, false},
    {"ALMSHOCK.RPT", W::Engine, output_bound, false, false},
    {"BORRCASH.RPT", W::Engine, output_bound, false, false},
    {"BORRCSHS.RPT", W::Engine, output_bound, false, false},
    {"BORRM.RPT", W::Engine, output_bound, false, false},
    {"BORRMS.RPT", W::Engine, output_bound, false, false},
    {"CERTM.RPT", W::Engine, output_bound, false, false},
    {"CERTMS.RPT", W::Engine, output_bound, false, false},
    {"CONVEX.RPT", W::Engine, output_bound, false, false},
    {"FINNOPCT.RPT", W::Engine, output_bound, false, false},
    {"FINPCT.RPT", W::Engine, output_bound, false, false},
    {"FINSHORT.RPT", W::Engine, output_bound, false, false},
    {"FRINVM.RPT", W::Engine, output_bound, false, false},
    {"FRINVMS.RPT", W::Engine, output_bound, false, false},
    {"HEADER.RPT", W::Engine, output_bound, false, false},
    {"INVCASH.RPT", W::Engine, output_bound, false, false},
    {"INVCASHS.RPT", W::Engine, output_bound, false, false},
    {"MULTI3.RPT", W::Engine, output_bound, false, false},
    {"MULTIP.RPT", W::Engine, output_bound, false, false},
    {"NMDVALUE.RPT", W::Engine, output_bound, false, false},
    {"VRINVM.RPT", W::Engine, output_bound, false, false},
    {"VRINVMS.RPT", W::Engine, output_bound, false, false},
    {"INCOME.GRF", W::Engine, output_bound, false, false},
    {"NICHG.GRF", W::Engine, output_bound, false, false},
    {"NIICHG.GRF", W::Engine, output_bound, false, false},
    {"BORROW.SS2", W::Screen, output_bound, false, false},
    {"FRBONDS.SS2", W::Screen, output_bound, false, false},
    {"FRMBS.SS2", W::Screen, output_bound, false, false},
    {"VRBONDS.SS2", W::Screen, output_bound, false, false},
    {"VRMBS.SS2", W::Screen, output_bound, false, false},
    {"STEPUP.SS2", W::Screen, output_bound, false, false},
    {"NMDDATE.DAT", W::Screen, parameter_bound, true, false},
    {"TAXRATES.DAT", W::Screen, parameter_bound, true, false},
    {"VALUATON.DAT", W::Screen, parameter_bound, true, false},
    {"ADJUST.DAT", W::Screen, parameter_bound, true, false},
    {"RISKWGT.DAT", W::Screen, parameter_bound, true, false},
    {"FRMBLS.DAT", W::Screen, holdings_bound, true, false},
    {"FRMBLS.SS2", W::Screen, output_bound, false, false},
    {"VRMBLS.DAT", W::Screen, holdings_bound, true, false},
    {"VRMBLS.SS2", W::Screen, output_bound, false, false},
    {"MBLLINES.DAT", W::Screen, parameter_bound, true, false},
    {"YLDCURVE.DAT", W::Screen, parameter_bound, true, false},
    {"YLDCURVE.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1E.RPT", W::Engine, output_bound, false, false},
    {"ALMPT1F.RPT", W::Engine, output_bound, false, false},
    {"FEEEXPTP.DAT", W::Screen, parameter_bound, true, false},
    {"FEEEXP2.DAT", W::Screen, parameter_bound, true, false},
    {"VERSION.DAT", W::Program, parameter_bound, false, true},
    {"ALMEXECA.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECB.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECC.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECD.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECE.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECF.XGRF", W::Engine, output_bound, false, false},
    {"ALMEXECG.XGRF", W::Engine, output_bound, false, false},
    {"ALMASSUM.XGRF", W::Engine, output_bound, false, false},
    {"NMDVALUE.XGRF", W::Engine, output_bound, false, false},
    {"FINPCT.XGRF", W::Engine, output_bound, false, false},
    {"FRINVM.XGRF", W::Engine, output_bound, false, false},
    {"FRINVMS.XGRF", W::Engine, output_bound, false, false},
    {"VRINVM.XGRF", W::Engine, output_bound, false, false},
    {"VRINVMS.XGRF", W::Engine, output_bound, false, false},
    {"CERTM.XGRF", W::Engine, output_bound, false, false},
    {"CERTMS.XGRF", W::Engine, output_bound, false, false},
    {"BORRM.XGRF", W::Engine, output_bound, false, false},
    {"BORRMS.XGRF", W::Engine, output_bound, false, false},
    {"MULTI.XGRF", W::Engine, output_bound, false, false},
    {"MULTIR.XGRF", W::Engine, output_bound, false, false},
    {"ALMINKRX.XGRF", W::Engine, output_bound, false, false},
    {"ALMAVGMR.XGRF", W::Engine, output_bound, false, false},
    {"ALMINSCA.XGRF", W::Engine, output_bound, false, false},
    {"ALMFMV.XGRF", W::Engine, output_bound, false, false},
    {"ALMSHOCK.XGRF", W::Engine, output_bound, false, false},
    {"ALMINMO.XGRF", W::Engine, output_bound, false, false},
    {"ALMCASH.XGRF", W::Engine, output_bound, false, false},
    {"ALMCASHS.XGRF", W::Engine, output_bound, false, false},
    {"ALMGAP.XGRF", W::Engine, output_bound, false, false},
    {"ALMGAPS.XGRF", W::Engine, output_bound, false, false},
    {"INC.BUD", W::Engine, output_bound, false, false},
    {"INCS.BUD", W::Engine, output_bound, false, false},
    {"MBLSFLG.BUD", W::Engine, output_bound, false, false},
    {"MBLSRNF.BUD", W::Engine, output_bound, false, false},
    {"MBLSRNFS.BUD", W::Engine, output_bound, false, false},
    {"MBSRNF.BUD", W::Engine, output_bound, false, false},
    {"MBSRNFS.BUD", W::Engine, output_bound, false, false},
    {"MKT.BUD", W::Engine, output_bound, false, false},
    {"MKTS.BUD", W::Engine, output_bound, false, false},
    {"VRFLOOR.BUD", W::Engine, output_bound, false, false},
    {"INVINT.RPT", W::Engine, output_bound, false, false},
    {"INVINTS.RPT", W::Engine, output_bound, false, false},
    {"HISTKEY.RPT", W::Engine, output_bound, false, false},
    {"IFRMBLS.DAT", W::Screen, holdings_bound, true, false},
    {"IFRMBLS.SS2", W::Screen, output_bound, false, false},
    {"IVRMBLS.DAT", W::Screen, holdings_bound, true, false},
    {"IVRMBLS.SS2", W::Screen, output_bound, false, false},
    {"FINNOTES.DAT", W::Screen, parameter_bound, false, false},
    {"FMVINVLN.DAT", W::Screen, parameter_bound, false, false},
    {"STRESS.DAT", W::Screen, parameter_bound, true, false},
    {"almpt13c.rpt", W::Engine, output_bound, false, false},
    {"stress.rpt", W::Engine, output_bound, false, false},
    {"strnotes.dat", W::Screen, parameter_bound, true, false},
    {"MULTI3Z.RPT", W::Engine, output_bound, false, false},
    {"MULTIPZ.RPT", W::Engine, output_bound, false, false},
    {"ALMMULTZ.RPT", W::Engine, output_bound, false, false},
    {"vrlifecap.ss2", W::Screen, output_bound, false, false},
    {"almpt1g.RPT", W::Engine, output_bound, false, false},
    {"almpt1h.RPT", W::Engine, output_bound, false, false},
    {"finnw.RPT", W::Engine, output_bound, false, false},
    {"ALMINMOZ.RPT", W::Engine, output_bound, false, false},
    {"ALMTERMS.RPT", W::Engine, output_bound, false, false},
    {"convswch.dat", W::Screen, parameter_bound, true, false},
    {"ALMP12A1.RPT", W::Engine, output_bound, false, false},
    {"ALMP12A2.RPT", W::Engine, output_bound, false, false},
    {"offer.dat", W::Screen, parameter_bound, true, false},
    {"frmbsyld.dat", W::Screen, parameter_bound, true, false},
    {"index.dat", W::Screen, parameter_bound, true, false},
    {"contents.rpt", W::Engine, output_bound, false, false},
    {"InvestFile.dat", W::Import, holdings_bound, false, false},
    {"Part1AInvest.dat", W::Import, holdings_bound, false, false},
    {"Part1BInvest.dat", W::Import, holdings_bound, false, false},
    {"Part1CInvest.dat", W::Import, holdings_bound, false, false},
    {"Part1DInvest.dat", W::Import, holdings_bound, false, false},
    {"InvestImportStatus.dat", W::Import, parameter_bound, false, false},
    {"Part1A_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1B_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1C_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1D_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1G_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1H_update_status.dat", W::Import, parameter_bound, false, false},
    {"Part1GMBLs.dat", W::Import, holdings_bound, false, false},
    {"Part1HMBLs.dat", W::Import, holdings_bound, false, false},
    {"pct30day.dat", W::Screen, parameter_bound, true, false},
    {"pt1gttl.dat", W::Screen, parameter_bound, false, false},
    {"pt1httl.dat", W::Screen, parameter_bound, false, false},
    // Reports the View Reports items show that the backup set leaves out:
    // the bank edition's risk weights, tax and valuation inputs, and the
    // business-loan switches.
    {"almrisk.rpt", W::Engine, output_bound, false, false, FileHome::Scenario, false},
    {"almpt13.rpt", W::Engine, output_bound, false, false, FileHome::Scenario, false},
    {"almpt14.rpt", W::Engine, output_bound, false, false, FileHome::Scenario, false},
    {"mblssw.rpt", W::Engine, output_bound, false, false, FileHome::Scenario, false},
    // The program folder's identification, which the engine reads where it
    // runs; the staging never removes it.
    {"ident.dat", W::Screen, parameter_bound, true, false, FileHome::ProgramFolder, false},
    // The program folder's settings, each a line or a few.
    {"scenario.ctl", W::Program, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"bank.ctl", W::Program, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"version.ctl", W::Program, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"reports.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"rptport.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"rptprntr.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"rptwidth.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"pageno.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"shading.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"under.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"fontname.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    {"suptest.ctl", W::Screen, parameter_bound, false, false, FileHome::ProgramFolder, false},
    // An older version's setting, which the upgrade carries into pct30day.dat.
    {"pct30day.ctl", W::Program, parameter_bound, false, false, FileHome::ProgramFolder, false},
};
// clang-format on

std::string lower(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const std::map<std::string, const KeptFile*>& by_name() {
    static const std::map<std::string, const KeptFile*> index = [] {
        std::map<std::string, const KeptFile*> m;
        for (const KeptFile& f : rows) m.emplace(lower(f.name), &f);
        return m;
    }();
    return index;
}

struct Attached {
    FileReadCheck read;
    ReaderKind kind = ReaderKind::Layout;
};

std::map<std::string, Attached>& readers() {
    static std::map<std::string, Attached> attached;
    return attached;
}

std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::vector<KeptFile>& kept_files() { return rows; }

const KeptFile* kept_file(std::string_view name) {
    const auto found = by_name().find(lower(name));
    return found == by_name().end() ? nullptr : found->second;
}

const std::vector<std::string>& backup_set_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const KeptFile& f : rows)
            if (f.backed_up) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

void register_file_reader(std::string_view name, FileReadCheck read, ReaderKind kind) {
    if (!kept_file(name)) throw std::logic_error("a reader for " + std::string(name) + ", a file the table lacks");
    readers()[lower(name)] = Attached{std::move(read), kind};
}

const FileReadCheck* file_reader(std::string_view name) {
    const auto found = readers().find(lower(name));
    return found == readers().end() || !found->second.read ? nullptr : &found->second.read;
}

std::optional<ReaderKind> file_reader_kind(std::string_view name) {
    const auto found = readers().find(lower(name));
    if (found == readers().end() || !found->second.read) return std::nullopt;
    return found->second.kind;
}

void clear_file_readers() { readers().clear(); }

std::string kept_file_refusal(const std::string& path, const std::string& whose) {
    const std::string name = bare_name(path);
    const std::string shown = rt::quote_for_message(name);
    // One lstat: a link is never followed and a FIFO never opened, which
    // would wait for a writer for ever.
    const rt::EntryLook look = rt::look_at(path);
    if (look.type == rt::EntryType::Link)
        return whose + " " + shown + " is a symbolic link; only a file held in the folder itself is read.";
    if (look.special)
        return whose + " " + shown + " is not a plain file (a pipe, device or socket); it is never read.";
    if (look.type != rt::EntryType::File)
        return whose + " " + shown + " cannot be read: " + rt::RuntimeError(rt::err::file_not_found).description() +
               ".";
    const KeptFile* row = kept_file(name);
    const std::int64_t bound = row ? row->bound : output_bound;
    if (look.size > bound)
        return whose + " " + shown + " holds " + std::to_string(look.size) + " bytes, more than a file " + shown +
               " can ever hold (" + std::to_string(bound) + ").";
    return {};
}

std::string kept_file_read_problem(const std::string& path, const std::string& whose) {
    const std::string name = bare_name(path);
    const FileReadCheck* read = file_reader(name);
    if (!read) return {};
    std::string problem;
    try {
        problem = (*read)(path);
    } catch (const rt::RuntimeError& e) {
        problem = e.description();
    }
    if (problem.empty()) return {};
    return whose + " " + rt::quote_for_message(name) + " does not read as its layout says (" + problem + ").";
}

std::string kept_file_problem(const std::string& path, const std::string& whose) {
    std::string problem = kept_file_refusal(path, whose);
    if (problem.empty()) problem = kept_file_read_problem(path, whose);
    return problem;
}

bool holds_scenario(const std::string& folder) {
    bool marked = false;
    for (const KeptFile& f : rows) {
        if (!f.marks_scenario) continue;
        rt::EntryType type = rt::EntryType::Missing;
        (void)rt::resolve(folder, f.name, type);
        if (type != rt::EntryType::File) return false;
        marked = true;
    }
    return marked;
}

}  // namespace tessaly::alm
