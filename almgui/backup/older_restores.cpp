#include "almgui/backup/older_restores.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/backup/older_conversions.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/backup/restore_conversions.h"
#include "almgui/backup/scenario_restore.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

// The statement date of the almdates.dat being restored, or of the target's
// own when the backup has none; no date when neither reads, with what did
// not read in the backup's own file, so a conversion that needs the date
// names it rather than saying there is none.
struct StatementDate {
    std::optional<RestoreStatementDate> date;
    std::string backup_problem;  // "" unless the backup's almdates.dat did not read
    const RestoreStatementDate* get() const { return date ? &*date : nullptr; }
};

StatementDate statement_date_of(std::optional<std::string> bytes, const std::string& target) {
    const bool from_backup = bytes.has_value();
    try {
        if (!bytes) {
            const std::string own = rt::resolve(target, "almdates.dat");
            if (!rt::exists_file(own)) return {};
            bytes = rt::read_whole_file(own);
        }
        return {restore_statement_date(*bytes), {}};
    } catch (const rt::RuntimeError& e) {
        return {std::nullopt, from_backup ? e.what() : std::string()};
    } catch (const RestoreConversionError& e) {
        return {std::nullopt, from_backup ? e.what() : std::string()};
    }
}

StatementDate restored_statement_date(const RestoreUnit& unit, const std::string& target) {
    return statement_date_of(unit.read("almdates.dat"), target);
}

// frmbs.dat through restore_pt_1b; a refusal for want of the date says what
// did not read in the backup's almdates.dat.
std::string converted_frmbs(const std::string& bytes, const StatementDate& date) {
    try {
        return restore_pt_1b(bytes, date.get());
    } catch (const RestoreConversionError& e) {
        if (date.date || date.backup_problem.empty() || !rt::same_name(e.file(), "almdates.dat")) throw;
        throw RestoreConversionError("almdates.dat", "The DUS bonds of frmbs.dat need the statement date, and the "
                                                     "backup's almdates.dat does not read (" +
                                                         date.backup_problem + ").");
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
        const StatementDate date = restored_statement_date(unit, *target);
        for (const std::string& file : older_restore_set(152)) {
            const auto convert = [&](std::string (*conversion)(std::string_view)) {
                if (const std::optional<std::string> bytes = unit.read(file))
                    unit.put(unit.found_name(file), conversion(*bytes));
            };
            if (rt::same_name(file, "frmbs.dat")) {
                if (const std::optional<std::string> bytes = unit.read(file))
                    unit.put(unit.found_name(file), converted_frmbs(*bytes, date));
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

// Every file the chain converts from the backup, and each of the screen's
// list that the upgrade from 910 converts next, must be in the backup.
void require_older_sources(const std::string& source, const std::vector<std::string>& names,
                           const std::vector<const char*>& converted, const char* version) {
    for (const char* file : converted)
        require_backup_file(source, file, std::string(", which a restore of version ") + version + " converts");
    for (const std::string& needed : files_the_upgrade_converts(910, source)) {
        const bool listed =
            std::any_of(names.begin(), names.end(), [&](const std::string& n) { return rt::same_name(n, needed); });
        if (listed) require_backup_file(source, needed, ", which its data need to be brought up to date");
    }
}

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
        std::vector<const char*> converted;
        for (const Version8Conversion& c : version_8_conversions) converted.push_back(c.file);
        require_older_sources(*source, names, converted, "8");
        RestoreUnit unit(*source, *target, name);
        if (!rt::exists_file(rt::resolve(*source, "finnotes.dat"))) unit.remove("finnotes.dat");
        const StatementDate date = restored_statement_date(unit, *target);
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
                     c->convert ? c->convert(*bytes) : converted_frmbs(*bytes, date));
        }
        // The target's own files that version 8 did not have stay as they
        // are; the mark that the others are in the layouts of 910 goes last.
        unit.keep_current_layouts(910);
        unit.put("version.dat", "910\r\n");
        unit.commit();
    });
}

