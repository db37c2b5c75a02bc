#pragma once
// The rebuild of the statement lines that closed Part 1 screens feed. Each
// holdings Part's module plugs its rebuild in (screen_module.h); opening a
// scenario and the analysis run call rebuild_totals_closed_pt_1.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

enum class Part1 { A, B, C, D, E, F, G, H };
inline constexpr std::array<Part1, 8> part1_order = {Part1::A, Part1::B, Part1::C, Part1::D,
                                                     Part1::E, Part1::F, Part1::G, Part1::H};
// "1A" .. "1H".
std::string part1_name(Part1 part);
// The screen whose open flag decides whether the Part is rebuilt.
Screen part1_screen(Part1 part);

// Plugs in the rebuild of a Part (rebuild_totals_pt_1a, ...) and the reading
// of every file it takes its lines from, without writing anything (throws
// the reader's rt::RuntimeError, which names the file); empty functions
// remove them.
using Rebuild = std::function<void()>;
using RebuildSources = std::function<void()>;
void set_part1_rebuild(Part1 part, Rebuild rebuild, RebuildSources sources = {});

// Calls, in the order 1A .. 1H, the rebuild of every Part whose screen is not
// open. A Part whose rebuild is not in the program yet is skipped, its lines
// left as stored, and noted in skipped_rebuilds() (those of the last call);
// it is never faked.
// Every closed Part's sources are read before the first rebuild writes: a
// damaged file throws its error (rt::RuntimeError naming it) and no line of
// the statement or the line data is rebuilt, from it or from any other Part.
void rebuild_totals_closed_pt_1();
// What a caller says after the rebuild threw: the file's error and that the
// scenario was left as it was.
std::string rebuild_refused_message(const std::string& error);
const std::vector<std::string>& skipped_rebuilds();
void clear_skipped_rebuilds();

}  // namespace tessaly::alm
