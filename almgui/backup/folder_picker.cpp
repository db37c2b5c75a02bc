#include "almgui/backup/folder_picker.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "almgui/backup/backup_screens.h"
#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_store.h"
#include "common/data_files.h"
#include "common/graph_backup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

// clang-format off
const std::vector<PickerMember>& picker_members() {
    static const char* const restore_heading = "Scenario to Receive Restored  Data";
    static const char* const restore_folder = "Select Directory to be Restored from";
    static const char* const restore_drive = "Select Drive to Restore from";
    static const std::vector<PickerMember> rows = {
        {"Backup", "Backup Scenario", "&Backup", "&Cancel", true, true, 830, 12500, 5500,
         "Select Scenario to be Backed Up", "Enter Name of Backup Directory", "Select Backup Drive"},
        {"Re_store", "Restore Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVER91T20", "Restore VER9.1T20 Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer8", "Restore Ver 8", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer7x", "Restore Ver 7x  Scenario", "&Restore", "&Cancel", false, true, 1000, 12800, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer62", "Restore Scenario from Ver 6.x", "&Restore", "&Cancel", false, true, 1000, 8500, 5000,
         "Scenario to Recieve Restored  Data", restore_folder, restore_drive},
        common::backup_graphs_member(),
        common::restore_graphs_member(),
    };
    return rows;
}
// clang-format on

const PickerMember* picker_member(std::string_view window) {
    for (const PickerMember& m : picker_members())
        if (window == m.window) return &m;
    return nullptr;
}

namespace {

common::PickerContext palvera_picker_context(const PickerMember& member) {
    const char* key = help_key_of(member.window);
    return common::PickerContext{[] { return app_title; }, key ? key : "", centred_scenario_name};
}

}  // namespace

FolderPicker::FolderPicker(const PickerMember& member, PickerAction action)
    : common::FolderPicker(
          member,
          [action = std::move(action)](common::FolderPicker& screen) {
              // Every screen of the frame in this program is one of ours.
              if (action) action(static_cast<FolderPicker&>(screen));
          },
          palvera_picker_context(member)) {}

namespace {

std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>>& screens() {
    static std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>> held;
    return held;
}

}  // namespace

FolderPicker* picker_screen(std::string_view window) {
    auto it = screens().find(window);
    return it == screens().end() ? nullptr : it->second.get();
}

void destroy_picker_screens() { screens().clear(); }

ScreenModule picker_module(std::string_view window, PickerAction action) {
    const PickerMember* member = picker_member(window);
    if (!member) throw std::logic_error("no folder-picker screen " + std::string(window));
    ScreenModule m;
    m.window = member->window;
    m.open = [member, action = std::move(action)] {
        auto& held = screens()[member->window];
        if (!held) held = std::make_unique<FolderPicker>(*member, action);
        held->show();
    };
    return m;
}

// ---- Folder names ------------------------------------------------------------

