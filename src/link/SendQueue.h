#pragma once

#include <QByteArray>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

// One queued packet: the pause before it, a serial rate for this item only (0 = the port's
// current rate) and its own copy of the bytes. No bytes make it a pure pause item. gap is the
// command gap that follows it outside processor mode, from the link's snapshot when queued.
// job is the job the item belongs to (0 for a lone item). A pause that fromPrevious marks ends
// its delay after the previous item of its job left the line, not after it was taken.
struct SendItem
{
    int delay = 0;
    quint32 baud = 0;
    QByteArray data;
    int gap = 0;
    quint64 job = 0;
    bool fromPrevious = false;
};

// First-in-first-out queue between any number of producers and the link's one consumer,
// bounded so that no hand-edited file or runaway loop can queue hours of sending. The lock
// covers list operations only. A push reports whether the consumer had found the queue empty
// and gone idle, so producers post a wake-up once per idle period instead of once per item.
class CSendQueue
{
public:
    static constexpr size_t kCapacity = 10000;

    // Appends the item; false (nothing queued) when the queue is full.
    bool Push(SendItem &&item, bool *wake)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_items.size() >= kCapacity)
            return false;
        m_items.push_back(std::move(item));
        *wake = m_idle;
        m_idle = false;
        return true;
    }

    // Appends all items or, when they do not fit beside what is queued, none of them.
    bool PushAll(std::vector<SendItem> &&items, bool *wake, size_t *queuedNow = nullptr)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (queuedNow)
            *queuedNow = m_items.size();
        if (items.size() > kCapacity - m_items.size())
            return false;
        for (SendItem &i : items)
            m_items.push_back(std::move(i));
        *wake = m_idle && !items.empty();
        if (*wake)
            m_idle = false;
        return true;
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

    // Removes every queued item of a job; returns how many there were.
    size_t RemoveJob(quint64 job)
    {
        if (job == 0)
            return 0;
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t before = m_items.size();
        m_items.erase(
            std::remove_if(m_items.begin(), m_items.end(), [job](const SendItem &i) { return i.job == job; }),
            m_items.end());
        return before - m_items.size();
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
