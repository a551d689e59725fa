#pragma once

#include "link/ProcessorProtocol.h"

#include <QList>
#include <QString>
#include <QStringList>

// The processor's own settings: serial rate, network address, board versions and frame effect.
// Commands are built here from typed texts, so the console's dialogs and wallctl check and
// format them the same way.
namespace ProcessorSetup {

// The rates the processor's serial port takes, fastest first.
QStringList BaudRates();
// "<baud_set,RATE>"; a rate that is not one of BaudRates() is refused.
ProcessorProtocol::Built BaudSet(const QString &rate);

// True for a dotted IPv4 address: four decimal numbers 0-255.
bool IsIPv4(const QString &text);

struct Network
{
    QString ip;
    QString mask;
    QString gateway;
    QString port;
};
// "<network_set,IP,MASK,GATEWAY,PORT>" from typed texts (trimmed): the three addresses must be
// IPv4 addresses and the port a number 1-65535; error names the first field that is not.
ProcessorProtocol::Built NetworkSet(const Network &n);

// "<gap_set,VERTICAL,HORIZONTAL>": the vertical amount goes first. Amounts are 0-255.
constexpr int kGapMax = 255;
ProcessorProtocol::Built GapSet(int horizontal, int vertical);

// The board list built from "<readver" replies: one line per slot, the first reply of a slot
// kept, replies with another field count ignored.
class VersionList
{
public:
    // A processor has a handful of slots; a device that keeps inventing new ones is not
    // listed beyond this.
    static constexpr int kMaxSlots = 64;

    void Clear() { m_records.clear(); }
    // True when the reply added a slot.
    bool Add(const QString &reply);
    const QList<ProcessorProtocol::VersionRecord> &Records() const { return m_records; }
    // The dialog's line of a slot: "卡槽：SLOT\t\t版本：VERSION" (Chinese only).
    static QString Line(const ProcessorProtocol::VersionRecord &r);
    QString Text() const;

private:
    QList<ProcessorProtocol::VersionRecord> m_records;
};

// The frame effect sliders' labels, Chinese only: "水平调节 [V]" / "垂直调节 [V]".
QString HorizontalLabel(int value);
QString VerticalLabel(int value);

} // namespace ProcessorSetup
