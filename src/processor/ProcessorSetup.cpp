/*
 * Checks typed processor settings and turns them into command texts through ProcessorProtocol,
 * returning a Built that carries either the command or a translated reason. Each check trims the
 * text first and refuses at the first bad field, so no partial command is built. VersionList
 * collects parsed board-version replies, one per slot, for the card version dialog.
 */
#include "processor/ProcessorSetup.h"

#include <QCoreApplication>

namespace ProcessorSetup {

namespace {

// Translates in the "ProcessorSetup" context, where the field names marked with QT_TRANSLATE_NOOP
// below are registered.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProcessorSetup", text);
}

ProcessorProtocol::Built refused(const QString &why)
{
    // No command text, only the reason, so the caller sends nothing and shows why.
    return {QString(), why};
}

} // namespace

QStringList BaudRates()
{
    return {QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
            QStringLiteral("19200"),  QStringLiteral("9600"),  QStringLiteral("4800"),
            QStringLiteral("2400"),   QStringLiteral("1200")};
}

ProcessorProtocol::Built BaudSet(const QString &rate)
{
    // The rate is matched after trimming, so " 9600 " passes and goes out as "9600"; the message
    // quotes the text as typed.
    if (!BaudRates().contains(rate.trimmed()))
        return refused(QCoreApplication::translate("ProcessorSetup",
                                                   "The baud rate \"%1\" is not one the processor takes.")
                           .arg(rate));
    return ProcessorProtocol::BaudSet(rate.trimmed());
}

bool IsIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

ProcessorProtocol::Built NetworkSet(const Network &n)
{
    const struct
    {
        const char *name;
        QString value;
    } addresses[] = {{QT_TRANSLATE_NOOP("ProcessorSetup", "IP address"), n.ip.trimmed()},
                     {QT_TRANSLATE_NOOP("ProcessorSetup", "mask"), n.mask.trimmed()},
                     {QT_TRANSLATE_NOOP("ProcessorSetup", "gateway"), n.gateway.trimmed()}};
    // The fields are checked in the order IP address, mask, gateway, and the first failure names
    // its field.
    for (const auto &a : addresses) {
        if (!IsIPv4(a.value))
            return refused(
                QCoreApplication::translate("ProcessorSetup", "The %1 \"%2\" is not an IPv4 address.")
                    .arg(tr(a.name), a.value));
    }
    const QString portText = n.port.trimmed();
    bool ok = false;
    const int port = portText.toInt(&ok);
    // toInt fails on non-digits, and 0 or 65536 fall outside the range; "8080" passes.
    if (!ok || port < 1 || port > 65535)
        return refused(
            QCoreApplication::translate("ProcessorSetup", "The port \"%1\" is not a number from 1 to 65535.")
                .arg(portText));
    return ProcessorProtocol::NetworkSet(addresses[0].value, addresses[1].value, addresses[2].value, port);
}

ProcessorProtocol::Built GapSet(int horizontal, int vertical)
{
    if (horizontal < 0 || horizontal > kGapMax || vertical < 0 || vertical > kGapMax)
        return refused(
            QCoreApplication::translate("ProcessorSetup", "The frame amounts go from 0 to %1.").arg(kGapMax));
    // The protocol takes vertical first, so GapSet(10, 20) builds the command from (20, 10).
    return {ProcessorProtocol::GapSet(vertical, horizontal), QString()};
}

bool VersionList::Add(const QString &reply)
{
    const auto r = ProcessorProtocol::ParseReadVer(reply);
    // A reply is dropped when it does not parse, when 64 slots are already listed, or when its
    // slot is already known, so the first reply of a slot wins.
    if (!r || m_records.size() >= kMaxSlots)
        return false;
    for (const auto &known : m_records) {
        if (known.slot == r->slot)
            return false;
    }
    m_records.append(*r);
    return true;
}

QString VersionList::Line(const ProcessorProtocol::VersionRecord &r)
{
    return QCoreApplication::translate("ProcessorSetup", "Slot: %1\t\tVersion: %2").arg(r.slot, r.version);
}

QString VersionList::Text() const
{
    QStringList lines;
    for (const auto &r : m_records)
        lines.append(Line(r));
    // One line per record, joined with no trailing newline.
    return lines.join(QLatin1Char('\n'));
}

QString HorizontalLabel(int value)
{
    return QCoreApplication::translate("ProcessorSetup", "Horizontal [%1]").arg(value);
}

QString VerticalLabel(int value)
{
    return QCoreApplication::translate("ProcessorSetup", "Vertical [%1]").arg(value);
}

} // namespace ProcessorSetup
