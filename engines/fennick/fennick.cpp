// Stand-in for Fennick, the library of the Part 2 input report (year-to-date income).
// Its one entry, Fennick, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int Fennick() { return tessaly::engines::key::write_input_report("Fennick"); }
