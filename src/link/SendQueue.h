#pragma once

#include <QByteArray>

#include <deque>
#include <mutex>

// One queued packet: the pause before it, a serial rate for this item only (0 = the port's
// current rate) and its own copy of the bytes. No bytes make it a pure pause item. gap is the
// command gap that follows it outside processor mode, taken from the settings when queued.
struct SendItem
{
    int delay = 0;
    quint32 baud = 0;
    QByteArray data;
    int gap = 0;
};

// First-in-first-out queue between any number of producers and the link's one consumer.
// The lock covers list operations only. Push reports whether the consumer had found the
// queue empty and gone idle, so producers post a wake-up once per idle period instead of
// once per item.
class CSendQueue
{
public:
    bool Push(SendItem &&item)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_items.push_back(std::move(item));
        const bool wake = m_idle;
        m_idle = false;
        return wake;
    }

    // Takes the first item; on an empty queue marks the consumer idle and returns false.
    bool Take(SendItem &out)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_items.empty()) {
            m_idle = true;
            return false;
        }
        out = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }

    size_t Size() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_items.size();
    }

private:
    mutable std::mutex m_lock;
    std::deque<SendItem> m_items;
    bool m_idle = true;
};
