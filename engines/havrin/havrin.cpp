// Stand-in for Havrin, the library of the Part 6 input report (growth goals and notes).
// Its one entry, kr2rpt, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int kr2rpt() { return tessaly::engines::key::write_input_report("kr2rpt"); }
