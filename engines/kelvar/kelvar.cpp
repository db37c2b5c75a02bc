// Stand-in for Kelvar, the library of the Part 5 input report (historical ALM results).
// Its one entry, krhisrpt, takes no arguments and writes temp.out from the
// print copy that Print Data staged (engines/keyratio/input_reports.h).
#include "engines/keyratio/input_reports.h"

TESSALY_ENGINE_ENTRY int krhisrpt() { return tessaly::engines::key::write_input_report("krhisrpt"); }
