/*
 * Downloads files over FTP through libcurl, with a scripted double for tests beside it. CurlClient
 * keeps one easy handle from connect to close; connecting, changing folder and fetching each build
 * a URL from the account and the current folder segments and run it through perform, which also
 * settles the text for response_info. The C callbacks pass received bytes to a file descriptor,
 * and server lines and waiting ticks back to the client. A successful connect must come before
 * change_folder or get. Callers obtain either class from make_client and work through the Client
 * interface.
 */
#include "platform/ftp/ftp.h"

#include "platform/runtime/atomic_file.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>

namespace tessaly::ftp {

// A key missing from the store leaves its field empty instead of failing here; CurlClient::connect
// later refuses an empty server address with a message.
DownloadSettings download_settings(const settings::Store& store, const std::string& application,
                                   const std::string& section) {
    DownloadSettings s;
    s.account.server = store.find(application, section, kServerKey).value_or("");
    s.account.user = store.find(application, section, kUserKey).value_or("");
    s.account.password = store.find(application, section, kPasswordKey).value_or("");
    s.folder = store.find(application, section, kFolderKey).value_or("");
    return s;
}

namespace {

// libcurl, and the many libraries it brings (TLS, Kerberos, LDAP, SSH...),
// are loaded when a transfer first needs them, not with the program: the
// download is seldom used and every library loaded at start delays the
// main window. Null when the library cannot be loaded.
struct CurlLibrary {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    // Stays variadic like the real function, so arguments are not converted to the type an option
    // expects: numbers must be passed as long, hence the L suffixes in perform.
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    char* (*easy_escape)(CURL*, const char*, int);
    void (*free)(void*);
};

// F is deduced from the field being filled, so the symbol is cast to exactly that pointer type. A
// missing symbol leaves the field null and returns false.
template <class F>
bool take(void* handle, const char* name, F& to) {
    to = reinterpret_cast<F>(::dlsym(handle, name));
    return to != nullptr;
}

// The static is initialised once, on the first call, and a failure is remembered too: later calls
// return null without trying again. The library handle is not closed after loading, because the
// stored function pointers must stay valid for the rest of the run.
const CurlLibrary* curl_library() {
    static const std::optional<CurlLibrary> library = []() -> std::optional<CurlLibrary> {
        void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return std::nullopt;
        CurlLibrary l{};
        const bool all = take(handle, "curl_global_init", l.global_init) &&
                         take(handle, "curl_easy_init", l.easy_init) &&
                         take(handle, "curl_easy_setopt", l.easy_setopt) &&
                         take(handle, "curl_easy_perform", l.easy_perform) &&
                         take(handle, "curl_easy_cleanup", l.easy_cleanup) &&
                         take(handle, "curl_easy_strerror", l.easy_strerror) &&
                         take(handle, "curl_easy_escape", l.easy_escape) && take(handle, "curl_free", l.free);
        if (!all) return std::nullopt;
        // Runs inside the one-time initialiser, so the global setup comes before any easy handle
        // is made.
        l.global_init(CURL_GLOBAL_DEFAULT);
        return l;
    }();
    return library ? &*library : nullptr;
}

// Changes ASCII letters only, so the result does not depend on the locale and other bytes pass
// through untouched.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Accepts both slash kinds and drops empty segments: "/a//b\c/" gives a, b, c. The leading slash
// is lost here, so change_folder tests for it separately.
std::vector<std::string> split_folder(const std::string& folder) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : folder) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Checks the configured address: an FTP scheme and no credentials of its own
// (they would otherwise end up in curl's error texts).
bool valid_server(const std::string& server, std::string& why) {
    std::string l = lower(server);
    // rfind with position 0 is a prefix test. The result is the length of the scheme, and 0 stands
    // for no match.
    size_t scheme = l.rfind("ftp://", 0) == 0 ? 6 : l.rfind("ftps://", 0) == 0 ? 7 : 0;
    if (!scheme) {
        why = "The download server address must begin with ftp://";
        return false;
    }
    size_t end = server.find('/', scheme);
    std::string authority = server.substr(scheme, end == std::string::npos ? std::string::npos : end - scheme);
    if (authority.empty()) {
        why = "The download server address names no server";
        return false;
    }
    if (authority.find('@') != std::string::npos) {
        why = "The download server address must not hold a user name or password";
        return false;
    }
    return true;
}

// Carries the target descriptor into the write callback and the write error out of it, so perform
// can tell a local disk failure from a transfer failure.
struct Sink {
    int fd = -1;
    bool failed = false;
};

size_t write_to_fd(char* data, size_t size, size_t count, void* user) {
    Sink* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->fd < 0) return bytes;  // a command without a body: nothing to keep
    size_t done = 0;
    // write may accept only part of the block, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply repeated.
    while (done < bytes) {
        ssize_t n = ::write(sink->fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            sink->failed = true;
            return 0;  // makes curl stop with a write error
        }
        done += static_cast<size_t>(n);
    }
    return bytes;
}

