#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes one JSON line per received command or packet:
//   {"t_us": 1234567, "endpoint": "tcp", "device": "processor", "hex": "3c636f6d3e",
//    "text": "<com>", "meaning": "link test"}
// t_us is when the first byte of the piece arrived, on the monotonic clock (CLOCK_MONOTONIC) in microseconds,
// so other processes on the machine can line their own times up with it; "text" is present only for printable
// ASCII. Every line is flushed at once: tests and benchmarks read the file while the simulator runs.
class Recorder
{
public:
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    // tUs is when the bytes arrived (MonotonicMicroseconds); 0 stamps them now.
    void record(const QString &endpoint, const QString &device, const QByteArray &bytes,
                const QString &meaning, qint64 tUs = 0);

    static qint64 MonotonicMicroseconds();

private:
    QFile m_file;
};
