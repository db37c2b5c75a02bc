// Stand-in for the outside key-ratio engine Saltrim. Its one entry, ratio,
// takes no arguments, like the real engine: it reads the key data that
// Ostrina's run staged in the working folder and leaves there the reports of
// View Reports and the report sets, the chart files krinput.grf and
// krratio.grf, keyratio.xrpt, and donekey.rpt last (ratio_outputs.h).
#include "engines/saltrim/ratio_outputs.h"

TESSALY_ENGINE_ENTRY int ratio() {
    namespace key = tessaly::engines::key;
    const key::fs::path folder = tessaly::engines::program_folder();
    const key::Staged staged = key::Staged::from_folder(folder, key::ratio_input_files());
    const key::RatioRun run(staged);
    for (const auto& [name, bytes] : run.outputs()) {
        // The completion mark only follows outputs that are all there.
        if (!tessaly::engines::write_whole(folder / name, bytes)) return 1;
    }
    return 0;
}
