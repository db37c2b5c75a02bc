#include "platform/runtime/save_unit.h"

#include <memory>

#include "platform/runtime/errors.h"

namespace tessaly::rt {

SaveUnit::~SaveUnit() { discard(); }

TextWriter& SaveUnit::add(TextWriter writer) {
    if (done_) throw RuntimeError(err::bad_file_name, writer.path());
    writers_.push_back(std::make_unique<TextWriter>(std::move(writer)));
    return *writers_.back();
}

void SaveUnit::add(const std::string& path, std::string_view bytes) { add(TextWriter(path)).write_bytes(bytes); }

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
    for (auto& w : writers_) w->publish_close();
    writers_.clear();
}

void SaveUnit::discard() {
    done_ = true;
    for (auto& w : writers_) w->discard();
    writers_.clear();
}

}  // namespace tessaly::rt
