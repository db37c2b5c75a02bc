#include "common/close_loop.h"

#include "platform/forms/form.h"

namespace tessaly::common {

void CloseRegistry::set(int place, ScreenCloser closer) {
    if (!closer.close) {
        closers_.erase(place);
        return;
    }
    closers_[place] = std::move(closer);
}

const ScreenCloser* CloseRegistry::find(int place) const {
    auto it = closers_.find(place);
    return it == closers_.end() ? nullptr : &it->second;
}

void close_places(const CloseRegistry& registry, const std::vector<ClosePlace>& order, bool& close_cancelled) {
    close_cancelled = false;
    for (const ClosePlace& place : order) {
        const ScreenCloser* found = registry.find(place.place);
        if (!found) continue;
        // Copy: a screen's unload may register or unregister closers.
        ScreenCloser closer = *found;
        auto open = [&] {
            if (closer.is_open) return closer.is_open();
            return place.open_flag ? place.open_flag() : false;
        };
        if (!open()) continue;
        const bool cancelled_before = close_cancelled;
        const CloseResult result = closer.close();
        // A screen that stays open for any reason is kept as a Cancel keeps
        // it, so nothing goes on with its edits unsaved.
        const bool kept = result != CloseResult::Closed || (close_cancelled && !cancelled_before) || open();
        if (!kept) continue;
        close_cancelled = true;
        if (place.cancel_stops) return;
    }
}

CloseResult close_form(forms::Form& form, const bool& close_cancelled) {
    if (!form.loaded() || form.unload()) return CloseResult::Closed;
    return close_cancelled ? CloseResult::Cancelled : CloseResult::SaveFailed;
}

}  // namespace tessaly::common
