// Stand-in for Jostab, the library of the Part 3 input report (charge-offs,
// recoveries and salaries).
// Its one entry, Jostab, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int Jostab() { return tessaly::engines::key::write_input_report("Jostab"); }
