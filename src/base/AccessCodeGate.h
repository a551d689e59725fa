#pragma once

#include <QtGlobal>

#include <functional>

// Slows down guessing at the maintenance access codes: after kMaxFailures wrong codes in a
// row no code is checked for kLockSecs. The clock (milliseconds, monotonic) is injectable.
class CAccessCodeGate
{
public:
    static constexpr int kMaxFailures = 5;
    static constexpr int kLockSecs = 30;

    using ClockFn = std::function<qint64()>;
    explicit CAccessCodeGate(ClockFn clock = {});
    void SetClock(ClockFn clock);

    // Seconds until codes are checked again, rounded up; 0 when open.
    int SecondsLocked() const;
    void Failed();
    void Succeeded();

private:
    ClockFn m_clock;
    int m_failures = 0;
    qint64 m_lockedUntil = 0;
};