ScreenModule restore_ver_8_module() { return picker_module("RestoreVer8", restore_ver_8); }

// ---- Restore Ver 7x and Restore Scenario from Ver 6.x ----------------------------------------

namespace {

// The files of an older restore, built in memory link by link (version 6 to
// 7, 7 to 8, 8 to 910) before any is put in place; names are matched without
// regard to case and keep the spelling they came with.
class OlderStage {
public:
    std::optional<std::string> get(const std::string& name) const {
        const auto* f = find(name);
        return f ? std::optional(f->second) : std::nullopt;
    }
    void set(const std::string& name, std::string bytes) {
        if (auto* f = find(name)) f->second = std::move(bytes);
        else files_.emplace_back(name, std::move(bytes));
    }
    const std::vector<std::pair<std::string, std::string>>& files() const { return files_; }

private:
    const std::pair<std::string, std::string>* find(const std::string& name) const {
        for (const auto& f : files_)
            if (rt::same_name(f.first, name)) return &f;
        return nullptr;
    }
    std::pair<std::string, std::string>* find(const std::string& name) {
        return const_cast<std::pair<std::string, std::string>*>(std::as_const(*this).find(name));
    }
    std::vector<std::pair<std::string, std::string>> files_;
};

// The stage's file that a link converts; the source checks make sure it is
// there, so its absence is a file of the chain that none of them foresaw.
std::string staged_input(const OlderStage& stage, const char* file) {
    std::optional<std::string> bytes = stage.get(file);
    if (!bytes)
        throw RestoreRefused(std::string("The backup holds no ") + file +
                             ", which its conversion to the layouts of today needs.\nNothing was restored.");
    return *bytes;
}

void convert_staged(OlderStage& stage, const char* file, std::string (*conversion)(std::string_view)) {
    stage.set(file, conversion(staged_input(stage, file)));
}

// Version 7 files to their version 8 layouts.
void convert_version_7(OlderStage& stage) {
    convert_staged(stage, "financex.ttl", ver62::Restore_Finance_titles);
    convert_staged(stage, "frmbs.dat", ver7x::Restore_Pt_1b);
    convert_staged(stage, "vrmbls.dat", ver7x::Restore_Pt_1f);
    stage.set("feeexptp.dat", ver7x::Restore_Pt_5b());
    convert_staged(stage, "fmvinc.dat", ver7x::Restore_Pt_5c);
    convert_staged(stage, "prepay.dat", Restore_Pt_8);
    convert_staged(stage, "season.dat", Restore_Pt_9);
    convert_staged(stage, "armcap.dat", ver7x::Restore_Pt_10a);
}

// Version 8 files to the layouts of 910, as Restore Ver 8 converts them.
void convert_version_8(OlderStage& stage, const std::string& target) {
    const StatementDate date = statement_date_of(stage.get("almdates.dat"), target);
    for (const Version8Conversion& c : version_8_conversions) {
        const std::string bytes = staged_input(stage, c.file);
        stage.set(c.file, c.convert ? c.convert(bytes) : converted_frmbs(bytes, date));
    }
}


// The staged files put in place with "910", as one unit.
// The step from 910 reads the holdings files next. A record its reader
// cannot take (a version 6 callable bond with a call type of no later
// meaning, which has no step table) would stop the reopen with the restore
// already in place: the restore is refused instead, naming the file.
// ", near ID ..." for the last record line (an ID and an issuer before the
// values) that starts before `position`, "" when none does.
std::string held_record(const std::string& bytes, std::int64_t position) {
    std::string id;
    size_t at = 0;
    while (at < bytes.size() && static_cast<std::int64_t>(at) < position) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + at, end - at);
        if (line.size() > 38 && line[12] == ' ' && line[38] == ' ' && line.find_first_not_of(' ') < 12)
            id = std::string(line.substr(0, 12));
        at = end + 1;
    }
    while (!id.empty() && id.back() == ' ') id.pop_back();
    while (!id.empty() && id.front() == ' ') id.erase(0, 1);
    return id.empty() ? std::string() : ", near ID " + rt::quote_for_message(id);
}

