#pragma once

#include "SimLink.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class QSocketNotifier;

// Serves the devices on TCP: every accepted connection is a link of its own, and all of
// them share the one set of devices.
class SimTcpServer : public QObject
{
    Q_OBJECT

public:
    SimTcpServer(SimDevices *devices, const SimFaults &faults, QObject *parent = nullptr);
    bool listen(const QHostAddress &host, quint16 port, QString *error);
    QString address() const; // "HOST:PORT"

private:
    void accept();

    SimDevices *m_devices;
    SimFaults m_faults;
    QTcpServer m_server;
};

class SimTcpLink : public SimLink
{
    Q_OBJECT

public:
    SimTcpLink(SimDevices *devices, QTcpSocket *socket, const SimFaults &faults, QObject *parent = nullptr);

protected:
    void writeRaw(const QByteArray &bytes) override;
    void closeTransport() override;

private:
    QPointer<QTcpSocket> m_socket;
};

// A pseudo-terminal whose slave side the console opens like a serial port. The simulator
// keeps one slave descriptor open itself, so the console may close and reopen the port
// without the line hanging up.
class SimSerialLink : public SimLink
{
    Q_OBJECT

public:
    SimSerialLink(SimDevices *devices, const SimFaults &faults, QObject *parent = nullptr);
    ~SimSerialLink() override;
    bool open(QString *error);
    QString slavePath() const { return m_slavePath; }

protected:
    void writeRaw(const QByteArray &bytes) override;
    void closeTransport() override;

private:
    void readMaster();
    void writePending();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_pending;
};
