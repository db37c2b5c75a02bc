#include "almgui/backup/upgrade.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "almgui/backup/holdings_upgrades.h"
#include "almgui/core/run_log.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

using common::on_file;

// The current scenario's folder; a folder name that cannot be used stops
// the upgrade as a failure of version.dat.
std::string current_scenario_folder() { return on_file("version.dat", [] { return common::scenario_path(); }); }

// ---- The files of one step ------------------------------------------------------

// The step's files in the current scenario's folder; the holdings files go
// through the conversion installed under their name.
class StepFiles : public common::StepFiles {
public:
    StepFiles() : common::StepFiles(current_scenario_folder()) {}

    void convert_holdings(const std::string& name, const char* conversion_name) {
        const Conversion conversion = holdings_conversion(conversion_name);
        if (!conversion) {
            throw UpgradeError(name, 0, name + ": the conversion " + conversion_name + " is not available");
        }
        convert(name, conversion);
    }

    // A file a restore kept in the current layout is already what the steps
    // would make of it.
    void convert(const std::string& name, Conversion conversion) {
        if (kept_current(name)) return;
        common::StepFiles::convert(name, conversion);
    }

private:
    bool kept_current(const std::string& name) const {
        // Read once: no step writes the list, and every conversion asks.
        if (!kept_names_) {
            kept_names_.emplace();
            if (has(kept_current_name)) {
                rt::TextReader in = rt::TextReader::from_bytes(current(kept_current_name), kept_current_name);
                while (!in.eof()) kept_names_->push_back(in.line_input());
            }
        }
        return std::any_of(kept_names_->begin(), kept_names_->end(),
                           [&](const std::string& kept) { return rt::same_name(kept, name); });
    }

    mutable std::optional<std::vector<std::string>> kept_names_;
};

// The step running now, so that prepay_mode_average sees the prepay.dat the
// step has just built.
const StepFiles* running_step = nullptr;

class RunningStep {
public:
    explicit RunningStep(const StepFiles& files) : previous_(running_step) { running_step = &files; }
    ~RunningStep() { running_step = previous_; }
    RunningStep(const RunningStep&) = delete;
    RunningStep& operator=(const RunningStep&) = delete;

private:
    const StepFiles* previous_;
};

// The steps of one opening: built one after the other on the same files and
// committed together by the driver, so a file that several steps convert is
// written once. Null when a step is run on its own.
StepFiles* opening_steps = nullptr;

// Runs the steps of an opening on `files` while it lives; prepay_mode_average
// sees what they built.
class OpeningSteps {
public:
    explicit OpeningSteps(StepFiles& files) : previous_(opening_steps), running_(files) { opening_steps = &files; }
    ~OpeningSteps() { opening_steps = previous_; }
    OpeningSteps(const OpeningSteps&) = delete;
    OpeningSteps& operator=(const OpeningSteps&) = delete;

private:
    StepFiles* previous_;
    RunningStep running_;
};

void run_step(Integer to, void (*body)(StepFiles&)) {
    if (opening_steps) {
        opening_steps->run_body([&] { body(*opening_steps); });
        return;
    }
    StepFiles files;
    {
        RunningStep scope(files);
        body(files);
    }
    files.commit(to);
}

// ---- Holdings conversions ------------------------------------------------------

struct NamedConversion {
    std::string name;
    Conversion conversion = nullptr;
};

std::vector<NamedConversion>& holdings_table() {
    static std::vector<NamedConversion> table = [] {
        std::vector<NamedConversion> t;
        for (const NamedHoldingsUpgrade& u : holdings_upgrades())
            t.push_back(NamedConversion{std::string(u.name), u.conversion});
        return t;
    }();
    return table;
}