void require_910_holdings(const OlderStage& stage) {
    struct Reader {
        const char* file;
        const char* reader;
        const char* part;
    };
    constexpr Reader readers[] = {{"frbonds.dat", "upgrade_frbonds_920", "Part 1A"},
                                  {"frmbs.dat", "upgrade_frmbs_920", "Part 1B"},
                                  {"vrbonds.dat", "upgrade_vrbonds_920", "Part 1C"},
                                  {"vrmbs.dat", "upgrade_vrmbs_920", "Part 1D"}};
    for (const auto& [file, reader, part] : readers) {
        const std::optional<std::string> bytes = stage.get(file);
        const common::Conversion read = holdings_conversion(reader);
        if (!bytes || !read) continue;
        rt::TextReader in = rt::TextReader::from_bytes(*bytes, file);
        common::UpgradeWriter out;
        try {
            read(in, out);
        } catch (const rt::RuntimeError& e) {
            throw RestoreConversionError(file, std::string(file) + " of the backup holds a record of " + part +
                                                   " that data of today cannot take (" + e.description() +
                                                   held_record(*bytes, in.position()) + ").");
        } catch (const common::UpgradeError& e) {
            throw RestoreConversionError(file, std::string(file) + " of the backup holds a record of " + part +
                                                   " that data of today cannot take (" + e.what() +
                                                   held_record(*bytes, in.position()) + ").");
        }
    }
}

void commit_older_stage(const OlderStage& stage, RestoreUnit& unit) {
    require_910_holdings(stage);
    for (const auto& [file, bytes] : stage.files())
        if (!rt::same_name(file, "version.dat")) unit.put(file, bytes);
    unit.keep_current_layouts(910);
    unit.put("version.dat", "910\r\n");
    unit.commit();
}

void copy_listed(OlderStage& stage, const RestoreUnit& unit, const std::vector<std::string>& names) {
    for (const std::string& file : names)
        if (std::optional<std::string> bytes = unit.read(file)) stage.set(unit.found_name(file), std::move(*bytes));
}

