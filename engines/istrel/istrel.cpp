// Stand-in for Istrel, the library of the Part 4 input report (peer group).
// Its one entry, kr3rpt, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int kr3rpt() { return tessaly::engines::key::write_input_report("kr3rpt"); }
