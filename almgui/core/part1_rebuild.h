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

// Plugs in the rebuild of a Part (rebuild_totals_pt_1a, ...); an empty
// function removes it.
using Rebuild = std::function<void()>;
void set_part1_rebuild(Part1 part, Rebuild rebuild);

// Calls, in the order 1A .. 1H, the rebuild of every Part whose screen is not
// open. A Part whose rebuild is not in the program yet is skipped, its lines
// left as stored, and noted in skipped_rebuilds() (those of the last call);
// it is never faked.
void rebuild_totals_closed_pt_1();
const std::vector<std::string>& skipped_rebuilds();
void clear_skipped_rebuilds();

}  // namespace tessaly::alm
