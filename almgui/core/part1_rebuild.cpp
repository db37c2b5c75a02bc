#include "almgui/core/part1_rebuild.h"

#include "platform/runtime/file_reads.h"

namespace tessaly::alm {

namespace {

std::array<Rebuild, 8>& rebuilds() {
    static std::array<Rebuild, 8> table;
    return table;
}

std::array<RebuildSources, 8>& sources() {
    static std::array<RebuildSources, 8> table;
    return table;
}

std::vector<std::string>& skipped_log() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

std::string part1_name(Part1 part) { return std::string("1") + static_cast<char>('A' + static_cast<int>(part)); }

Screen part1_screen(Part1 part) {
    switch (part) {
        case Part1::A: return Screen::Fixed_Rate_Bonds;
        case Part1::B: return Screen::Fixed_Rate_MBS;
        case Part1::C: return Screen::Variable_Rate_Bonds;
        case Part1::D: return Screen::Variable_Rate_MBS;
        case Part1::E: return Screen::Fixed_Rate_MBLs;
        case Part1::F: return Screen::Variable_Rate_MBLs;
        case Part1::G: return Screen::Ind_Fixed_Rate_MBLs;
        case Part1::H: return Screen::Ind_Variable_Rate_MBLs;
    }
    return Screen::Fixed_Rate_Bonds;
}

void set_part1_rebuild(Part1 part, Rebuild rebuild, RebuildSources read_sources) {
    rebuilds()[static_cast<size_t>(part)] = std::move(rebuild);
    sources()[static_cast<size_t>(part)] = std::move(read_sources);
}

std::string rebuild_refused_message(const std::string& error) {
    return "The statement lines of the Part 1 screens could not be rebuilt:\n" + error +
           "\n\nNo file of the scenario was changed.";
}

void rebuild_totals_closed_pt_1() {
    skipped_log().clear();
    // Each file is read once: the statement and the line data, which every
    // Part's rebuild reads, and each Part's own files, which its sources are
    // read from first. A rebuild that writes makes the next read from the
    // disk again.
    rt::ReadOnce read_once;
    // All reading first: one damaged file must not leave the statement with
    // some Parts' lines rebuilt and the rest not, nor with its own as zeros.
    for (Part1 part : part1_order) {
        if (part_open[part1_screen(part)]) continue;
        const RebuildSources read = sources()[static_cast<size_t>(part)];
        if (read) read();
    }
    for (Part1 part : part1_order) {
        if (part_open[part1_screen(part)]) continue;
        // A copy: a rebuild may plug rebuilds in or out while it runs.
        const Rebuild rebuild = rebuilds()[static_cast<size_t>(part)];
        if (!rebuild) {
            // Until a Part's screen is built its stored lines are all there is;
            // that is the normal state of the program, not worth a word to anyone.
            skipped_log().push_back("rebuild of Part " + part1_name(part) +
                                    " is not available; its lines were left as stored");
            continue;
        }
        rebuild();
    }
}

const std::vector<std::string>& skipped_rebuilds() { return skipped_log(); }
void clear_skipped_rebuilds() { skipped_log().clear(); }

}  // namespace tessaly::alm