std::optional<std::string> checked_scenario_folder(int index) {
    const std::string& name = scenario_folders[static_cast<size_t>(index)];
    const std::string refusal = common::subfolder_refusal(name);
    if (!refusal.empty()) {
        dialogs::msgbox(refusal, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    const std::string folder = common::program_subfolder(name);
    if (!rt::exists_dir(folder)) {
        dialogs::msgbox("The folder " + folder + " of scenario '" + scenario_names[static_cast<size_t>(index)] +
                            "' does not exist. Nothing was copied.",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    return folder;
}

std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts) {
    return common::make_backup_folder(typed, texts, app_title);
}

// ---- The scenario backup set ---------------------------------------------------

namespace {

// clang-format off
constexpr std::array<const char*, 185> set_names = {
    "ALLOC.DAT", "ALMDATES.DAT", "ALMPOLCY.DAT", "ARMCAP.DAT", "BORROW.DAT", "CERTS.DAT", "CERTWITH.DAT",
    "FEEEXP.DAT", "FINANCE.DAT", "FMVINC.DAT", "FRATE.DAT", "FRBONDS.DAT", "FRMBS.DAT", "PREPAY.DAT",
    "RATESHOK.DAT", "RISK.DAT", "SEASON.DAT", "SHOCK.DAT", "VRATE.DAT", "VRBONDS.DAT", "VRMBS.DAT",
    "BORRTIT.DAT", "VALUE.DAT", "DECAY.DAT", "FINANCEX.TTL", "ALMASSUM.RPT", "ALMAVGMR.RPT", "ALMCASH.RPT",
    "ALMCASHS.RPT", "ALMEXEC.RPT", "ALMFMV.RPT", "ALMGAP.RPT", "ALMGAPS.RPT", "ALMINKR.RPT", "ALMINMO.RPT",
    "ALMINSCA.RPT", "ALMMULTI.RPT", "ALMPT10.RPT", "ALMPT11.RPT", "ALMPT12B.RPT", "ALMPT1A.RPT",
    "ALMPT1B.RPT", "ALMPT1C.RPT", "ALMPT1D.RPT", "ALMPT2.RPT", "ALMPT3.RPT", "ALMPT4.RPT", "ALMPT5.RPT",
    "ALMPT6.RPT", "ALMPT7.RPT", "ALMPT8.RPT", "ALMPT9.RPT", "ALMSHOCK.RPT", "BORRCASH.RPT", "BORRCSHS.RPT",
    "BORRM.RPT", "BORRMS.RPT", "CERTM.RPT", "CERTMS.RPT", "CONVEX.RPT", "FINNOPCT.RPT", "FINPCT.RPT",
    "FINSHORT.RPT", "FRINVM.RPT", "FRINVMS.RPT", "HEADER.RPT", "INVCASH.RPT", "INVCASHS.RPT", "MULTI3.RPT",
    "MULTIP.RPT", "NMDVALUE.RPT", "VRINVM.RPT", "VRINVMS.RPT", "INCOME.GRF", "NICHG.GRF", "NIICHG.GRF",
    "BORROW.SS2", "FRBONDS.SS2", "FRMBS.SS2", "VRBONDS.SS2", "VRMBS.SS2", "STEPUP.SS2", "NMDDATE.DAT",
    "TAXRATES.DAT", "VALUATON.DAT", "ADJUST.DAT", "RISKWGT.DAT", "FRMBLS.DAT", "FRMBLS.SS2", "VRMBLS.DAT",
    "VRMBLS.SS2", "MBLLINES.DAT", "YLDCURVE.DAT", "YLDCURVE.RPT", "ALMPT1E.RPT", "ALMPT1F.RPT",
    "FEEEXPTP.DAT", "FEEEXP2.DAT", "VERSION.DAT", "ALMEXECA.XGRF", "ALMEXECB.XGRF", "ALMEXECC.XGRF",
    "ALMEXECD.XGRF", "ALMEXECE.XGRF", "ALMEXECF.XGRF", "ALMEXECG.XGRF", "ALMASSUM.XGRF", "NMDVALUE.XGRF",
    "FINPCT.XGRF", "FRINVM.XGRF", "FRINVMS.XGRF", "VRINVM.XGRF", "VRINVMS.XGRF", "CERTM.XGRF",
    "CERTMS.XGRF", "BORRM.XGRF", "BORRMS.XGRF", "MULTI.XGRF", "MULTIR.XGRF", "ALMINKRX.XGRF",
    "ALMAVGMR.XGRF", "ALMINSCA.XGRF", "ALMFMV.XGRF", "ALMSHOCK.XGRF", "ALMINMO.XGRF", "ALMCASH.XGRF",
    "ALMCASHS.XGRF", "ALMGAP.XGRF", "ALMGAPS.XGRF", "INC.BUD", "INCS.BUD", "MBLSFLG.BUD", "MBLSRNF.BUD",
    "MBLSRNFS.BUD", "MBSRNF.BUD", "MBSRNFS.BUD", "MKT.BUD", "MKTS.BUD", "VRFLOOR.BUD", "INVINT.RPT",
    "INVINTS.RPT", "HISTKEY.RPT", "IFRMBLS.DAT", "IFRMBLS.SS2", "IVRMBLS.DAT", "IVRMBLS.SS2",
    "FINNOTES.DAT", "FMVINVLN.DAT", "STRESS.DAT", "almpt13c.rpt", "stress.rpt", "strnotes.dat",
    "MULTI3Z.RPT", "MULTIPZ.RPT", "ALMMULTZ.RPT", "vrlifecap.ss2", "almpt1g.RPT", "almpt1h.RPT",
    "finnw.RPT", "ALMINMOZ.RPT", "ALMTERMS.RPT", "convswch.dat", "ALMP12A1.RPT", "ALMP12A2.RPT",
    "offer.dat", "frmbsyld.dat", "index.dat", "contents.rpt", "InvestFile.dat", "Part1AInvest.dat",
    "Part1BInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat", "InvestImportStatus.dat",
    "Part1A_update_status.dat", "Part1B_update_status.dat", "Part1C_update_status.dat",
    "Part1D_update_status.dat", "Part1G_update_status.dat", "Part1H_update_status.dat", "Part1GMBLs.dat",
    "Part1HMBLs.dat", "pct30day.dat", "pt1gttl.dat", "pt1httl.dat",
};
// clang-format on

}  // namespace

std::span<const char* const> backup_set() { return set_names; }

std::vector<std::string> older_restore_set(size_t count) {
    std::vector<std::string> names(set_names.begin(), set_names.begin() + static_cast<long>(std::min(count, set_names.size())));
    if (names.size() >= 40) names[39] = "ALMPT12.RPT";
    return names;
}

}  // namespace tessaly::alm
