#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include <sys/eventfd.h>
#include <unistd.h>

// Calls handed from any thread to the link's I/O thread. The calls sit in a mutex-guarded
// list and an eventfd wakes the I/O thread's event loop (a QSocketNotifier there calls
// Drain). Unlike posting Qt events, every hand-over is visible to ThreadSanitizer (mutex and
// fd), so a sanitizer run of the link reports real races only.
class CLinkMailbox
{
public:
    CLinkMailbox() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~CLinkMailbox()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CLinkMailbox(const CLinkMailbox &) = delete;
    CLinkMailbox &operator=(const CLinkMailbox &) = delete;

    int Fd() const { return m_fd; }

    void Post(std::function<void()> fn)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_calls.push_back(std::move(fn));
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
    }

    // On the I/O thread: runs every call posted so far, in order.
    void Drain()
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_fd, &count, sizeof count);
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_calls.empty())
                    return;
                fn = std::move(m_calls.front());
                m_calls.pop_front();
            }
            fn();
        }
    }

private:
    int m_fd;
    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
};