// A version 7 backup holds a statement of more than 118 lines.
bool is_version_7_backup(const std::string& source) {
    const std::string finance = rt::resolve(source, "finance.dat");
    if (!rt::exists_file(finance)) return false;
    try {
        return count_text_lines(rt::read_whole_file(finance)) > static_cast<size_t>(finance_line_count - 1);
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

}  // namespace

void restore_ver_7x(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = restore_source(screen, name);
    if (!source) return;
    if (!is_version_7_backup(*source)) {
        dialogs::msgbox(version_7_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    const std::optional<std::string> target = restore_target(index, *source);
    if (!target) return;
    const std::vector<std::string> names = older_restore_set(96);
    run_restore(screen, [&] {
        require_older_sources(*source, names,
                              {"financex.ttl", "frmbs.dat", "vrmbls.dat", "fmvinc.dat", "prepay.dat", "season.dat",
                               "armcap.dat", "vrbonds.dat", "frmbls.dat", "shock.dat", "frate.dat", "vrate.dat",
                               "mbllines.dat"},
                              "7");
        RestoreUnit unit(*source, *target, name);
        OlderStage stage;
        copy_listed(stage, unit, names);
        convert_version_7(stage);
        convert_version_8(stage, *target);
        commit_older_stage(stage, unit);
    });
}

ScreenModule restore_ver_7x_module() { return picker_module("RestoreVer7x", restore_ver_7x); }

namespace {

// The four holdings files of a version 6 backup, in the order they are
// checked, with the Part each one holds.
constexpr std::pair<const char*, const char*> version_6_holdings[] = {
    {"frbonds.dat", "Part 1A"}, {"frmbs.dat", "Part 1B"}, {"vrbonds.dat", "Part 1C"}, {"vrmbs.dat", "Part 1D"}};

// A holdings file whose first value is 1 was saved with red cells: `valid`
// goes false and the user is asked whether to look at the next; No sets
// `stop`. Throws rt::RuntimeError when the file holds no first value.
void check_file_for_completeness(rt::TextReader& file, const char* part, bool& valid, bool& stop) {
    if (file.input_integer() != 1) return;
    valid = false;
    const dialogs::Answer more = dialogs::msgbox(ver62::red_cells_question(part), dialogs::Buttons::YesNo,
                                                 dialogs::Icon::Exclamation, app_title);
    if (more == dialogs::Answer::No) stop = true;
}

// True when none of the four was saved with red cells. A file that is not
// there or cannot be read is told, naming it: the backup cannot be checked.
bool check_for_valid_data(const std::string& source) {
    bool valid = true;
    bool stop = false;
    for (const auto& [file, part] : version_6_holdings) {
        const std::string path = rt::resolve(source, file);
        try {
            require_backup_file(source, file, ", so its data cannot be checked");
        } catch (const RestoreRefused& e) {
            tell_restore(e.what());
            return false;
        }
        try {
            rt::TextReader in(path);
            check_file_for_completeness(in, part, valid, stop);
        } catch (const rt::RuntimeError& e) {
            tell_restore("The backup's file " + std::string(file) + " cannot be read: " + e.description() +
                         ".\nNothing was restored.");
            return false;
        }
        if (stop) break;
    }
    return valid;
}

}  // namespace

void restore_ver_62(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = restore_source(screen, name);
    if (!source) return;
    if (!check_for_valid_data(*source)) return;
    const std::optional<std::string> target = restore_target(index, *source);
    if (!target) return;
    const std::vector<std::string> names = older_restore_set(87);
    run_restore(screen, [&] {
        // Its own conversions, and the two files of the later links that
        // version 6 holds as they are.
        require_older_sources(*source, names,
                              {"frbonds.dat", "frmbs.dat", "vrbonds.dat", "vrmbs.dat", "shock.dat", "fmvinc.dat",
                               "vrate.dat", "prepay.dat", "season.dat", "armcap.dat", "decay.dat", "value.dat",
                               "financex.ttl", "frate.dat"},
                              "6");
        RestoreUnit unit(*source, *target, name);
        OlderStage stage;
        copy_listed(stage, unit, names);
        convert_staged(stage, "frbonds.dat", ver62::Restore_Pt_1a_with_later_step_tables);
        convert_staged(stage, "frmbs.dat", ver62::Restore_Pt_1b);
        convert_staged(stage, "vrbonds.dat", ver62::Restore_Pt_1c);
        convert_staged(stage, "vrmbs.dat", ver62::Restore_Pt_1d);
        convert_staged(stage, "shock.dat", ver62::Restore_Pt_5a);
        convert_staged(stage, "fmvinc.dat", ver62::Restore_Pt_5c);
        convert_staged(stage, "vrate.dat", ver62::Restore_Pt_7);
        convert_staged(stage, "prepay.dat", Restore_Pt_8);
        convert_staged(stage, "season.dat", Restore_Pt_9);
        convert_staged(stage, "armcap.dat", ver62::Restore_Pt_10a);
        convert_staged(stage, "decay.dat", ver62::Restore_Pt_12a);
        convert_staged(stage, "value.dat", ver62::Restore_Pt_12b);
        stage.set("frmbls.dat", ver62::Restore_Fixed_Rate_MBLs());
        stage.set("vrmbls.dat", ver62::Restore_Variable_Rate_MBLs());
        stage.set("mbllines.dat", ver62::Restore_MBLs_Switches());
        convert_version_7(stage);
        convert_version_8(stage, *target);
        commit_older_stage(stage, unit);
    });
}

ScreenModule restore_ver_62_module() { return picker_module("RestoreVer62", restore_ver_62); }

}  // namespace tessaly::alm
