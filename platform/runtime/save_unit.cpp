#include "platform/runtime/save_unit.h"

#include <algorithm>
#include <memory>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/errors.h"

namespace tessaly::rt {

SaveUnit::~SaveUnit() { discard(); }

TextWriter& SaveUnit::add(TextWriter writer) {
    if (done_) throw RuntimeError(err::bad_file_name, writer.path());
    writers_.push_back(std::make_unique<TextWriter>(std::move(writer)));
    return *writers_.back();
}

void SaveUnit::add(const std::string& path, std::string_view bytes, Durability durability) {
    add(TextWriter(path, OpenMode::Output, durability)).write_bytes(bytes);
}

void SaveUnit::commit() {
    if (done_) return;
    done_ = true;
    try {
        for (auto& w : writers_) w->prepare_close();
    } catch (...) {
        // Nothing is renamed yet: every target still holds its old bytes.
        writers_.clear();
        throw;
    }
    // The renames are made durable together: one sync of each folder once
    // every file of the unit is in place, instead of one per file.
    std::vector<std::string> folders;
    for (auto& w : writers_) {
        const std::string folder = detail::parent_of(w->publish_close(false));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    writers_.clear();
    for (const std::string& folder : folders) detail::sync_folder(folder);
}

void SaveUnit::discard() {
    done_ = true;
    for (auto& w : writers_) w->discard();
    writers_.clear();
}

}  // namespace tessaly::rt
