// The settings store reading any INI file, and what it saves into one: a
// value saved reads back as it was, and every other key keeps its value.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/settings/settings.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static settings::IniStore store(fuzz::scratch_folder());
    const std::string app = "ZometApps";
    fuzz::put_file(store.file_of(app).filename().string(), fuzz::bytes_of(data, size));
    const auto before = store.find(app, "VORSK8", "CurrentDirectory");
    store.find(app, "VORSK10", "DownloadDirectory");
    const std::string value = "C:\\Tessaly\\download = [x];\r";
    if (!store.save(app, "VORSK10", "DownloadDirectory", value)) return 0;
    const auto after = store.find(app, "VORSK10", "DownloadDirectory");
    if (!after || *after != value) fuzz::fail("a saved setting", value, after.value_or("<none>"));
    const auto kept = store.find(app, "VORSK8", "CurrentDirectory");
    if (kept != before) fuzz::fail("another setting", before.value_or("<none>"), kept.value_or("<none>"));
    store.remove(app, "VORSK10", "");
    return 0;
}
