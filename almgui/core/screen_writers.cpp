/*
 * Holds the save writers by Screen and the print writers by help key, in two separate maps. An
 * empty function is never stored, so an entry in a map means a writer that can be called.
 */
#include "almgui/core/screen_writers.h"

#include <map>

namespace tessaly::alm {

namespace {
// A static inside the function is built at first use, so registering works however early it
// happens.
std::map<Screen, ScreenWriter>& writers() {
    static std::map<Screen, ScreenWriter> table;
    return table;
}
std::map<std::string, ScreenWriter>& print_writers() {
    static std::map<std::string, ScreenWriter> table;
    return table;
}
}  // namespace

void register_screen_writer(Screen screen, ScreenWriter writer) {
    if (!writer) {
        writers().erase(screen);
        return;
    }
    writers()[screen] = std::move(writer);
}

bool has_screen_writer(Screen screen) { return writers().count(screen) != 0; }

ScreenWriter screen_writer(Screen screen) {
    // Looked up with find, since operator[] would add an empty entry and has_screen_writer would
    // then answer true.
    auto it = writers().find(screen);
    return it == writers().end() ? ScreenWriter{} : it->second;
}

void register_print_writer(const std::string& help_key, ScreenWriter writer) {
    if (!writer) {
        print_writers().erase(help_key);
        return;
    }
    print_writers()[help_key] = std::move(writer);
}

ScreenWriter print_writer(const std::string& help_key) {
    auto it = print_writers().find(help_key);
    return it == print_writers().end() ? ScreenWriter{} : it->second;
}

std::string missing_writer_message(const std::string& what) {
    return "The changes in " + what +
           " cannot be written: this version of the program has no writer for that screen.\n"
           "Close the screen without saving its changes, then try again.";
}

void clear_screen_writers() {
    writers().clear();
    print_writers().clear();
}

}  // namespace tessaly::alm
