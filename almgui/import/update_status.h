#pragma once
// The offer of imported rows to a Part 1 screen: its update-status file
// ("1" while staged rows wait, else "0") and, while the screen is open, its
// import_pending flag and its merged mark. The screens call these; the import
// run writes the files after each import of their kind.
#include "almgui/import/import_formats.h"

namespace tessaly::alm::import {

// The screen opens: reads its update-status file where the data location
// says. True when imported rows wait (the file holds 1): import_pending is
// then set. A missing or unreadable file offers nothing. The merged mark of
// the Part starts cleared at every opening.
bool offer_imported_rows(ImportPart part);

// The screen merged the staged rows: nothing waits any more, and the next
// reset may withdraw the offer.
void note_imported_rows_merged(ImportPart part);

// The offer is withdrawn ("0" written) only when the screen merged during
// its current opening and nothing waits; an import made while the screen was
// open therefore stays offered. The merged mark is cleared once "0" is on
// disk. Throws rt::RuntimeError when the file cannot be written (mark kept).
void reset_update_status(ImportPart part);

void reset_part1a_update_status();
void reset_part1b_update_status();
void reset_part1c_update_status();
void reset_part1d_update_status();
void reset_part1g_update_status();
void reset_part1h_update_status();

}  // namespace tessaly::alm::import
