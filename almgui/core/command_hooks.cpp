/*
 * Holds the installed commands in function-local statics, so that a setter called during another
 * unit's static start-up finds its slot already built. Readers get a reference to the slot itself,
 * so a later install shows through it.
 */
#include "almgui/core/command_hooks.h"

#include <utility>

namespace tessaly::alm {

namespace {

ImportDriver& investments_driver() {
    static ImportDriver d;
    return d;
}
ImportDriver& mbls_driver() {
    static ImportDriver d;
    return d;
}
std::function<void()>& print_data_hook() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& open_screens_follower() {
    static std::function<void()> f;
    return f;
}

}  // namespace

void set_import_investments_driver(ImportDriver driver) { investments_driver() = std::move(driver); }
void set_import_mbls_driver(ImportDriver driver) { mbls_driver() = std::move(driver); }
const ImportDriver& import_driver(bool business_loans) { return business_loans ? mbls_driver() : investments_driver(); }

void set_print_data_command(std::function<void()> command) { print_data_hook() = std::move(command); }
const std::function<void()>& print_data_command() { return print_data_hook(); }

void set_open_screens_follower(std::function<void()> follow) { open_screens_follower() = std::move(follow); }
void follow_open_screens() {
    // An empty std::function throws when called, so without a follower this does nothing.
    if (open_screens_follower()) open_screens_follower()();
}

}  // namespace tessaly::alm