NamedConversion* find_holdings(std::string_view name) {
    for (NamedConversion& c : holdings_table()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// ---- Step bodies ------------------------------------------------------------------

void step_920(StepFiles& f) {
    f.convert_holdings("frbonds.dat", "upgrade_frbonds_920");
    f.convert_holdings("frmbs.dat", "upgrade_frmbs_920");
    f.convert_holdings("vrbonds.dat", "upgrade_vrbonds_920");
    f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_920");
    f.convert("decay.dat", extend_decay_quarters);
    f.convert("income.grf", add_income_grf_title);
}

void write_resets_pending(UpgradeWriter& out) { out.write_line("920"); }

void step_930(StepFiles& f) {
    // The resets and the reminder that data this old is owed come after the
    // last step, maybe in a later opening: the scenario itself keeps the
    // debt, in the same unit as the step.
    f.create(resets_pending_name, write_resets_pending);
    f.create("convswch.dat", write_convswch_zeros);
    f.convert("prepay.dat", reset_prepay_speeds_930);
    f.convert_holdings("frmbs.dat", "upgrade_frmbs_930");
    f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_930");
}

void step_931(StepFiles& f) {
    f.create("offer.dat", write_offer_switch_zero);
    f.convert("fmvinc.dat", add_offer_rate_field);
}

void step_932(StepFiles& f) {
    f.create("frmbsyld.dat", write_frmbsyld_defaults);
    f.convert("shock.dat", add_shock_lines_932);
    f.convert_holdings("frmbs.dat", "upgrade_frmbs_932");
}

void step_933(StepFiles& f) { f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_933"); }

void step_934(StepFiles& f) { f.create("offer.dat", write_offer_switches_zero); }

void step_935(StepFiles& f) { f.convert("certwith.dat", duplicate_certwith_rates); }

void step_936(StepFiles& f) {
    f.convert("shock.dat", insert_shock_line_936);
    f.convert_holdings("frbonds.dat", "upgrade_frbonds_936");
    f.convert_holdings("frmbs.dat", "upgrade_frmbs_936");
    f.convert_holdings("vrbonds.dat", "upgrade_vrbonds_936");
    f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_936");
}

void step_1010(StepFiles& f) {
    const std::string old = f.current("shock.dat");
    UpgradeWriter shock;
    UpgradeWriter index;
    f.read("shock.dat", [&](rt::TextReader& in) { split_shock_index(in, shock, index); });
    f.keep_copy("shock.dat", old);
    f.put("shock.dat", shock.bytes());
    f.put("index.dat", index.bytes());
    f.convert_holdings("frmbs.dat", "upgrade_frmbs_1010");
    f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_1010");
}

void step_1011(StepFiles& f) { f.convert_holdings("borrow.dat", "upgrade_borrow_1011"); }

void step_1012(StepFiles& f) {
    f.convert_holdings("borrow.dat", "upgrade_borrow_1012");
    f.convert("prepay.dat", reset_prepay_speeds_1012);
}

void step_1013(StepFiles& f) {
    f.convert("financex.ttl", set_total_liabilities_title);
    f.convert_holdings("frbonds.dat", "upgrade_frbonds_1013");
    f.convert_holdings("vrbonds.dat", "upgrade_vrbonds_1013");
}

void step_1014(StepFiles& f) { f.convert("prepay.dat", reset_prepay_speeds_1014); }
void step_1015(StepFiles& f) { f.convert("index.dat", add_index_rate_names); }
void step_1016(StepFiles& f) { f.convert("prepay.dat", reset_prepay_speeds_1016); }
void step_1017(StepFiles& f) { f.convert_holdings("vrmbs.dat", "upgrade_vrmbs_1017"); }

void write_status_zero(UpgradeWriter& out) { out.write_line("0"); }

void step_1020(StepFiles& f) {
    for (const char* name : {"Part1A_update_status.dat", "Part1B_update_status.dat", "Part1C_update_status.dat",
                             "Part1D_update_status.dat"}) {
        f.create(name, write_status_zero);
    }
}

void step_1021(StepFiles& f) {
    for (const char* name : {"Part1G_update_status.dat", "Part1H_update_status.dat"}) f.create(name, write_status_zero);
}

void write_pct30day_zero(UpgradeWriter& out) { out.print(Single{0}).end_line(); }

void step_1022(StepFiles& f) {
    // The program folder's copy, when it has one; the scenario keeps its own
    // from now on.
    const std::string ctl = rt::resolve(common::program_folder, "pct30day.ctl");
    if (rt::exists_file(ctl)) {
        f.put("pct30day.dat", on_file("pct30day.ctl", [&] { return rt::read_whole_file(ctl); }));
        return;
    }
    // No program folder is shipped with one: a scenario that already has its
    // adjustment keeps it, any other starts with none.
    if (!f.has("pct30day.dat")) f.create("pct30day.dat", write_pct30day_zero);
}

void step_1023(StepFiles& f) { f.convert("stress.dat", add_stress_other_rows); }
void step_1024(StepFiles& f) { f.convert("feeexp2.dat", widen_feeexp2_rows); }
void step_1025(StepFiles& f) { f.convert("convswch.dat", add_convexity_switches); }

void step_1026(StepFiles& f) {
    // Only staging files whose rows still wait for their screen are in the old
    // record layout; merged ones are left as they are.
    const auto pending = [&](const std::string& status_file) {
        return f.read(status_file, [](rt::TextReader& in) { return in.input_integer(); }) == 1;
    };
    if (pending("Part1G_update_status.dat")) f.convert("Part1GMBLs.dat", widen_part1g_staging);
    if (pending("Part1H_update_status.dat")) f.convert("Part1HMBLs.dat", widen_part1h_staging);
    f.create("pt1gttl.dat", write_part1g_titles);
    f.create("pt1httl.dat", write_part1h_titles);
}

void step_1027(StepFiles& f) { f.convert("financex.ttl", set_share_drafts_title); }

}  // namespace

// ---- Public steps ----------------------------------------------------------------

void upgrade_to_920() { run_step(920, step_920); }
void upgrade_to_930() { run_step(930, step_930); }
void upgrade_to_931() { run_step(931, step_931); }
void upgrade_to_932() { run_step(932, step_932); }
void upgrade_to_933() { run_step(933, step_933); }
void upgrade_to_934() { run_step(934, step_934); }
void upgrade_to_935() { run_step(935, step_935); }
void upgrade_to_936() { run_step(936, step_936); }
void upgrade_to_1010() { run_step(1010, step_1010); }
void upgrade_to_1011() { run_step(1011, step_1011); }
void upgrade_to_1012() { run_step(1012, step_1012); }
void upgrade_to_1013() { run_step(1013, step_1013); }
void upgrade_to_1014() { run_step(1014, step_1014); }
void upgrade_to_1015() { run_step(1015, step_1015); }
void upgrade_to_1016() { run_step(1016, step_1016); }
void upgrade_to_1017() { run_step(1017, step_1017); }
void upgrade_to_1020() { run_step(1020, step_1020); }
void upgrade_to_1021() { run_step(1021, step_1021); }
void upgrade_to_1022() { run_step(1022, step_1022); }
void upgrade_to_1023() { run_step(1023, step_1023); }
void upgrade_to_1024() { run_step(1024, step_1024); }
void upgrade_to_1025() { run_step(1025, step_1025); }
void upgrade_to_1026() { run_step(1026, step_1026); }
void upgrade_to_1027() { run_step(1027, step_1027); }

const std::vector<UpgradeStep>& upgrade_steps() {
    static const std::vector<UpgradeStep> steps = {
        {910, 920, "upgrade_to_920", upgrade_to_920},       {920, 930, "upgrade_to_930", upgrade_to_930},
        {930, 931, "upgrade_to_931", upgrade_to_931},       {931, 932, "upgrade_to_932", upgrade_to_932},
        {932, 933, "upgrade_to_933", upgrade_to_933},       {933, 934, "upgrade_to_934", upgrade_to_934},
        {934, 935, "upgrade_to_935", upgrade_to_935},       {935, 936, "upgrade_to_936", upgrade_to_936},
        {936, 1010, "upgrade_to_1010", upgrade_to_1010},    {1010, 1011, "upgrade_to_1011", upgrade_to_1011},
        {1011, 1012, "upgrade_to_1012", upgrade_to_1012},   {1012, 1013, "upgrade_to_1013", upgrade_to_1013},
        {1013, 1014, "upgrade_to_1014", upgrade_to_1014},   {1014, 1015, "upgrade_to_1015", upgrade_to_1015},
        {1015, 1016, "upgrade_to_1016", upgrade_to_1016},   {1016, 1017, "upgrade_to_1017", upgrade_to_1017},
        {1017, 1020, "upgrade_to_1020", upgrade_to_1020},   {1020, 1021, "upgrade_to_1021", upgrade_to_1021},
        {1021, 1022, "upgrade_to_1022", upgrade_to_1022},   {1022, 1023, "upgrade_to_1023", upgrade_to_1023},
        {1023, 1024, "upgrade_to_1024", upgrade_to_1024},   {1024, 1025, "upgrade_to_1025", upgrade_to_1025},
        {1025, 1026, "upgrade_to_1026", upgrade_to_1026},   {1026, 1027, "upgrade_to_1027", upgrade_to_1027},
    };
    return steps;
}

void reset_index_rates() {
    StepFiles files;
    files.create("index.dat", write_index_rate_defaults);
    files.commit(std::nullopt);
}

void reset_frmbsyld_table() {
    StepFiles files;
    files.create("frmbsyld.dat", write_frmbsyld_zero_table);
    files.commit(std::nullopt);
}

Conversion set_holdings_conversion(std::string_view name, Conversion conversion) {
    NamedConversion* entry = find_holdings(name);
    if (!entry) {
        holdings_table().push_back(NamedConversion{std::string(name), conversion});
        return nullptr;
    }
    return std::exchange(entry->conversion, conversion);
}

Conversion holdings_conversion(std::string_view name) {
    const NamedConversion* entry = find_holdings(name);
    return entry ? entry->conversion : nullptr;
}

const std::vector<std::string>& holdings_conversion_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const NamedConversion& c : holdings_table()) n.push_back(c.name);
        return n;
    }();
    return names;
}

