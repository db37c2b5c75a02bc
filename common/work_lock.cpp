#include "common/work_lock.h"

#include "common/data_files.h"
#include "common/messages.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::common {

namespace {
std::string lock_path() { return rt::join(program_folder, work_lock_file_name); }
}  // namespace

std::optional<rt::FileLock> take_work_lock(const std::string& title) {
    try {
        if (auto lock = rt::FileLock::try_lock(lock_path())) return lock;
        tell(work_lock_busy_message, title);
    } catch (const rt::RuntimeError& e) {
        tell(std::string("The program folder cannot be locked for this work:\n") + e.what(), title);
    }
    return std::nullopt;
}

std::optional<rt::FileLock> try_work_lock() {
    try {
        return rt::FileLock::try_lock(lock_path());
    } catch (const rt::RuntimeError&) {
        return std::nullopt;
    }
}

void settle_program_folder(const std::optional<rt::FileLock>& work,
                           const std::function<void(const std::string& folder)>& settle_units) {
    if (work) {
        // The units first, so that the sweep leaves none half-renamed.
        settle_units(program_folder);
        rt::remove_stale_temporaries(program_folder);
    }
    // The own folders, which a restore writes as one unit (the workbooks of
    // both programs, the key data): a restore killed before its note
    // reached the list of copies under way is settled here all the same.
    for (const std::string& own : rt::list(program_folder, "*", rt::EntryKind::Folders)) {
        if (!is_program_own_entry(own)) continue;
        rt::EntryType type = rt::EntryType::Missing;
        const std::string folder = rt::resolve(program_folder, own, type);
        if (type != rt::EntryType::Folder) continue;
        rt::recover_interrupted_units(folder);
        rt::remove_stale_temporaries(folder);
    }
}

}  // namespace tessaly::common