// Only what the server says is kept; what we send (USER, PASS) is never looked at.
int on_debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type == CURLINFO_HEADER_IN) static_cast<CurlClient*>(user)->note_server_line(data, size);
    return 0;
}

// Returning 0 lets the transfer go on; most other values would make libcurl abort it. The hook
// therefore has no way to cancel.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    static_cast<CurlClient*>(user)->waited();
    return 0;
}

}  // namespace

CurlClient::CurlClient() = default;

// Cleaning up the handle may still talk to the server and reach the callbacks, which use this
// object, so it has to happen while the members are alive.
CurlClient::~CurlClient() { close(); }

// Each non-empty line replaces the one before, so after a command the final answer remains. Line
// ends are cut because the text is shown in messages.
void CurlClient::note_server_line(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) last_line_ = line;
}

void CurlClient::waited() {
    if (wait_hook_) wait_hook_();
}

std::string CurlClient::url_of(const std::string& name) const {
    std::string url = account_.server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += '/';
    CURL* curl = static_cast<CURL*>(curl_);
    auto escaped = [curl](const std::string& part) {
        char* e = curl_library()->easy_escape(curl, part.c_str(), static_cast<int>(part.size()));
        std::string out = e ? e : "";
        curl_library()->free(e);
        return out;
    };
    for (const std::string& part : folder_) url += escaped(part) + '/';
    if (!name.empty()) url += escaped(name);
    return url;
}

// Runs one request on the kept handle and sets response_ in every outcome. With body false and fd
// -1 it only logs in and enters the folder of the URL. The options that point at locals are set
// anew on each call, since sink and error live only as long as it.
bool CurlClient::perform(const std::string& url, bool body, int fd) {
    CURL* curl = static_cast<CURL*>(curl_);
    const auto setopt = curl_library()->easy_setopt;
    Sink sink;
    sink.fd = fd;
    char error[CURL_ERROR_SIZE] = {0};
    // Cleared first, so that an answer to an earlier command cannot be taken for the answer to
    // this one.
    last_line_.clear();
    setopt(curl, CURLOPT_URL, url.c_str());
    setopt(curl, CURLOPT_USERNAME, account_.user.c_str());
    setopt(curl, CURLOPT_PASSWORD, account_.password.c_str());
    setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    setopt(curl, CURLOPT_NOBODY, body ? 0L : 1L);
    setopt(curl, CURLOPT_WRITEFUNCTION, write_to_fd);
    setopt(curl, CURLOPT_WRITEDATA, &sink);
    setopt(curl, CURLOPT_ERRORBUFFER, error);
    setopt(curl, CURLOPT_VERBOSE, 1L);  // feeds on_debug; nothing is printed
    setopt(curl, CURLOPT_DEBUGFUNCTION, on_debug);
    setopt(curl, CURLOPT_DEBUGDATA, this);
    // libcurl calls the progress callback only when this is off; without it the wait hook would
    // not run.
    setopt(curl, CURLOPT_NOPROGRESS, 0L);
    setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    setopt(curl, CURLOPT_XFERINFODATA, this);
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_CONNECTTIMEOUT, connect_timeout_);
    setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // Together with the next option this gives up on a stalled transfer: less than 1 byte per
    // second over 60 seconds ends it.
    setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    CURLcode rc = curl_library()->easy_perform(curl);
    // The handle outlives this function but the buffer does not, so libcurl must let go of it
    // before the return.
    setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (rc == CURLE_OK && !sink.failed) {
        response_ = last_line_;
        return true;
    }
    // The local write error comes first, as libcurl would report it only in general terms. Next
    // comes a server refusal, a line starting with 4 or 5 such as "550 ...". Otherwise, for
    // instance on a timeout after a friendly greeting, libcurl's own text explains more than the
    // last line.
    if (sink.failed) {
        response_ = "The received file could not be written";
    } else if (!last_line_.empty() && (last_line_[0] == '4' || last_line_[0] == '5')) {
        response_ = last_line_;
    } else {
        std::string why = error[0] ? error : curl_library()->easy_strerror(rc);
        while (!why.empty() && (why.back() == '\n' || why.back() == '.')) why.pop_back();
        response_ = why;
    }
    return false;
}