// ---- Version, prepayment average, red-cell reset -------------------------------------

Integer read_data_version() { return read_data_version(common::scenario_path()); }

bool upgrade_accepts(Integer version) {
    if (version == current_data_version) return true;
    const auto& steps = upgrade_steps();
    return std::any_of(steps.begin(), steps.end(), [&](const UpgradeStep& s) { return s.from == version; });
}

Single prepay_mode_average(Integer mode) {
    if (mode < 7 || mode > 12) return 0;
    const auto average = [&](rt::TextReader& in) {
        for (int line = 1; line < mode; ++line) in.line_input();
        Single sum = 0;
        for (int month = 0; month < 12; ++month) sum = rt::sng_add(sum, in.input_single());
        return rt::sng_div(sum, 12);
    };
    if (running_step) return running_step->read("prepay.dat", average);
    StepFiles files;
    return files.read("prepay.dat", average);
}

void show_upgrade_warning(Integer count) {
    const int last = std::clamp<int>(count, 0, static_cast<int>(message_lines.size()) - 1);
    std::string text = "WARNING MESSAGE!\n";
    for (int i = 1; i <= last; ++i) text += "\n" + message_lines[static_cast<size_t>(i)];
    text += "\n\nThe input cannot be converted to the new version.";
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

namespace {

constexpr std::array<std::pair<const char*, const char*>, 9> red_cell_table = {{
    {"frbonds.dat", "Part 1A"},
    {"frmbs.dat", "Part 1B"},
    {"vrbonds.dat", "Part 1C"},
    {"vrmbs.dat", "Part 1D"},
    {"frmbls.dat", "Part 1E"},
    {"vrmbls.dat", "Part 1F"},
    {"ifrmbls.dat", "Part 1G"},
    {"ivrmbls.dat", "Part 1H"},
    {"borrow.dat", "Part 2"},
}};

// Empties, among `files`, a holdings file whose rows were kept in the grid's
// sheet file; true when it did.
bool empty_if_red(StepFiles& files, const std::string& name) {
    const Integer validity = files.read(name, [](rt::TextReader& in) { return in.input_integer(); });
    if (validity != 1) return false;
    files.put(name, "0\r\n0\r\n");
    return true;
}

void warn_red_cells(const std::string& part_label) {
    message_lines[1] = part_label + " was saved with red cells in a previous version.";
    show_upgrade_warning(1);
}

}  // namespace

void reset_red_cell_file(const std::string& name, const std::string& part_label) {
    StepFiles files;
    if (!empty_if_red(files, name)) return;
    warn_red_cells(part_label);
    files.commit(std::nullopt);
}

const std::array<std::pair<const char*, const char*>, 9>& red_cell_files() { return red_cell_table; }

void reset_red_cell_parts() {
    for (const auto& [name, label] : red_cell_table) reset_red_cell_file(name, label);
}

// ---- The driver --------------------------------------------------------------------------

namespace {

constexpr Integer first_version_of_current_holdings = 1017;

std::string describe_file_failure(const UpgradeError& e) {
    const std::string& file = e.file();
    switch (e.number()) {
        case 0:
            return "The file " + file + " cannot be converted by this version of the program.";
        case rt::err::file_not_found:
            return "The file " + file + " is missing.";
        case rt::err::input_past_end:
            return "The file " + file + " is incomplete: it ends before all of its data was read.";
        case rt::err::type_mismatch:
            return "The file " + file + " does not have the layout of its data version.";
        case holdings_code_out_of_range:
            return "The file " + file + " holds a list code that has no place in the new version.";
        default:
            return "The file " + file + " could not be used (" + rt::describe(e.number()) + ").";
    }
}

UpgradeResult failed(const UpgradeError& e, const UpgradeStep* step) {
    UpgradeResult result;
    result.ok = false;
    result.file = e.file();
    result.error_number = e.number();
    if (step) {
        result.message = "The data in this scenario could not be updated from data version " +
                         std::to_string(step->from) + " to " + std::to_string(step->to) + ".\n" +
                         describe_file_failure(e) + "\nNo file of the scenario was changed.";
    } else {
        result.message = "The data in this scenario could not be updated.\n" + describe_file_failure(e) +
                         "\nNo file of the scenario was changed.";
    }
    return result;
}

Integer scenario_version() {
    return on_file("version.dat", [] { return read_data_version(); });
}

void clear_resets_pending() {
    const std::string folder = current_scenario_folder();
    const std::string path = rt::resolve(folder, resets_pending_name);
    on_file(resets_pending_name, [&] { rt::remove_file(path); });
}

UpgradeResult interrupted_step_failed(const UpgradeError& e) {
    UpgradeResult result;
    result.ok = false;
    result.file = e.file();
    result.error_number = e.number();
    result.message = "An update of the data in this scenario was interrupted, and its files could not be put back.\n" +
                     std::string(e.what()) + "\nNo file of the scenario was changed.";
    return result;
}

const UpgradeStep& step_from(Integer from) {
    const auto& steps = upgrade_steps();
    return *std::find_if(steps.begin(), steps.end(), [&](const UpgradeStep& s) { return s.from == from; });
}

// Runs the row when the scenario is at its starting version; true when it ran.
// `version` is what version.dat holds: read once, then kept in step with what
// each completed step wrote there.
bool run_row(const UpgradeStep& row, const UpgradeStep*& running, Integer& version) {
    if (version != row.from) return false;
    running = &row;
    row.run();
    running = nullptr;
    version = row.to;
    return true;
}

void show_restored_reminder() {
    const std::string text = std::string("Data has been restored from ") + (bank_edition ? "Ver 9.11" : "Ver 9.2") +
                             ". Run an analysis before viewing or printing reports. Report format has changed.";
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
}

}  // namespace

namespace {

// The red-cell reset and every step the scenario is due, built on one set of
// files and committed as one unit with the version the last step reached.
// A step that cannot complete leaves the whole scenario as the opening found
// it: the steps before it, and the holdings files the reset would have
// emptied, included; so the user can mend the file and open it again.
// `whole` names the unit, as one step from the first version to the last,
// should its writing fail.
void run_steps_as_one_unit(const UpgradeStep*& running, Integer& version, UpgradeStep& whole, bool reset_due) {
    StepFiles files;
    const Integer start = version;
    // Emptied first, so the conversions see such a file as one without rows.
    std::vector<std::string> emptied;
    if (reset_due) {
        for (const auto& [name, label] : red_cell_table)
            if (empty_if_red(files, name)) emptied.push_back(label);
    }
    append_run_log("Checkpoint U.2 => Check for Invalid Screens");
    {
        OpeningSteps scope(files);
        for (const UpgradeStep& row : upgrade_steps()) {
            if (row.from > 1024) break;
            run_row(row, running, version);
        }
        append_run_log("Checkpoint U.3 => 1024 to 1025");
        run_row(step_from(1025), running, version);
        append_run_log("Checkpoint U.4 => 1025 to 1026");
        run_row(step_from(1026), running, version);
    }
    // Every step could be built: only now is a user told of rows that go.
    for (const std::string& label : emptied) warn_red_cells(label);
    if (version == start) return;
    // The resets the scenario owes go in the same unit, after every step, so
    // they cost no sync phase of their own: the debt stays recorded until
    // the reminder, and paying it again afterwards finds both files already
    // as the resets leave them and writes nothing.
    if (files.has(resets_pending_name)) {
        files.create("index.dat", write_index_rate_defaults);
        files.create("frmbsyld.dat", write_frmbsyld_zero_table);
    }
    whole = UpgradeStep{start, version, "", nullptr};
    running = &whole;
    files.commit(version);
    running = nullptr;
}

bool resets_pending() {
    const std::string folder = current_scenario_folder();
    return rt::exists_file(rt::resolve(folder, resets_pending_name));
}

}  // namespace

UpgradeResult update_scenario_data() {
    const UpgradeStep* running = nullptr;
    UpgradeStep whole{};
    try {
        append_run_log("Checkpoint U.0 => Start Update Data");
        try {
            common::recover_interrupted_step(current_scenario_folder());
        } catch (const UpgradeError& e) {
            return interrupted_step_failed(e);
        }
        on_file("almdates.dat", [] { read_alm_dates(); });
        append_run_log("Checkpoint U.1 => Get Alm Dates");

        // Emptying a holdings file is only worth it in a scenario the steps
        // will bring to the current version; any other is refused as it stands.
        Integer version = scenario_version();
        const bool reset_due = version < first_version_of_current_holdings && upgrade_accepts(version);
        run_steps_as_one_unit(running, version, whole, reset_due);
        if (version == current_data_version) {
            const std::string kept = rt::resolve(current_scenario_folder(), kept_current_name);
            if (rt::exists_file(kept)) on_file(kept_current_name, [&] { rt::remove_file(kept); });
        }

        append_run_log("Checkpoint U.5 => 1026 to 1027");
        if (resets_pending()) {
            // The index names and the yield table of data this old were never
            // the user's; start both afresh. A kill before the debt is cleared
            // repeats the resets (the same bytes); the reminder comes after,
            // so that no kill can bring it twice.
            reset_index_rates();
            reset_frmbsyld_table();
            clear_resets_pending();
            show_restored_reminder();
        }
        append_run_log("Checkpoint U.6 => End Update Data");
        UpgradeResult done;
        done.version = version;
        return done;
    } catch (const UpgradeError& e) {
        return failed(e, running);
    }
}

}  // namespace tessaly::alm
