/*
 * Keeps the list of printers, the current one and the name of the default, and can fetch the
 * system's printers late. A deferred lookup waits in pending_ until settle() runs it, and
 * take_system_printers() then rebuilds the list through add(). Public members settle before they
 * use the list, except clear(), which drops the lookup, and contains(), which tries the present
 * names first. current_ is null just while the list is empty, and add() refuses a name already
 * there.
 */
#include "platform/print/printers.h"

#include <stdexcept>

#include "platform/print/recording_printer.h"

namespace tessaly::print {

bool same_device_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

namespace {
bool name_matches(const std::string& a, const std::string& b, Match match) {
    return match == Match::Exact ? a == b : same_device_name(a, b);
}
}  // namespace

Printers::Printers() = default;
Printers::~Printers() = default;

int Printers::count() const {
    settle();
    return static_cast<int>(printers_.size());
}

Printer& Printers::at(int index) const {
    if (index < 0 || index >= count()) throw std::out_of_range("printer index out of range");
    return *printers_[static_cast<size_t>(index)];
}

std::string Printers::device_name(int index) const { return at(index).device_name(); }

std::vector<std::string> Printers::device_names() const {
    settle();
    std::vector<std::string> names;
    names.reserve(printers_.size());
    for (const auto& p : printers_) names.push_back(p->device_name());
    return names;
}

int Printers::find_present(const std::string& name, Match match) const {
    for (size_t i = 0; i < printers_.size(); ++i) {
        if (name_matches(printers_[i]->device_name(), name, match)) return static_cast<int>(i);
    }
    return -1;
}

int Printers::find(const std::string& name, Match match) const {
    settle();
    return find_present(name, match);
}

bool Printers::contains(const std::string& name, Match match) const {
    // The system's printers only add names: one already here is an answer.
    return find_present(name, match) >= 0 || find(name, match) >= 0;
}

Printer& Printers::require(const std::string& name, Match match) const {
    int i = find(name, match);
    if (i < 0) throw rt::RuntimeError(err::no_such_printer, "the printer \"" + name + "\" does not exist");
    return at(i);
}

Printer& Printers::current() const {
    settle();
    if (current_) return *current_;
    // Made once and kept, even over clear(), so settings made on it last between calls. It is not
    // in printers_, so count() leaves it out.
    if (!stand_in_) stand_in_ = std::make_shared<RecordingPrinter>("");
    return *stand_in_;
}

std::string Printers::current_name() const { return current().device_name(); }

bool Printers::set_current(const std::string& name, Match match) {
    int i = find(name, match);
    if (i < 0) return false;
    current_ = printers_[static_cast<size_t>(i)];
    return true;
}

PrinterChoice Printers::remember() const { return PrinterChoice{current_name(), current().orientation()}; }

bool Printers::restore(const PrinterChoice& choice) {
    // The switch comes first because the orientation goes to whichever printer is current; if the
    // name is gone, nothing changes.
    if (!set_current(choice.device_name, Match::IgnoreCase)) return false;
    current().set_orientation(choice.orientation);
    return true;
}

std::string Printers::default_name() const {
    settle();
    return default_name_;
}

bool Printers::set_default(const std::string& name) {
    int i = find(name, Match::IgnoreCase);
    if (i < 0) return false;
    // Stores the printer's own spelling: "laser" is kept as "Laser" if the printer is called that.
    default_name_ = printers_[static_cast<size_t>(i)]->device_name();
    return true;
}

bool Printers::add(std::shared_ptr<Printer> printer) {
    settle();
    if (!printer || contains(printer->device_name(), Match::IgnoreCase)) return false;
    printers_.push_back(printer);
    // True only for the first printer of an empty list, which also gives its name to an unset
    // default.
    if (!current_) {
        current_ = printer;
        if (default_name_.empty()) default_name_ = printer->device_name();
    }
    return true;
}

bool Printers::remove(const std::string& name) {
    int i = find(name, Match::Exact);
    if (i < 0) i = find(name, Match::IgnoreCase);
    if (i < 0) return false;
    // Keeps the printer alive past erase(), as it is still compared and asked its name below.
    auto gone = printers_[static_cast<size_t>(i)];
    printers_.erase(printers_.begin() + i);
    // With A, B, C and B both current and default, removing B makes A both. Had C been current, it
    // would stay current and become the default too.
    if (current_ == gone) current_ = printers_.empty() ? nullptr : printers_.front();
    if (same_device_name(default_name_, gone->device_name()))
        default_name_ = current_ ? current_->device_name() : std::string();
    return true;
}

void Printers::clear() {
    pending_ = nullptr;
    printers_.clear();
    current_.reset();
    default_name_.clear();
}

void Printers::reset(const std::vector<std::shared_ptr<Printer>>& printers) {
    clear();
    for (const auto& p : printers) add(p);
}

void Printers::defer_system_printers(std::function<SystemPrinters()> lookup) {
    // Runs a lookup still waiting, so its printers are not lost when pending_ is overwritten.
    settle();
    pending_ = std::move(lookup);
}

void Printers::settle() const {
    if (!pending_) return;
    // The collection is the program's one object and never const itself; the
    // lookup only completes what a reading member is about to read.
    auto& self = const_cast<Printers&>(*this);
    // Taken out before it runs, because add() and set_current() call settle() again and must find
    // nothing pending. It therefore runs once at most, even if it throws.
    auto lookup = std::move(self.pending_);
    self.pending_ = nullptr;
    self.take_system_printers(lookup());
}

void Printers::take_system_printers(SystemPrinters system) {
    if (!system.printers.empty()) {
        // In front of those present, as if added first: the first of them
        // becomes current and default, and a present printer of a name the
        // system also has is not added again.
        std::vector<std::shared_ptr<Printer>> own = std::move(printers_);
        // Empties current_ too, so the first system printer added becomes current and an earlier
        // choice is given up. Present P and X with system X and Y end as X, Y, P, where X is the
        // system's object.
        clear();
        for (auto& p : system.printers) add(std::move(p));
        for (auto& p : own) add(std::move(p));
    }
    // Done even when the system listed no printers; a default name that matches none leaves
    // current and default as they are.
    if (!system.default_name.empty() && set_current(system.default_name, Match::Exact)) set_default(system.default_name);
}

Printers& printers() {
    // Built at the first call, so other static objects can use it while they are being set up.
    static Printers collection;
    return collection;
}

Printer& current_printer() { return printers().current(); }

}  // namespace tessaly::print
