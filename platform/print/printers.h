#pragma once
// The runtime's Printers collection and its current Printer: the system's
// printers in the system's order (the Qt layer fills it from the print
// support, tests from recording printers), one of which is current. Callers
// switch the current printer by device name for the time of one print and
// switch back by the remembered name afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printer.h"

namespace tessaly::print {

// What the system's print support lists: its printers in its order, and the
// name of its default printer (empty when it has none).
struct SystemPrinters {
    std::vector<std::shared_ptr<Printer>> printers;
    std::string default_name;
};

// How a device name is compared.
enum class Match { IgnoreCase, Exact };

// What to switch back to after a print.
struct PrinterChoice {
    std::string device_name;
    Orientation orientation = Orientation::Portrait;
};

class Printers {
public:
    Printers();
    ~Printers();

    int count() const;
    // Printer i, 0 <= i < count() (std::out_of_range otherwise).
    Printer& at(int index) const;
    std::string device_name(int index) const;
    std::vector<std::string> device_names() const;

    // Index of the first printer with that name; -1 when there is none.
    int find(const std::string& name, Match match = Match::IgnoreCase) const;
    bool contains(const std::string& name, Match match = Match::IgnoreCase) const;
    // The printer with that name; throws rt::RuntimeError err::no_such_printer
    // naming the printer when the system has none of that name.
    Printer& require(const std::string& name, Match match = Match::IgnoreCase) const;

    // The current printer. With an empty collection a stand-in recording
    // printer named "" is current, so printing code never meets a null printer.
    Printer& current() const;
    std::string current_name() const;
    // Makes the first printer of that name current; false (and the current
    // printer unchanged) when there is none.
    bool set_current(const std::string& name, Match match = Match::IgnoreCase);

    // The current printer's name and orientation, and the way back to them:
    // restore() makes that printer current (by name, ignoring case) and gives
    // it the remembered orientation; false when it is gone.
    PrinterChoice remember() const;
    bool restore(const PrinterChoice& choice);

    // The system's default printer (the one a chart kit prints to when given
    // no name). Starts as the current printer of the first fill.
    std::string default_name() const;
    bool set_default(const std::string& name);

    // Filling (the Qt layer and tests). add() appends; a printer of a name
    // already present (ignoring case) replaces nothing and is not added.
    bool add(std::shared_ptr<Printer> printer);
    bool remove(const std::string& name);
    // Empties the collection; the first printer added afterwards becomes current.
    void clear();
    // clear() and add() each printer; the first becomes current and default.
    void reset(const std::vector<std::shared_ptr<Printer>>& printers);
    // Asking the system for its printers is slow (the print service is
    // contacted), and start-up only needs to know that a printer the program
    // added itself is there. The lookup is therefore run at the first use of
    // the collection that needs the system's printers; its printers then stand
    // in front of those already present, and the collection ends as if they had
    // been added first: the first of them current and default, then the
    // system's default current and default when it is one of them. A present
    // printer of a name the system also has gives way to the system's.
    // contains() of a name already present answers without the lookup; clear()
    // and reset() drop a lookup not yet run.
    void defer_system_printers(std::function<SystemPrinters()> lookup);

private:
    // Runs a deferred lookup once; every member that reads or changes the
    // collection calls it first.
    void settle() const;
    // find() among the printers already present, without the lookup.
    int find_present(const std::string& name, Match match) const;
    void take_system_printers(SystemPrinters system);

    std::function<SystemPrinters()> pending_;
    std::vector<std::shared_ptr<Printer>> printers_;
    std::shared_ptr<Printer> current_;
    std::string default_name_;
    mutable std::shared_ptr<Printer> stand_in_;
};

// The program's one collection.
Printers& printers();

// Shorthand for printers().current().
Printer& current_printer();

// Case-insensitive comparison of device names (ASCII letters only, as the
// single-byte names are compared).
bool same_device_name(const std::string& a, const std::string& b);

}  // namespace tessaly::print
