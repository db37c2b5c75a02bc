/*
 * Sets the import status back to "0", leaving the file untouched while imported rows are still
 * pending.
 */
#include "almgui/bonds/import_status.h"

#include "almgui/core/program_state.h"
#include "common/data_files.h"

namespace tessaly::alm {

void reset_part1a_update_status() {
    if (import_pending[1]) return;
    rt::TextWriter out = common::open_data_file_out("Part1A_update_status.dat");
    out.write_line("0");
    out.close();
}

}  // namespace tessaly::alm
