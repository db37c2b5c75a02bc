/*
 * Holds one table of the file names the program knows, each with its writer, its largest allowed
 * size and its flags, and answers questions about a name or a path from it. Lookups go through an
 * index of lower-cased names built from the table at first use, so case does not matter. Beside
 * the constant table stands a changeable map of read checks, which other code fills at run time
 * and which accepts only names the table has. Judging a path runs in two steps: first the entry's
 * type and size, without opening it, then the registered read check. In both steps an empty string
 * means no objection.
 */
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

// Being 64-bit, this makes the bounds below 64-bit products too. They come to 4,194,304 bytes for
// parameter files, 33,554,432 for holdings files and 67,108,864 for output files.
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
    {.name = "ALLOC.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ALMDATES.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ALMPOLCY.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ARMCAP.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "BORROW.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "CERTS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "CERTWITH.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FEEEXP.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FINANCE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FMVINC.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FRATE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FRBONDS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "FRMBS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "PREPAY.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "RATESHOK.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "RISK.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "SEASON.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "SHOCK.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "VRATE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "VRBONDS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "VRMBS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "BORRTIT.DAT", .writer = W::Screen, .bound = parameter_bound},
    {.name = "VALUE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "DECAY.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FINANCEX.TTL", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ALMASSUM.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMAVGMR.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMCASH.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMCASHS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXEC.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMFMV.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMGAP.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMGAPS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINKR.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINMO.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINSCA.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMMULTI.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT10.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT11.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT12B.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1A.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1B.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1C.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1D.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT2.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT3.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT4.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT5.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT6.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT7.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT8.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT9.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMSHOCK.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRCASH.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRCSHS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRM.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRMS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "CERTM.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "CERTMS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "CONVEX.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FINNOPCT.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FINPCT.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FINSHORT.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FRINVM.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FRINVMS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "HEADER.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "INVCASH.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "INVCASHS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "MULTI3.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "MULTIP.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "NMDVALUE.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "VRINVM.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "VRINVMS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "INCOME.GRF", .writer = W::Engine, .bound = output_bound},
    {.name = "NICHG.GRF", .writer = W::Engine, .bound = output_bound},
    {.name = "NIICHG.GRF", .writer = W::Engine, .bound = output_bound},
    {.name = "BORROW.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "FRBONDS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "FRMBS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "VRBONDS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "VRMBS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "STEPUP.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "NMDDATE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "TAXRATES.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "VALUATON.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ADJUST.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "RISKWGT.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FRMBLS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "FRMBLS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "VRMBLS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "VRMBLS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "MBLLINES.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "YLDCURVE.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "YLDCURVE.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1E.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMPT1F.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "FEEEXPTP.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "FEEEXP2.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "VERSION.DAT", .writer = W::Program, .bound = parameter_bound, .marks_scenario = true},
    {.name = "ALMEXECA.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECB.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECC.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECD.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECE.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECF.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMEXECG.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMASSUM.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "NMDVALUE.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "FINPCT.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "FRINVM.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "FRINVMS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "VRINVM.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "VRINVMS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "CERTM.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "CERTMS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRM.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "BORRMS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "MULTI.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "MULTIR.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINKRX.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMAVGMR.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINSCA.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMFMV.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMSHOCK.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINMO.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMCASH.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMCASHS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMGAP.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMGAPS.XGRF", .writer = W::Engine, .bound = output_bound},
    {.name = "INC.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "INCS.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MBLSFLG.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MBLSRNF.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MBLSRNFS.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MBSRNF.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MBSRNFS.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MKT.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "MKTS.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "VRFLOOR.BUD", .writer = W::Engine, .bound = output_bound},
    {.name = "INVINT.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "INVINTS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "HISTKEY.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "IFRMBLS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "IFRMBLS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "IVRMBLS.DAT", .writer = W::Screen, .bound = holdings_bound, .engine_reads = true},
    {.name = "IVRMBLS.SS2", .writer = W::Screen, .bound = output_bound},
    {.name = "FINNOTES.DAT", .writer = W::Screen, .bound = parameter_bound},
    {.name = "FMVINVLN.DAT", .writer = W::Screen, .bound = parameter_bound},
    {.name = "STRESS.DAT", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "almpt13c.rpt", .writer = W::Engine, .bound = output_bound},
    {.name = "stress.rpt", .writer = W::Engine, .bound = output_bound},
    {.name = "strnotes.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "MULTI3Z.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "MULTIPZ.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMMULTZ.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "vrlifecap.ss2", .writer = W::Screen, .bound = output_bound},
    {.name = "almpt1g.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "almpt1h.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "finnw.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMINMOZ.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMTERMS.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "convswch.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "ALMP12A1.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "ALMP12A2.RPT", .writer = W::Engine, .bound = output_bound},
    {.name = "offer.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "frmbsyld.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "index.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "contents.rpt", .writer = W::Engine, .bound = output_bound},
    {.name = "InvestFile.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "Part1AInvest.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "Part1BInvest.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "Part1CInvest.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "Part1DInvest.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "InvestImportStatus.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1A_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1B_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1C_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1D_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1G_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1H_update_status.dat", .writer = W::Import, .bound = parameter_bound},
    {.name = "Part1GMBLs.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "Part1HMBLs.dat", .writer = W::Import, .bound = holdings_bound},
    {.name = "pct30day.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true},
    {.name = "pt1gttl.dat", .writer = W::Screen, .bound = parameter_bound},
    {.name = "pt1httl.dat", .writer = W::Screen, .bound = parameter_bound},
    // Reports the View Reports items show that the backup set leaves out:
    // the bank edition's risk weights, tax and valuation inputs, and the
    // business-loan switches.
    {.name = "almrisk.rpt", .writer = W::Engine, .bound = output_bound, .backed_up = false},
    {.name = "almpt13.rpt", .writer = W::Engine, .bound = output_bound, .backed_up = false},
    {.name = "almpt14.rpt", .writer = W::Engine, .bound = output_bound, .backed_up = false},
    {.name = "mblssw.rpt", .writer = W::Engine, .bound = output_bound, .backed_up = false},
    // The program folder's identification, which the engine reads where it
    // runs; the staging never removes it.
    {.name = "ident.dat", .writer = W::Screen, .bound = parameter_bound, .engine_reads = true, .home = FileHome::ProgramFolder, .backed_up = false},
    // The program folder's settings, each a line or a few.
    {.name = "scenario.ctl", .writer = W::Program, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "bank.ctl", .writer = W::Program, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "version.ctl", .writer = W::Program, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "reports.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "rptport.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "rptprntr.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "rptwidth.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "pageno.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "shading.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "under.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "fontname.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    {.name = "suptest.ctl", .writer = W::Screen, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
    // An older version's setting, which the upgrade carries into pct30day.dat.
    {.name = "pct30day.ctl", .writer = W::Program, .bound = parameter_bound, .home = FileHome::ProgramFolder, .backed_up = false},
};
// clang-format on

std::string lower(std::string_view name) {
    // The key form of a name, used for both the table index and the reader map; the two must fold
    // alike, or a registered reader would not be found again. Only the letters A to Z change,
    // whatever the locale, so digits, dots and bytes outside ASCII stay as they are: "almpt1g.RPT"
    // becomes "almpt1g.rpt".
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The index from lower-cased name to table row. It points into the table instead of copying it,
// which holds because the table is const and its rows never move. It is built once, at the first
// call, and never refreshed, so that call must come after this file's own statics are initialised;
// an initialiser elsewhere that ran earlier would fix the index without the rows.
const std::map<std::string, const KeptFile*>& by_name() {
    static const std::map<std::string, const KeptFile*> index = [] {
        std::map<std::string, const KeptFile*> m;
        // emplace keeps the first row when two names differ only in case, so a later duplicate
        // would still be listed by kept_files() but never found by name.
        for (const KeptFile& f : rows) m.emplace(lower(f.name), &f);
        return m;
    }();
    return index;
}

// What is registered for one file name: the check that reads the file and the kind the caller gave
// for it. The two are stored together so that registering again replaces both at once.
struct Attached {
    // May be empty, as a std::function can be; both lookups below then treat the name as having no
    // reader.
    FileReadCheck read;
    ReaderKind kind = ReaderKind::Layout;
};

// The registered readers, keyed by lower(name). As a static inside a function the map exists from
// the first call on, whichever source file's initialisers run first.
std::map<std::string, Attached>& readers() {
    static std::map<std::string, Attached> attached;
    return attached;
}

// The part of a path after its last '/', which is what the table is keyed by: "data/BORROW.DAT"
// gives "BORROW.DAT". A path without a slash comes back whole, and one that ends in a slash gives
// an empty name, which no row has.
std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The rows in table order, valid for the program's life. This file itself uses only name, bound,
// backed_up and marks_scenario; the writer, engine_reads and home of a row are there for callers,
// so changing one has no effect on the functions below.
const std::vector<KeptFile>& kept_files() { return rows; }

// The row of a bare file name in any case, or nullptr when the table lacks it. The name must come
// without its folder, since nothing here strips a path. The pointer stays valid for the program's
// life.
const KeptFile* kept_file(std::string_view name) {
    const auto found = by_name().find(lower(name));
    return found == by_name().end() ? nullptr : found->second;
}

// The names of the rows not marked backed_up = false, in table order and in the table's own
// spelling, not lower-cased. STRESS.DAT is in the set, for example, while almrisk.rpt and
// scenario.ctl are not. A new row joins the set unless it opts out as those do.
const std::vector<std::string>& backup_set_names() {
    // Filled at the first call and kept, so callers can hold the reference; as with the name
    // index, the table must be initialised by then.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const KeptFile& f : rows)
            if (f.backed_up) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

// The largest size in bytes accepted for a file of this name. It never fails: a name the table
// lacks gets a bound too.
std::int64_t kept_file_bound(std::string_view name) {
    const KeptFile* row = kept_file(name);
    // An unknown name falls back to the largest of the three bounds, 64 MiB, so its size is still
    // limited while its name alone is no ground for refusal.
    return row ? row->bound : output_bound;
}

// Attaches the check that tries to read a file of this name. The check takes the path and returns
// an empty string when the file reads well, or else the problem in words; it may also throw
// rt::RuntimeError, which kept_file_read_problem turns into words. Registering a name again
// replaces its earlier check and kind.
void register_file_reader(std::string_view name, FileReadCheck read, ReaderKind kind) {
    // Refusing unknown names here makes a misspelt registration fail at once. Accepted, it would
    // sit under a key that the correctly spelt name never looks up, and that file would go
    // unchecked without notice. The throw comes before the map is touched.
    if (!kept_file(name)) throw std::logic_error("a reader for " + std::string(name) + ", a file the table lacks");
    // Keyed in lower case, so a reader registered for "STRNOTES.DAT" serves the row
    // "strnotes.dat".
    readers()[lower(name)] = Attached{std::move(read), kind};
}

// The check registered for a name, or nullptr when there is none or an empty one was registered,
// so a non-null result can be called straight away. The pointer leads into the map: registering
// other names leaves it valid, registering the same name changes the function behind it, and
// clear_file_readers() ends its life.
const FileReadCheck* file_reader(std::string_view name) {
    const auto found = readers().find(lower(name));
    return found == readers().end() || !found->second.read ? nullptr : &found->second.read;
}

// The kind given at registration, or nothing when the name has no usable reader.
std::optional<ReaderKind> file_reader_kind(std::string_view name) {
    const auto found = readers().find(lower(name));
    // The same test as in file_reader, so that a kind is reported exactly when that function
    // returns a check. If one of them changes, the other must follow.
    if (found == readers().end() || !found->second.read) return std::nullopt;
    return found->second.kind;
}

// Forgets every registration; the table itself is untouched. Pointers that file_reader gave out
// must not be used afterwards, and until readers are registered again kept_file_read_problem
// objects to nothing.
void clear_file_readers() { readers().clear(); }

// Judges the entry at a path by its type and size alone, without reading its content, and returns
// a full sentence for the user, or an empty string when nothing speaks against reading it. `whose`
// opens the sentence, ahead of the file's name. The order of the tests decides which message an
// entry gets.
std::string kept_file_refusal(const std::string& path, const std::string& whose) {
    const std::string name = bare_name(path);
    const std::string shown = rt::quote_for_message(name);
    // One lstat: a link is never followed and a FIFO never opened, which
    // would wait for a writer for ever.
    const rt::EntryLook look = rt::look_at(path);
    // Asked first, so a link is refused as a link whatever it points to, even a plain file of an
    // allowed size.
    if (look.type == rt::EntryType::Link)
        return whose + " " + shown + " is a symbolic link; only a file held in the folder itself is read.";
    // Asked before the general type test below, so that a pipe, device or socket is named for what
    // it is and not reported with the file-not-found text.
    if (look.special)
        return whose + " " + shown + " is not a plain file (a pipe, device or socket); it is never read.";
    // Whatever else is not a plain file ends here and gets the runtime's own wording for a file
    // not found. Past this point the size belongs to a plain file and can be compared.
    if (look.type != rt::EntryType::File)
        return whose + " " + shown + " cannot be read: " + rt::RuntimeError(rt::err::file_not_found).description() +
               ".";
    // The bound follows from the bare name, so the same content may pass under one name and fail
    // under another: 5,000,000 bytes are too many for SHOCK.DAT (4,194,304) but fine for
    // BORROW.DAT (33,554,432).
    const std::int64_t bound = kept_file_bound(name);
    // A file of exactly the bound still passes; one byte more is refused.
    if (look.size > bound)
        return whose + " " + shown + " holds " + std::to_string(look.size) + " bytes, more than a file " + shown +
               " can ever hold (" + std::to_string(bound) + ").";
    return {};
}

// Tries the registered check on the file and puts its complaint into a sentence. It does not look
// at type or size itself, so a caller that has not already ruled out links, pipes and oversized
// files should use kept_file_problem instead.
std::string kept_file_read_problem(const std::string& path, const std::string& whose) {
    const std::string name = bare_name(path);
    const FileReadCheck* read = file_reader(name);
    // No reader means no objection, so an empty result does not prove that the file was read;
    // file_reader tells the two cases apart.
    if (!read) return {};
    std::string problem;
    // A check may report by returning text or by throwing, and both end up in `problem`. Only
    // rt::RuntimeError is turned into words; an exception of another type passes on to the caller.
    try {
        problem = (*read)(path);
    } catch (const rt::RuntimeError& e) {
        problem = e.description();
    }
    if (problem.empty()) return {};
    return whose + " " + rt::quote_for_message(name) + " does not read as its layout says (" + problem + ").";
}

// Both steps together: the first objection found, or an empty string when neither step has one.
std::string kept_file_problem(const std::string& path, const std::string& whose) {
    std::string problem = kept_file_refusal(path, whose);
    // The reader opens the path, so it runs only after the look at the entry found nothing.
    // Swapping the two steps could leave it waiting on a pipe or reading a file far beyond its
    // bound.
    if (problem.empty()) problem = kept_file_read_problem(path, whose);
    return problem;
}

// Whether a folder holds a scenario: each row with marks_scenario must be there as a file. Only
// VERSION.DAT carries that mark now, so its presence decides; if a second row were marked, both
// files would be needed.
bool holds_scenario(const std::string& folder) {
    // Stays false until a marked file has been found, so a table with no marked row would make no
    // folder count as a scenario, where a bare loop ending in true would accept every folder.
    bool marked = false;
    for (const KeptFile& f : rows) {
        if (!f.marks_scenario) continue;
        // Only the type that resolve reports matters here; the value it returns is dropped on
        // purpose. Starting from Missing means the test below never reads an unset value.
        rt::EntryType type = rt::EntryType::Missing;
        (void)rt::resolve(folder, f.name, type);
        // One marked entry that is missing or is something other than a file settles the answer,
        // so the remaining rows need no look at the disk.
        if (type != rt::EntryType::File) return false;
        marked = true;
    }
    return marked;
}

}  // namespace tessaly::alm
