#include "common/work_lock.h"

#include "common/data_files.h"
#include "common/messages.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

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

}  // namespace tessaly::common
