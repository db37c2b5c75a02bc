#pragma once
// The close-all of both programs: a registry of the places that can hold
// unsaved data (a screen, or a table one screen opens) and a walk that closes
// the open ones in a fixed order. Each program gives its own order, the open
// flag of each place and whether a Cancel there stops the walk: Palvera's
// close-all stops at the first place that stays open; Ostrina's stops only in
// its first three places and closes the rest whatever each answers.
#include <functional>
#include <map>
#include <vector>

namespace tessaly::forms {
class Form;
}

namespace tessaly::common {

// What closing a screen came to.
enum class CloseResult {
    Closed,      // the screen is unloaded (saved, discarded or unchanged)
    Cancelled,   // Cancel at its save prompt: it stays open
    SaveFailed,  // Yes at its save prompt, but its check refused the save: it stays open
};

struct ScreenCloser {
    // True while the screen is loaded. Empty: the place's own open flag.
    std::function<bool()> is_open;
    // Unloads the screen, running its save prompt.
    std::function<CloseResult()> close;
};

// The closers of one program, by place number.
class CloseRegistry {
public:
    // Registers (or replaces) a closer; one without a close function removes it.
    void set(int place, ScreenCloser closer);
    void remove(int place) { closers_.erase(place); }
    bool has(int place) const { return closers_.count(place) != 0; }
    void clear() { closers_.clear(); }
    // The registered closer; nullptr when there is none.
    const ScreenCloser* find(int place) const;

private:
    std::map<int, ScreenCloser> closers_;
};

// One place of a close order.
struct ClosePlace {
    int place = 0;
    // The place's open flag, read when its closer has no is_open.
    std::function<bool()> open_flag;
    // A place that stays open (Cancel, a refused save, a handler that kept
    // it) stops the walk; otherwise the walk goes on with the next place.
    bool cancel_stops = true;
};

// Closes every open registered place in order. Clears close_cancelled first
// and sets it when a place stays open; stops there when that place says so.
void close_places(const CloseRegistry& registry, const std::vector<ClosePlace>& order, bool& close_cancelled);

// Unloads a form through its QueryUnload/Unload handlers: Closed once it is
// gone (or was never loaded), Cancelled after a Cancel at its prompt (the
// prompt set close_cancelled), SaveFailed when it stayed open for any other
// reason.
CloseResult close_form(forms::Form& form, const bool& close_cancelled);

}  // namespace tessaly::common
