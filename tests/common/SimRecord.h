#pragma once

// A wallsim process with a record file, for tests that check what reached the device.

#include "sim/SimHarness.h"

#include <QJsonObject>
#include <QTemporaryDir>

class RecordingSim
{
public:
    RecordingSim()
        : m_path(m_dir.filePath(QStringLiteral("record.jsonl"))),
          m_sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), m_path})
    {
    }
    bool isRunning() const { return m_sim.isRunning() && m_sim.port() != 0; }
    quint16 port() const { return m_sim.port(); }
    QString tcp() const { return m_sim.tcp(); }
    QList<QJsonObject> records() const { return ReadRecord(m_path); }
    // The processor commands received so far, as text, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const QJsonObject &o : records()) {
            if (o.value(QStringLiteral("device")).toString() == QLatin1String("processor"))
                out.append(o.value(QStringLiteral("text")).toString());
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    SimProcess m_sim;
};
