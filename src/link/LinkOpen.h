#pragma once

#include "link/SerialLine.h"

#include <QString>

class CCommunProc;

// Where a tool connects: a serial device (name or path) at a rate, or a TCP host and port.
struct LinkTarget
{
    bool serial = false;
    QString device;
    int baud = 0;
    SerialLine line;
    QString host;
    quint16 port = 0;

    QString Describe() const;
};

// Reads "HOST:PORT" (the host may be a name, an IPv4 address or a bracketed IPv6 address).
// Empty error when it is well formed.
QString ParseHostPort(const QString &text, QString *host, quint16 *port);

// The serial line the settings name (Sercial/Parity, Sercial/StopBits, Sercial/FlowControl);
// an error naming the key when one of them does not parse.
QString SerialLineFromSettings(SerialLine *line);

// Opens the target on the link and waits (running the caller's event loop) until it is up
// or has failed; for TCP at most timeoutMs. Returns an empty text on success, else why not.
QString OpenLinkAndWait(CCommunProc *link, const LinkTarget &target, int timeoutMs = 2000);
