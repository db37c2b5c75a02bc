#include "platform/ftp/ftp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "tests/support/test_support.h"

using namespace tessaly::ftp;
using tessaly::test::TempDir;

namespace {

// A small FTP server on the loopback interface: enough of the protocol for
// libcurl's download (login, PWD, CWD, EPSV/PASV, TYPE, SIZE, RETR, QUIT).
class MiniFtpServer {
public:
    std::string user = "analyst";
    std::string password = "pw-123";
    // folder ("" is the login folder, else "a/b") -> name -> bytes
    std::map<std::string, std::map<std::string, std::string>> files;
    // RETR sends only this many bytes and then drops the data connection (-1: all).
    long cut_after = -1;

    MiniFtpServer() {
        listener_ = listen_on(0, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~MiniFtpServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "ftp://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> commands() {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

private:
    static int listen_on(int port, int& bound) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        bound = ntohs(a.sin_port);
        return fd;
    }
    static void send_all(int fd, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    bool wait_readable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }
    void serve() {
        while (wait_readable(listener_)) {
            int c = ::accept(listener_, nullptr, nullptr);
            if (c >= 0) session(c);
        }
    }
    void session(int c) {
        send_all(c, "220 Mini FTP ready.\r\n");
        std::string buffer, given_user, cwd;
        bool logged_in = false;
        int data_listener = -1;
        for (;;) {
            size_t eol;
            while ((eol = buffer.find("\r\n")) == std::string::npos) {
                if (!wait_readable(c)) return finish(c, data_listener);
                char chunk[512];
                ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
                if (n <= 0) return finish(c, data_listener);
                buffer.append(chunk, static_cast<size_t>(n));
            }
            std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 2);
            std::string verb = line.substr(0, line.find(' '));
            std::string arg = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : "";
            {
                std::lock_guard<std::mutex> lock(mutex_);
                commands_.push_back(verb == "PASS" ? "PASS ****" : line);
            }
            if (verb == "USER") {
                given_user = arg;
                send_all(c, "331 Password required.\r\n");
            } else if (verb == "PASS") {
                logged_in = given_user == user && arg == password;
                send_all(c, logged_in ? "230 Login successful.\r\n" : "530 Login incorrect.\r\n");
            } else if (!logged_in) {
                send_all(c, "530 Please login with USER and PASS.\r\n");
            } else if (verb == "PWD") {
                send_all(c, "257 \"/\" is the current directory\r\n");
            } else if (verb == "CWD") {
                std::string next = arg == "/" ? "" : arg[0] == '/' ? arg.substr(1) : cwd.empty() ? arg : cwd + "/" + arg;
                if (files.count(next)) {
                    cwd = next;
                    send_all(c, "250 Directory successfully changed.\r\n");
                } else {
                    send_all(c, "550 Failed to change directory.\r\n");
                }
            } else if (verb == "EPSV" || verb == "PASV") {
                if (data_listener >= 0) ::close(data_listener);
                int port = 0;
                data_listener = listen_on(0, port);
                if (verb == "EPSV")
                    send_all(c, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n");
                else
                    send_all(c, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                                    std::to_string(port % 256) + ")\r\n");
            } else if (verb == "TYPE") {
                send_all(c, "200 Switching to Binary mode.\r\n");
            } else if (verb == "SIZE" || verb == "RETR") {
                auto folder = files.find(cwd);
                if (folder == files.end() || !folder->second.count(arg)) {
                    send_all(c, "550 Failed to open file.\r\n");
                    continue;
                }
                const std::string& bytes = folder->second[arg];
                if (verb == "SIZE") {
                    send_all(c, "213 " + std::to_string(bytes.size()) + "\r\n");
                    continue;
                }
                send_all(c, "150 Opening BINARY mode data connection.\r\n");
                if (data_listener < 0 || !wait_readable(data_listener)) return finish(c, data_listener);
                int d = ::accept(data_listener, nullptr, nullptr);
                bool cut = cut_after >= 0 && static_cast<size_t>(cut_after) < bytes.size();
                send_all(d, cut ? bytes.substr(0, static_cast<size_t>(cut_after)) : bytes);
                ::close(d);
                ::close(data_listener);
                data_listener = -1;
                send_all(c, cut ? "426 Connection closed; transfer aborted.\r\n" : "226 Transfer complete.\r\n");
            } else if (verb == "QUIT") {
                send_all(c, "221 Goodbye.\r\n");
                return finish(c, data_listener);
            } else {
                send_all(c, "502 Command not implemented.\r\n");
            }
        }
    }
    void finish(int c, int data_listener) {
        if (data_listener >= 0) ::close(data_listener);
        ::close(c);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> commands_;
};

class CurlDownload : public ::testing::Test {
protected:
    MiniFtpServer server;
    TempDir local;
    CurlClient client;
    Account account() const { return {server.url(), server.user, server.password}; }
    void SetUp() override {
        server.files[""] = {};
        server.files["rates"] = {};
        server.files["rates/2024"] = {{"adjust.dat", " 1.25 \r\n 3.5 \r\n"}};
        client.set_connect_timeout(5);
    }
};

bool no_temporaries(const std::filesystem::path& folder, const std::string& keep) {
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename() != keep) return false;
    return true;
}

}  // namespace

TEST_F(CurlDownload, FetchesFileIntoPlaceAndReportsServerAnswer) {
    int waits = 0;
    client.set_wait_hook([&] { ++waits; });
    ASSERT_TRUE(client.connect(account())) << client.response_info();
    ASSERT_TRUE(client.change_folder("rates/2024")) << client.response_info();
    ASSERT_TRUE(client.get("adjust.dat", local / "adjust.dat")) << client.response_info();
    EXPECT_EQ(local.read("adjust.dat"), " 1.25 \r\n 3.5 \r\n");
    EXPECT_EQ(client.response_info(), "226 Transfer complete.");
    EXPECT_TRUE(no_temporaries(local.path(), "adjust.dat"));
    EXPECT_GT(waits, 0);
    client.close();
    // The password went to the server and nowhere else.
    for (const std::string& c : server.commands()) EXPECT_EQ(c.find(server.password), std::string::npos) << c;
}

// A received file is one of the scenario's files like any other: it gets the
// mode a file the program writes gets (what the umask leaves of 0666), not
// the private mode of a temporary, and a replaced file keeps its own mode.
TEST_F(CurlDownload, TheFileGetsTheModeOfTheFilesTheProgramWrites) {
    const mode_t old_mask = ::umask(022);
    ASSERT_TRUE(client.connect(account())) << client.response_info();
    ASSERT_TRUE(client.change_folder("rates/2024")) << client.response_info();
    ASSERT_TRUE(client.get("adjust.dat", local / "adjust.dat")) << client.response_info();
    struct stat st {};
    ASSERT_EQ(::stat((local / "adjust.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    ASSERT_EQ(::chmod((local / "adjust.dat").c_str(), 0664), 0);
    ASSERT_TRUE(client.get("adjust.dat", local / "adjust.dat")) << client.response_info();
    ASSERT_EQ(::stat((local / "adjust.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_TRUE(no_temporaries(local.path(), "adjust.dat"));
    client.close();
    ::umask(old_mask);
}

TEST_F(CurlDownload, WrongPasswordEndsWithTheServersRefusal) {
    Account a = account();
    a.password = "wrong";
    EXPECT_FALSE(client.connect(a));
    EXPECT_EQ(client.response_info(), "530 Login incorrect.");
    EXPECT_FALSE(client.get("adjust.dat", local / "adjust.dat"));
    EXPECT_FALSE(std::filesystem::exists(local / "adjust.dat"));
}

TEST_F(CurlDownload, MissingRemoteFolderOrFileFailsWithServerAnswer) {
    ASSERT_TRUE(client.connect(account()));
    EXPECT_FALSE(client.change_folder("nosuch"));
    EXPECT_EQ(client.response_info(), "550 Failed to change directory.");
    ASSERT_TRUE(client.change_folder("rates"));
    EXPECT_FALSE(client.get("adjust.dat", local / "adjust.dat"));
    EXPECT_EQ(client.response_info().substr(0, 3), "550");
    EXPECT_TRUE(no_temporaries(local.path(), ""));
}

TEST_F(CurlDownload, BrokenTransferKeepsTheOldFile) {
    local.write("adjust.dat", "old rates\r\n");
    server.cut_after = 4;
    ASSERT_TRUE(client.connect(account()));
    ASSERT_TRUE(client.change_folder("rates/2024"));
    EXPECT_FALSE(client.get("adjust.dat", local / "adjust.dat"));
    EXPECT_FALSE(client.response_info().empty());
    EXPECT_EQ(local.read("adjust.dat"), "old rates\r\n");
    EXPECT_TRUE(no_temporaries(local.path(), "adjust.dat"));
}

TEST_F(CurlDownload, MissingLocalFolderFailsBeforeAnyTransfer) {
    ASSERT_TRUE(client.connect(account()));
    ASSERT_TRUE(client.change_folder("rates/2024"));
    EXPECT_FALSE(client.get("adjust.dat", local / "webdown" / "adjust.dat"));
    EXPECT_NE(client.response_info().find("webdown"), std::string::npos) << client.response_info();
}

TEST(CurlClientAddress, RefusesWhatIsNotAPlainFtpServer) {
    struct Case {
        const char* server;
        const char* why;
    } cases[] = {
        {"http://example.com", "must begin with ftp://"},
        {"file:///etc", "must begin with ftp://"},
        {"ftp://user:secret@example.com", "must not hold a user name or password"},
        {"ftp://", "names no server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        CurlClient client;
        EXPECT_FALSE(client.connect({c.server, "u", "p"}));
        EXPECT_NE(client.response_info().find(c.why), std::string::npos) << client.response_info();
        EXPECT_EQ(client.response_info().find("secret"), std::string::npos);
    }
}

TEST(CurlClientAddress, NoServerListeningIsAClearFailure) {
    int port = 0;
    {
        // A port that was free a moment ago and has no listener now.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::close(fd);
    }
    CurlClient client;
    client.set_connect_timeout(5);
    EXPECT_FALSE(client.connect({"ftp://127.0.0.1:" + std::to_string(port), "u", "p-secret"}));
    EXPECT_FALSE(client.response_info().empty());
    EXPECT_EQ(client.response_info().find("p-secret"), std::string::npos);
}

TEST(DownloadSettingsTest, ReadsTheFourValuesFromTheStore) {
    TempDir dir;
    tessaly::settings::IniStore store(dir.path());
    store.save("ZometApps", "WebDownload", kServerKey, "ftp://rates.example.com");
    store.save("ZometApps", "WebDownload", kFolderKey, "pub/rates");
    store.save("ZometApps", "WebDownload", kUserKey, "cu123");
    store.save("ZometApps", "WebDownload", kPasswordKey, "pw");
    DownloadSettings s = download_settings(store, "ZometApps", "WebDownload");
    EXPECT_EQ(s.account.server, "ftp://rates.example.com");
    EXPECT_EQ(s.folder, "pub/rates");
    EXPECT_EQ(s.account.user, "cu123");
    EXPECT_EQ(s.account.password, "pw");
    DownloadSettings none = download_settings(store, "ZometApps", "Other");
    EXPECT_TRUE(none.account.server.empty());
}

TEST(FakeClientTest, ScriptsLoginFoldersFilesAndFailures) {
    TempDir local;
    FakeClient fake;
    fake.set_login("cu", "pw");
    fake.add_file("pub", "adjust.dat", "data");
    set_client_factory([&] {
        struct Borrowed : Client {
            FakeClient& f;
            explicit Borrowed(FakeClient& f) : f(f) {}
            bool connect(const Account& a) override { return f.connect(a); }
            bool change_folder(const std::string& d) override { return f.change_folder(d); }
            bool get(const std::string& n, const std::filesystem::path& p) override { return f.get(n, p); }
            void close() override { f.close(); }
            std::string response_info() const override { return f.response_info(); }
        };
        return std::unique_ptr<Client>(new Borrowed(fake));
    });
    auto client = make_client();
    set_client_factory({});
    EXPECT_FALSE(client->connect({"ftp://x", "cu", "bad"}));
    EXPECT_EQ(client->response_info(), "530 Login incorrect.");
    ASSERT_TRUE(client->connect({"ftp://x", "cu", "pw"}));
    ASSERT_TRUE(client->change_folder("pub"));
    fake.fail_next("get", "421 Timeout.");
    EXPECT_FALSE(client->get("adjust.dat", local / "adjust.dat"));
    EXPECT_EQ(client->response_info(), "421 Timeout.");
    ASSERT_TRUE(client->get("adjust.dat", local / "adjust.dat"));
    EXPECT_EQ(local.read("adjust.dat"), "data");
    client->close();
    ASSERT_EQ(fake.log().size(), 6u);
    EXPECT_EQ(fake.log()[0], "connect cu ftp://x");
    for (const std::string& line : fake.log()) EXPECT_EQ(line.find("pw"), std::string::npos) << line;
}
