#include "platform/runtime/state_reset.h"

#include <vector>

namespace tessaly::rt {

namespace {

struct Reset {
    const char* name;
    void (*reset)();
};

// Built on first use: registrations run from other files' static initialisers.
std::vector<Reset>& resets() {
    static std::vector<Reset> all;
    return all;
}

}  // namespace

bool register_state_reset(const char* name, void (*reset)()) {
    resets().push_back({name, reset});
    return true;
}

void reset_registered_state() {
    for (const Reset& r : resets()) r.reset();
}

}  // namespace tessaly::rt
