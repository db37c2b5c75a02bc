/*
 * Spreads each ScreenModule over the registries the program calls through: windows, closers, save
 * and print writers, cross checks and Part 1 rebuilds. A row is checked first and registered
 * after, and clear_screen_modules empties those registries again.
 */
#include "almgui/core/screen_module.h"

#include <stdexcept>

#include "almgui/core/kept_files.h"
#include "almgui/core/window_registry.h"

namespace tessaly::alm {

ScreenModule checks_module(std::string window, std::vector<std::pair<CheckId, CrossCheck>> checks) {
    ScreenModule m;
    m.window = std::move(window);
    m.checks = std::move(checks);
    return m;
}

std::optional<Screen> screen_of(const std::string& window) {
    for (const auto& info : screen_table)
        if (window == info.name) return info.id;
    return std::nullopt;
}

void install_screen_module(const ScreenModule& m) {
    // Both checks come before the first registration, so a rejected module leaves nothing of
    // itself behind. Save writers are keyed by Screen, so a window without one has no place for
    // its writer.
    if (!help_key_of(m.window)) throw std::logic_error("screen module of an unknown window " + m.window);
    const std::optional<Screen> screen = screen_of(m.window);
    if (m.writer && !screen) throw std::logic_error("a writer for " + m.window + ", which keeps no changed flag");
    if (m.install) m.install();
    if (m.open) register_window(m.window, m.open);
    for (const auto& [slot, closer] : m.closers) register_screen(slot, closer);
    // An empty writer is passed on as well: it removes one registered earlier for the same screen.
    if (screen) register_screen_writer(*screen, m.writer);
    register_print_writer(help_key_of(m.window), m.print_writer);
    for (const auto& [id, check] : m.checks) register_cross_check(id, check);
    if (m.part1) set_part1_rebuild(*m.part1, m.rebuild, m.rebuild_sources);
}

void install_screen_modules(const std::vector<ScreenModule>& modules) {
    for (const ScreenModule& m : modules) install_screen_module(m);
}

void clear_screen_modules() {
    clear_window_registry();
    clear_screen_registry();
    clear_screen_writers();
    clear_cross_checks();
    for (Part1 part : part1_order) set_part1_rebuild(part, nullptr);
    clear_skipped_rebuilds();
    clear_file_readers();
}

}  // namespace tessaly::alm
