/*
 * Reads each matching file of the program folder whole, stages it under the same name in one save
 * unit and commits them together. The bytes a target already holds are kept in memory beforehand,
 * so that after a failure the list can be walked backwards and each changed output put back. An
 * empty result means success.
 */
#include "common/output_copy.h"

#include <utility>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::common {

std::optional<OutputCopyFailure> copy_outputs_as_one_unit(const std::string& target_folder,
                                                          const std::vector<std::string>& extensions) {
    struct Replaced {
        std::string path;
        std::optional<std::string> old;  // none: the file is new
    };
    std::vector<Replaced> replaced;
    try {
        rt::SaveUnit unit;
        for (const std::string& ext : extensions) {
            for (const std::string& name : rt::list(program_folder, "*." + ext, rt::EntryKind::Files)) {
                const std::string target = rt::resolve(target_folder, name);
                std::optional<std::string> old;
                // Must be read before the commit replaces it. An empty old file is kept as an
                // empty string, which differs from no file.
                if (rt::exists_file(target)) old = rt::read_whole_file(target);
                unit.add(target, rt::read_whole_file(rt::join(program_folder, name)));
                replaced.push_back({target, std::move(old)});
            }
        }
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        // Most failures come before the first rename and leave every output
        // as it was; a rename that fails half-way is undone here.
        OutputCopyFailure failure{e.what(), {}};
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
            // Each output has its own attempt, so one that fails is noted and the rest are still
            // tried.
            const rt::Result<void> back = rt::attempt([&] {
                const bool present = rt::exists_file(it->path);
                if (it->old) {
                    // Compared first, so an output the commit never reached is not written again.
                    if (!present || rt::read_whole_file(it->path) != *it->old) rt::write_whole_file(it->path, *it->old);
                } else if (present) {
                    rt::remove_file(it->path);
                }
            });
            if (!back) failure.not_restored += "\n" + back.error().message;
        }
        return failure;
    }
    return std::nullopt;
}

}  // namespace tessaly::common