bool CurlClient::connect(const Account& account) {
    close();
    std::string why;
    if (!valid_server(account.server, why)) {
        response_ = why;
        return false;
    }
    curl_ = curl_library() ? curl_library()->easy_init() : nullptr;
    if (!curl_) {
        response_ = "The FTP library could not be started";
        return false;
    }
    account_ = account;
    folder_.clear();
    // On failure the handle stays allocated until the next connect, close or destruction, while
    // connected_ keeps the other commands from using it.
    connected_ = perform(url_of(""), false, -1);
    return connected_;
}

bool CurlClient::change_folder(const std::string& folder) {
    if (!connected_) {
        response_ = "Not connected to the download server";
        return false;
    }
    std::vector<std::string> previous = folder_;
    std::vector<std::string> parts = split_folder(folder);
    // A leading slash starts again from the login folder; otherwise the segments are applied to
    // the current one. From a, b the path "../c" leads to a, c, and ".." at the top has no effect.
    if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) folder_.clear();
    for (const std::string& p : parts) {
        if (p == "..") {
            if (!folder_.empty()) folder_.pop_back();
        } else if (p != ".") {
            folder_.push_back(p);
        }
    }
    // The new path is kept only if the server accepts it; otherwise later gets go on using the
    // previous folder.
    if (perform(url_of(""), false, -1)) return true;
    folder_ = previous;
    return false;
}

