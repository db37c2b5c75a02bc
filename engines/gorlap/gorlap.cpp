// Stand-in for Gorlap, the library of the Part 1 input report (financial data).
// Its one entry, kr1rpt, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int kr1rpt() { return tessaly::engines::key::write_input_report("kr1rpt"); }
