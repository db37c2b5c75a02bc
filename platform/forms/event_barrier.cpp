/*
 * Runs an event handler and sorts what it throws. A runtime error becomes a message box and
 * control returns to the caller; any other exception goes to fault, which writes one line to
 * standard error and the crash log, tells the user and aborts. The log path is shared state, so
 * set_crash_log must run before a fault for the file to be written.
 */
#include "platform/forms/event_barrier.h"

#include <chrono>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "platform/dialogs/dialogs.h"

namespace tessaly::forms {

namespace {

// A static inside the function is built on first use, so the path can be set or read even during
// static initialisation.
std::string& crash_log_path() {
    static std::string path;
    return path;
}

std::string utc_now() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

[[noreturn]] void fault(std::string_view event, const std::string& kind, const std::string& what) {
    const std::string line = utc_now() + "  " + std::string(event) + ": " + kind + ": " + what + "\n";
    std::fputs(line.c_str(), stderr);
    if (!crash_log_path().empty()) {
        // Appended with plain stdio: the program's own file layer may be what failed.
        if (std::FILE* f = std::fopen(crash_log_path().c_str(), "ab")) {
            std::fputs(line.c_str(), f);
            std::fclose(f);
        }
    }
    // The log is written and closed before this box, so a failure to show it cannot lose the
    // record.
    try {
        dialogs::msgbox("The program met an internal fault and must close.\n" + what +
                            (crash_log_path().empty() ? std::string() : "\n\nThe details are in " + crash_log_path()),
                        dialogs::Buttons::OK, dialogs::Icon::Critical);
    } catch (...) {
        // Telling the user failed as well; the log holds the fault.
    }
    std::abort();
}

std::string type_name(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // __cxa_demangle returns a malloc'ed buffer, so it is freed once copied; on failure it is
    // null, which free accepts.
    std::free(name);
    return out;
}

}  // namespace

void set_crash_log(std::string path) { crash_log_path() = std::move(path); }
const std::string& crash_log() { return crash_log_path(); }

void run_event(std::string_view event, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::runtime_error& e) {
        dialogs::msgbox(std::string("This could not be done:\n") + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation);
    } catch (const std::exception& e) {
        // e is a reference to a polymorphic type, so typeid gives the class actually thrown, such
        // as std::out_of_range.
        fault(event, type_name(typeid(e)), e.what());
    } catch (...) {
        fault(event, "unknown exception", "(no description)");
    }
}

}  // namespace tessaly::forms