bool CurlClient::get(const std::string& remote_name, const std::filesystem::path& local_file) {
    if (!connected_) {
        response_ = "Not connected to the download server";
        return false;
    }
    if (remote_name.empty() || remote_name.find('/') != std::string::npos) {
        response_ = "\"" + remote_name + "\" is not a file name";
        return false;
    }
    std::filesystem::path folder = local_file.parent_path();
    // A bare file name has no parent path, so it is placed in the current directory.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        response_ = "The folder " + folder.string() + " does not exist";
        return false;
    }
    // The received file gets the mode every file the program writes gets
    // (the user's umask on a new file, an existing file's own mode when it is
    // replaced), not the private mode of a temporary; and the temporary is
    // one of ours, which no listing shows.
    mode_t mode = 0666;
    struct stat st {};
    const bool replacing = ::stat(local_file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replacing) mode = st.st_mode & 07777;
    int fd = -1;
    std::string temp;
    // O_EXCL refuses a name that is already taken, in which case another is tried, up to 100
    // times. Any other error would repeat itself, so it ends the loop. The temporary sits in the
    // target's folder so that the later rename stays on one file system.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / rt::detail::new_temporary_name(local_file.filename().string())).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        response_ = "The folder " + folder.string() + " cannot be written";
        return false;
    }
    // open reduces the mode by the umask: with umask 022 a replaced file of mode 0664 would come
    // out as 0644. This restores the full mode.
    if (replacing) ::fchmod(fd, mode);
    bool ok = perform(url_of(remote_name), true, fd);
    // The data is flushed to disk before the rename, so that after a crash the target name should
    // not point at contents that were never written.
    if (ok && ::fsync(fd) != 0) {
        response_ = "The received file could not be written";
        ok = false;
    }
    // close comes first in the condition so that it runs even after a failure; testing ok second
    // keeps the earlier message.
    if (::close(fd) != 0 && ok) {
        response_ = "The received file could not be written";
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), local_file.c_str()) != 0) {
        response_ = "The received file could not be put in place as " + local_file.string();
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

void CurlClient::close() {
    // A handle exists only if the library was loaded, so curl_library() is not null here.
    // response_ is left alone and can still be read after closing.
    if (curl_) curl_library()->easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = nullptr;
    connected_ = false;
    folder_.clear();
    // The characters are overwritten before the struct is reset, since the assignment alone would
    // not be bound to erase them.
    account_.password.assign(account_.password.size(), '\0');
    account_ = Account{};
}

void FakeClient::set_login(std::string user, std::string password) {
    user_ = std::move(user);
    password_ = std::move(password);
}

// The folder is one exact key, not a path: change_folder must be given the same string, and a
// folder exists only once a file was added to it. Adding the same name again replaces its bytes.
void FakeClient::add_file(const std::string& folder, const std::string& name, std::string bytes) {
    files_[folder][name] = std::move(bytes);
}

void FakeClient::fail_next(const std::string& command, std::string answer) { failures_[command] = std::move(answer); }

// Uses up the failure it finds, so the command fails once and then behaves normally. Only one
// failure is held per command; a second fail_next replaces the first.
bool FakeClient::scripted_failure(const std::string& command) {
    auto it = failures_.find(command);
    if (it == failures_.end()) return false;
    response_ = it->second;
    failures_.erase(it);
    return true;
}

bool FakeClient::connect(const Account& account) {
    // Logged before any check, so that failed attempts appear in the log as well.
    log_.push_back("connect " + account.user + " " + account.server);
    connected_ = false;
    folder_.clear();
    if (scripted_failure("connect")) return false;
    if (account.user != user_ || account.password != password_) {
        response_ = "530 Login incorrect.";
        return false;
    }
    response_ = "230 Login successful.";
    connected_ = true;
    return true;
}

bool FakeClient::change_folder(const std::string& folder) {
    log_.push_back("cd " + folder);
    if (scripted_failure("cd")) return false;
    if (!connected_ || !files_.count(folder)) {
        response_ = "550 Failed to change directory.";
        return false;
    }
    folder_ = folder;
    response_ = "250 Directory successfully changed.";
    return true;
}

bool FakeClient::get(const std::string& remote_name, const std::filesystem::path& local_file) {
    log_.push_back("get " + remote_name + " " + local_file.string());
    if (scripted_failure("get")) return false;
    // Until change_folder succeeds folder_ is empty, so files registered under an empty folder
    // name can be fetched right after login.
    auto folder = files_.find(folder_);
    if (!connected_ || folder == files_.end() || !folder->second.count(remote_name)) {
        response_ = "550 Failed to open file.";
        return false;
    }
    std::filesystem::path temp = local_file;
    temp += ".part";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << folder->second[remote_name];
        if (!out) {
            response_ = "The folder " + local_file.parent_path().string() + " does not exist";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, local_file, ec);
    response_ = "226 Transfer complete.";
    return !ec;
}

void FakeClient::close() {
    log_.push_back("close");
    connected_ = false;
}

namespace {
std::function<std::unique_ptr<Client>()> g_factory;
}

std::unique_ptr<Client> make_client() {
    if (g_factory) return g_factory();
    return std::make_unique<CurlClient>();
}

// Passing an empty function brings CurlClient back, so a test can undo its own factory.
void set_client_factory(std::function<std::unique_ptr<Client>()> factory) { g_factory = std::move(factory); }

}  // namespace tessaly::ftp
