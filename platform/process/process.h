#pragma once
// Starting outside programs. A program is always started with its arguments
// as separate words (never through a shell), so a file name with blanks,
// quotes or semicolons stays one argument and cannot become a command.
// Documents are opened with the desktop's registered program (xdg-open).
#include <string>
#include <vector>

namespace tessaly::process {

struct StartRequest {
    // A path, or a bare name looked up on PATH.
    std::string program;
    std::vector<std::string> arguments;
    // Empty: the child starts in our own current folder.
    std::string working_folder;
    // Requests kept from the old start calls; a Linux desktop gives the
    // starter no say over them, so they are recorded, not enforced.
    bool minimised = false;
    bool no_focus = false;
};

struct Started {
    bool ok = false;
    int pid = 0;
    // Why the start failed, for a message box; empty on success.
    std::string message;
    explicit operator bool() const { return ok; }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program detached: we never wait for it, and it outlives us.
    virtual Started start(const StartRequest& request) = 0;
    // Opens a document with the program the desktop has registered for it.
    virtual Started open_document(const std::string& path) = 0;
};

// Starts real processes with posix_spawn.
class SpawnLauncher : public Launcher {
public:
    Started start(const StartRequest& request) override;
    Started open_document(const std::string& path) override;
};

// Test double: records every request and starts nothing.
class RecordingLauncher : public Launcher {
public:
    struct Call {
        bool document = false;  // open_document rather than start
        StartRequest request;   // for a document: program "xdg-open", the path as its one argument
    };
    Started start(const StartRequest& request) override;
    Started open_document(const std::string& path) override;

    // Makes every later call fail with this message (empty: succeed again).
    void fail_with(std::string message) { failure_ = std::move(message); }
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::string failure_;
};

// The launcher in force: a SpawnLauncher until another is set.
Launcher& launcher();
void set_launcher(Launcher* l);  // not owned; nullptr puts the standard one back

// Shorthands on the launcher in force.
Started start_detached(const StartRequest& request);
Started open_document(const std::string& path);

}  // namespace tessaly::process
