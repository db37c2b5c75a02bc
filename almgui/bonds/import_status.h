#pragma once
// The update-status flag of the Part 1A import: the screen resets it to 0
// once it has taken (or turned down) the staged rows. Only the status file
// is kept here; the import itself stages the rows and sets the flag to 1.
namespace tessaly::alm {

// Unless imported rows still wait to be merged (import_pending of Part 1A),
// writes the single line "0" to Part1A_update_status.dat where the data
// location says. Throws rt::RuntimeError when the file cannot be written.
void reset_part1a_update_status();

}  // namespace tessaly::alm
