#pragma once
// The other program at work in the program folder: a child process that
// holds the advisory lock on a file until the test releases it (or ends).
// Constructing it throws when the lock is held already.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace tessaly::test {

class OtherProcessHoldsLock {
public:
    explicit OtherProcessHoldsLock(const std::string& path) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
            char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            char c;
            while (::read(done[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        release_fd_ = done[1];
        char ok = 'n';
        const bool read_one = ::read(ready[0], &ok, 1) == 1;
        ::close(ready[0]);
        if (!read_one || ok != 'y') {
            release();
            throw std::runtime_error("the other process could not take the lock on " + path);
        }
    }
    OtherProcessHoldsLock(const OtherProcessHoldsLock&) = delete;
    OtherProcessHoldsLock& operator=(const OtherProcessHoldsLock&) = delete;
    ~OtherProcessHoldsLock() { release(); }

    // The other process lets go and ends.
    void release() {
        if (release_fd_ < 0) return;
        ::close(release_fd_);
        release_fd_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
};

}  // namespace tessaly::test
