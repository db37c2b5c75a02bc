#include "almgui/shell/older_restores.h"

#include <algorithm>
#include <optional>
#include <string>

#include "almgui/backup/upgrade.h"
#include "almgui/shell/folder_picker.h"
#include "almgui/shell/open_scenario.h"
#include "almgui/shell/restore_conversions.h"
#include "almgui/shell/scenario_restore.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

// The statement date of the almdates.dat being restored: the backup's, or
// the target's own when the backup has none; nullopt when neither reads.
std::optional<RestoreStatementDate> restored_statement_date(const RestoreUnit& unit, const std::string& target) {
    std::optional<std::string> bytes = unit.read("almdates.dat");
    try {
        if (!bytes) {
            const std::string own = rt::resolve(target, "almdates.dat");
            if (!rt::exists_file(own)) return std::nullopt;
            bytes = rt::read_whole_file(own);
        }
        return restore_statement_date(*bytes);
    } catch (const rt::RuntimeError&) {
        return std::nullopt;
    } catch (const RestoreConversionError&) {
        return std::nullopt;
    }
}

// The one backup this screen is for: data version 910 whose frmbs.dat
// records still hold the 21 values of version 8. The upgrade from 910 reads
// next what this restore writes; any other version would have its frmbs.dat
// taken for a layout it is not in.
bool is_91t20_backup(const std::string& source) {
    try {
        if (read_data_version(source) != 910) return false;
    } catch (const rt::RuntimeError&) {
        return false;
    }
    const std::string frmbs = rt::resolve(source, "frmbs.dat");
    if (!rt::exists_file(frmbs)) return true;  // refused below, naming it
    try {
        return frmbs_holds_version_8_records(rt::read_whole_file(frmbs));
    } catch (const rt::RuntimeError&) {
        return true;  // refused below as unreadable, naming it
    }
}

}  // namespace

void restore_ver_91t20(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = restore_source(screen, name);
    if (!source) return;
    if (!is_91t20_backup(*source)) {
        dialogs::msgbox(version_9_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    const std::optional<std::string> target = restore_target(index, *source);
    if (!target) return;
    run_restore(screen, [&] {
        require_converted_files(*source, 910);
        RestoreUnit unit(*source, *target, name);
        if (!rt::exists_file(rt::resolve(*source, "finnotes.dat"))) unit.remove("finnotes.dat");
        const std::optional<RestoreStatementDate> date = restored_statement_date(unit, *target);
        for (const std::string& file : older_restore_set(152)) {
            const auto convert = [&](std::string (*conversion)(std::string_view)) {
                if (const std::optional<std::string> bytes = unit.read(file))
                    unit.put(unit.found_name(file), conversion(*bytes));
            };
            if (rt::same_name(file, "frmbs.dat")) {
                if (const std::optional<std::string> bytes = unit.read(file))
                    unit.put(unit.found_name(file), restore_pt_1b(*bytes, date ? &*date : nullptr));
            } else if (rt::same_name(file, "prepay.dat")) {
                convert(Restore_Pt_8);
            } else if (rt::same_name(file, "season.dat")) {
                convert(Restore_Pt_9);
            } else {
                unit.copy(file);
            }
        }
        unit.commit();
    });
}

ScreenModule restore_ver_91t20_module() { return picker_module("RestoreVER91T20", restore_ver_91t20); }

// ---- Restore Ver 8 ---------------------------------------------------------------------------

namespace {

bool is_version_8_backup(const std::string& source) {
    try {
        const Integer v = read_data_version(source);
        return v > 800 && v < 900;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

std::string titles_of_version_8(std::string_view bytes) {
    // The upgrade from 910 keeps 118 lines and adds the 119th.
    const size_t lines = count_text_lines(bytes);
    if (lines < static_cast<size_t>(finance_line_count - 1))
        throw RestoreConversionError("financex.ttl", "The backup's chart of accounts financex.ttl holds " +
                                                         std::to_string(lines) + " lines; version 8 wrote 118.");
    return Restore_Finance_titles(bytes);
}

struct Version8Conversion {
    const char* file;
    std::string (*convert)(std::string_view);  // nullptr: frmbs.dat, which needs the statement date
};

// clang-format off
constexpr Version8Conversion version_8_conversions[] = {
    {"frmbs.dat", nullptr},           {"vrbonds.dat", restore_pt_1c}, {"frmbls.dat", restore_pt_1e},
    {"vrmbls.dat", restore_pt_1f},    {"shock.dat", restore_pt_5a},   {"fmvinc.dat", restore_pt_5c},
    {"frate.dat", restore_pt_6},      {"vrate.dat", restore_pt_7},    {"mbllines.dat", restore_mbllines},
    {"prepay.dat", Restore_Pt_8},     {"season.dat", Restore_Pt_9},   {"financex.ttl", titles_of_version_8},
};
// clang-format on

const Version8Conversion* version_8_conversion(const std::string& file) {
    for (const Version8Conversion& c : version_8_conversions)
        if (rt::same_name(c.file, file)) return &c;
    return nullptr;
}

}  // namespace

void restore_ver_8(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = restore_source(screen, name);
    if (!source) return;
    if (!is_version_8_backup(*source)) {
        dialogs::msgbox(version_8_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    const std::optional<std::string> target = restore_target(index, *source);
    if (!target) return;
    const std::vector<std::string> names = older_restore_set(147);
    run_restore(screen, [&] {
        // Every file the restore converts, and each of its list that the
        // upgrade from 910 converts next, must come from the backup.
        for (const Version8Conversion& c : version_8_conversions)
            if (!rt::exists_file(rt::resolve(*source, c.file)))
                throw RestoreRefused("The backup in " + *source + " holds no " + c.file +
                                     ", which a restore of version 8 converts.\nNothing was restored.");
        for (const std::string& needed : files_the_upgrade_converts(910, *source)) {
            const bool listed = std::any_of(names.begin(), names.end(),
                                            [&](const std::string& n) { return rt::same_name(n, needed); });
            if (listed && !rt::exists_file(rt::resolve(*source, needed)))
                throw RestoreRefused("The backup in " + *source + " holds no " + needed +
                                     ", which its data need to be brought up to date.\nNothing was restored.");
        }
        RestoreUnit unit(*source, *target, name);
        if (!rt::exists_file(rt::resolve(*source, "finnotes.dat"))) unit.remove("finnotes.dat");
        const std::optional<RestoreStatementDate> date = restored_statement_date(unit, *target);
        for (const std::string& file : names) {
            if (rt::same_name(file, "version.dat")) continue;  // written last, below
            const Version8Conversion* c = version_8_conversion(file);
            if (!c) {
                unit.copy(file);
                continue;
            }
            const std::optional<std::string> bytes = unit.read(file);
            if (!bytes) continue;
            unit.put(unit.found_name(file),
                     c->convert ? c->convert(*bytes) : restore_pt_1b(*bytes, date ? &*date : nullptr));
        }
        // The target's own files that version 8 did not have stay as they
        // are; the mark that the others are in the layouts of 910 goes last.
        unit.keep_current_layouts(910);
        unit.put("version.dat", "910\r\n");
        unit.commit();
    });
}

ScreenModule restore_ver_8_module() { return picker_module("RestoreVer8", restore_ver_8); }

}  // namespace tessaly::alm
