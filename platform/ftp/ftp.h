#pragma once
// FTP download of a file from a configured server: connect (log in), change
// folder, get a file, close, and the server's last answer as text for the
// failure message. Received files land under a temporary name beside the
// target and are renamed over it only when complete, so a broken transfer
// never leaves half a file.
//
// The password comes from the settings store and goes only to the server: it
// is never part of a message, a log line or response_info().
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace tessaly::ftp {

struct Account {
    std::string server;  // "ftp://host[:port]" (ftps:// too); no user or password in it
    std::string user;
    std::string password;
};

// What the web download reads from the settings store.
struct DownloadSettings {
    Account account;
    std::string folder;  // remote folder holding the file
};

// Keys of the web download's settings within their section.
inline constexpr const char* kServerKey = "Server";
inline constexpr const char* kFolderKey = "Folder";
inline constexpr const char* kUserKey = "User";
inline constexpr const char* kPasswordKey = "Password";

DownloadSettings download_settings(const settings::Store& store, const std::string& application,
                                   const std::string& section);

class Client {
public:
    virtual ~Client() = default;
    // Logs in. False on failure, with response_info() telling why.
    virtual bool connect(const Account& account) = 0;
    // Makes `folder` (relative to the login folder; "a/b" allowed) the folder of later gets.
    virtual bool change_folder(const std::string& folder) = 0;
    // Fetches `remote_name` of the current folder into `local_file`.
    virtual bool get(const std::string& remote_name, const std::filesystem::path& local_file) = 0;
    virtual void close() = 0;
    // The server's last answer ("530 Login incorrect."), or why no answer came.
    virtual std::string response_info() const = 0;
    // Called now and then while a command waits, so the screen can stay alive.
    void set_wait_hook(std::function<void()> hook) { wait_hook_ = std::move(hook); }

protected:
    std::function<void()> wait_hook_;
};

// The real client, on libcurl.
class CurlClient : public Client {
public:
    CurlClient();
    ~CurlClient() override;
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    bool connect(const Account& account) override;
    bool change_folder(const std::string& folder) override;
    bool get(const std::string& remote_name, const std::filesystem::path& local_file) override;
    void close() override;
    std::string response_info() const override { return response_; }

    // Seconds to wait for the server to answer a connection (default 30).
    void set_connect_timeout(long seconds) { connect_timeout_ = seconds; }

    // Public for the C callbacks only.
    void note_server_line(const char* data, size_t size);
    void waited();

private:
    bool perform(const std::string& url, bool body, int fd);
    std::string url_of(const std::string& name) const;

    void* curl_ = nullptr;
    Account account_;
    bool connected_ = false;
    std::vector<std::string> folder_;  // path segments, unescaped
    std::string response_;
    std::string last_line_;
    long connect_timeout_ = 30;
};

// Test double: a scripted server. Files are registered by folder and name;
// the log lists every command (with the user name, never the password).
class FakeClient : public Client {
public:
    void set_login(std::string user, std::string password);
    void add_file(const std::string& folder, const std::string& name, std::string bytes);
    // The next command of this kind ("connect", "cd", "get") fails with `answer`.
    void fail_next(const std::string& command, std::string answer);

    bool connect(const Account& account) override;
    bool change_folder(const std::string& folder) override;
    bool get(const std::string& remote_name, const std::filesystem::path& local_file) override;
    void close() override;
    std::string response_info() const override { return response_; }
    const std::vector<std::string>& log() const { return log_; }

private:
    bool scripted_failure(const std::string& command);
    std::string user_, password_;
    std::map<std::string, std::map<std::string, std::string>> files_;
    std::map<std::string, std::string> failures_;
    std::vector<std::string> log_;
    std::string response_;
    std::string folder_;
    bool connected_ = false;
};

// The clients the program makes: CurlClient until a factory is set (tests).
std::unique_ptr<Client> make_client();
void set_client_factory(std::function<std::unique_ptr<Client>()> factory);

}  // namespace tessaly::ftp
