/*
 * Brings the program's own data up to date one version step at a time. upgrade_program_data reads
 * the stored version, walks a chain of steps, runs the change a step may carry and records the new
 * number. The report selection changes share one rewriting routine and differ only in the function
 * that maps old entries to new ones. Entries have no names, only positions, so each mapping must
 * put every entry in its exact place.
 */
#include "almgui/shell/program_upgrade.h"

#include <functional>
#include <utility>
#include <vector>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const program_upgrade_failed_message =
    "The Program could not be updated to Version 10.2\nInstall the program from the CD.";

namespace {

std::string program_file(const char* name) { return rt::resolve(program_folder, name); }

void write_version(Integer version) { rt::write_whole_file(program_file("version.ctl"), std::to_string(version) + "\r\n"); }

// One entry of a rewritten selection: an old entry in print form, or an
// inserted zero as the plain text "0".
struct Entry {
    bool inserted = false;
    Integer value = 0;
};
using Entries = std::vector<Entry>;
using Rewrite = std::function<Entries(rt::TextReader&)>;

Integer read_entry(rt::TextReader& in) { return in.input_integer(); }

// Taking the rest of the text uses up the reader, so it is rebuilt from that rest before the next
// entry. Reading stops once only blanks remain: "3", "5" and a final line end give two entries. An
// empty file gives an empty list.
Entries read_all(rt::TextReader& in) {
    Entries entries;
    while (!in.eof()) {
        entries.push_back(Entry{false, read_entry(in)});
        // A trailing line end or blanks after the last entry is not an entry.
        std::string rest = in.rest();
        in = rt::TextReader::from_bytes(rest, in.name());
        bool blank = true;
        for (char c : rest)
            if (c != ' ' && c != '\r' && c != '\n' && c != '\t') blank = false;
        if (blank) break;
    }
    return entries;
}

// Entries after the count are not read, so they do not appear in the rewritten file.
Entries read_exactly(rt::TextReader& in, int count) {
    Entries entries;
    for (int i = 0; i < count; ++i) entries.push_back(Entry{false, read_entry(in)});
    return entries;
}

const Entry zero{true, 0};

void rewrite_report_selections(const Rewrite& rewrite) {
    Integer last = 0;
    {
        rt::TextReader control(program_file("reports.ctl"));
        // The first number is read only to get past it; the second is the number of the last
        // selection file.
        control.input_integer();
        last = control.input_integer();
    }
    const std::string folder = rt::resolve(program_folder, "reports");
    struct Selection {
        std::string ctl, tmp, old_bytes;
        Entries entries;
    };
    // Every file is read and converted in memory before the first write, so a missing or too short
    // file raises its error while all selections are still unchanged.
    std::vector<Selection> selections;
    // The last number is included: 3 means four files, 0 to 3.
    for (int k = 0; k <= last; ++k) {
        const std::string nn = rt::format(static_cast<Long>(k), "0#");
        Selection s;
        s.ctl = rt::resolve(folder, "rports" + nn + ".ctl");
        s.tmp = rt::resolve(folder, "rports" + nn + ".tmp");
        s.old_bytes = rt::read_whole_file(s.ctl);
        auto in = rt::TextReader::from_bytes(s.old_bytes, s.ctl);
        s.entries = rewrite(in);
        selections.push_back(std::move(s));
    }
    for (const auto& s : selections) {
        // The old bytes go to the .tmp file before the .ctl file is opened for writing.
        rt::write_whole_file(s.tmp, s.old_bytes);
        rt::TextWriter out(s.ctl);
        for (const Entry& e : s.entries) {
            if (e.inserted)
                out.write_line("0");
            else
                out.print(e.value).end_line();
        }
        out.close();
    }
}

// The list must hold at least `last` entries, as nothing is checked here. For example, 24 to 30
// takes offsets 23 to 29, seven entries.
Entries slice(const Entries& from, int first, int last) {  // 1-based, inclusive
    return Entries(from.begin() + (first - 1), from.begin() + last);
}

void append(Entries& to, const Entries& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

Integer current_version() {
    auto file = common::open_in_folder(".", "version.ctl", "r");
    return file.in->integer_strict();
}

void upgrade_report_selections_930() {
    rewrite_report_selections([](rt::TextReader& in) {
        Entries old = read_all(in);
        // The slices below reach up to entry 50, so a shorter list is reported as the end of the
        // input.
        if (old.size() < 50) throw rt::RuntimeError(rt::err::input_past_end, in.name());
        // The zeros land in places 24, 32, 53 and 54 of the new list, so 50 entries become 54 and
        // anything after them follows from place 55.
        Entries out = slice(old, 1, 23);
        out.push_back(zero);
        append(out, slice(old, 24, 30));
        out.push_back(zero);
        append(out, slice(old, 31, 50));
        out.push_back(zero);
        out.push_back(zero);
        append(out, Entries(old.begin() + 50, old.end()));
        return out;
    });
}

void upgrade_report_selections_1010() {
    rewrite_report_selections([](rt::TextReader& in) {
        Entries old = read_exactly(in, 56);
        Entries out = slice(old, 1, 4);
        // Old entry 24 moves to place 5. Entries 5 to 23 each move down one, 25 to 56 keep their
        // places, and the count stays 56.
        out.push_back(old[23]);
        append(out, slice(old, 5, 23));
        append(out, slice(old, 25, 56));
        return out;
    });
}

void upgrade_report_selections_1013() {
    rewrite_report_selections([](rt::TextReader& in) {
        Entries old = read_exactly(in, 56);
        // The zero becomes entry 2 and old entries 2 to 56 move to 3 to 57.
        Entries out{old[0], zero};
        append(out, slice(old, 2, 56));
        return out;
    });
}

bool upgrade_program_data() {
    struct Step {
        Integer from, to;
        void (*change)();
    };
    // Steps must stand in ascending order, because the chain is walked once and each step starts
    // where the one before it ended. A step with nullptr changes only the version number.
    static const Step chain[] = {
        {910, 920, nullptr},
        {920, 930, upgrade_report_selections_930},
        {930, 931, nullptr},
        {931, 932, nullptr},
        {932, 933, nullptr},
        {933, 934, nullptr},
        {934, 935, nullptr},
        {935, 936, nullptr},
        {936, 1010, upgrade_report_selections_1010},
        {1010, 1011, nullptr},
        {1011, 1012, nullptr},
        {1012, 1013, upgrade_report_selections_1013},
        {1013, 1014, nullptr},
        {1014, 1015, nullptr},
        {1015, 1016, nullptr},
        {1016, 1017, nullptr},
        {1017, 1020, nullptr},
        {1020, 1021, nullptr},
        {1021, 1022, [] { rt::write_whole_file(program_file("suptest.ctl"), "1\r\n"); }},
    };
    // version.ctl is read once: from then on it holds what the steps wrote.
    Integer version = current_version();
    for (const Step& step : chain) {
        // Data at 1012 skips the earlier steps and runs all from 1012 on. A version that no step
        // starts from passes through unchanged.
        if (version != step.from) continue;
        if (step.change) step.change();
        // Written only after the change has succeeded: if it throws, version.ctl keeps the old
        // number and the next run starts with this same step.
        write_version(step.to);
        version = step.to;
    }
    return version == program_data_version;
}

}  // namespace tessaly::alm
