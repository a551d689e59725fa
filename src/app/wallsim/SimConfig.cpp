/*
 * Builds the simulator's SimConfig, starting from Defaults() and letting an INI file override it.
 * Load checks every number against its range and every text with plainField. It replaces the card
 * list only when [cardN] sections exist and the version list only when [versions] has keys.
 * Network values are overwritten one key at a time. The first invalid value stops the load with an
 * error, and *config is assigned only at the very end, so a failed load leaves it unchanged. Two
 * resolution helpers look codes up in a fixed table.
 */
#include "SimConfig.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <algorithm>

namespace {

struct Resolution
{
    int code;
    int width;
    int height;
};
// Maps a resolution code to its pixel size. Codes 15 and 17 both map to 1920x1080.
const Resolution kResolutions[] = {
    {23, 4096, 2160}, {20, 3840, 2160}, {15, 1920, 1080}, {17, 1920, 1080},
    {48, 1366, 768},  {8, 1280, 720},   {33, 1024, 768},
};

// Accepts 1 to 32 characters of printable ASCII from 0x21 to 0x7E, without "<", ">" or ",". For
// example "V2.3.1" passes, while "a b" (space is 0x20) and "" fail.
bool plainField(const QString &s)
{
    if (s.isEmpty() || s.size() > 32)
        return false;
    for (QChar c : s) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',') || c.unicode() < 0x21 ||
            c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

ScreenSize ScreenSizeOf(int resolutionCode)
{
    for (const Resolution &r : kResolutions) {
        if (r.code == resolutionCode)
            return {r.width, r.height};
    }
    // An unknown code gets ScreenSize's default. IsKnownResolution exists because this result
    // cannot tell an unknown code from a real 1920x1080 one.
    return {};
}

bool IsKnownResolution(int resolutionCode)
{
    return std::any_of(std::begin(kResolutions), std::end(kResolutions),
                       [resolutionCode](const Resolution &r) { return r.code == resolutionCode; });
}

SimConfig SimConfig::Defaults()
{
    SimConfig c;
    c.cards = {
        {QStringLiteral("1"), 131, QStringLiteral("1"), 1, QStringLiteral("2"), 0},
        {QStringLiteral("2"), 0, QStringLiteral("3"), 1, QStringLiteral("4"), 1},
    };
    c.versions = {
        {QStringLiteral("main"), QStringLiteral("V2.3.1")},
        {QStringLiteral("1"), QStringLiteral("V1.4.0")},
        {QStringLiteral("2"), QStringLiteral("V1.4.0")},
        {QStringLiteral("out"), QStringLiteral("V1.2.7")},
    };
    return c;
}

bool SimConfig::Load(const QString &path, SimConfig *config, QString *error)
{
    // A missing or unreadable path fails here with its own message, before QSettings parses
    // anything.
    if (!QFileInfo(path).isReadable()) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        *error = QStringLiteral("%1 is not a valid INI file").arg(path);
        return false;
    }
    SimConfig c = Defaults();
    // Takes the current value as the default, so an absent key keeps it. The value is still
    // range-checked. Example: wall/rows=20 fails with "wall/rows must be a number from 1 to 15",
    // and "abc" fails toInt the same way.
    auto intIn = [&](const QString &key, int def, int lo, int hi, int *out) {
        bool ok = true;
        const int v = s.value(key, def).toInt(&ok);
        if (!ok || v < lo || v > hi) {
            *error = QStringLiteral("%1 must be a number from %2 to %3")
                         .arg(key, QString::number(lo), QString::number(hi));
            return false;
        }
        *out = v;
        return true;
    };
    // The || chain stops at the first bad key, and that key's message stays in *error.
    if (!intIn(QStringLiteral("wall/rows"), c.rows, 1, kMaxWallSide, &c.rows) ||
        !intIn(QStringLiteral("wall/cols"), c.cols, 1, kMaxWallSide, &c.cols) ||
        !intIn(QStringLiteral("wall/resolution"), c.resolution, 0, 255, &c.resolution) ||
        !intIn(QStringLiteral("matrix/inputs"), c.matrixInputs, 1, 256, &c.matrixInputs) ||
        !intIn(QStringLiteral("matrix/outputs"), c.matrixOutputs, 1, 256, &c.matrixOutputs))
        return false;

    // Only groups named "card" plus digits count. They are sorted by number, so card10 comes after
    // card2, where a text sort would put it first.
    QStringList cardGroups = s.childGroups().filter(QRegularExpression(QStringLiteral("^card\\d+$")));
    std::sort(cardGroups.begin(), cardGroups.end(),
              [](const QString &a, const QString &b) { return a.mid(4).toInt() < b.mid(4).toInt(); });
    if (!cardGroups.isEmpty()) {
        // Too many cards are refused before the defaults are cleared.
        if (cardGroups.size() > 32) {
            *error = QStringLiteral("at most 32 cards");
            return false;
        }
        // As soon as one card section exists, the built-in cards are dropped entirely rather than
        // merged.
        c.cards.clear();
        QSet<QString> ports;
        for (const QString &g : cardGroups) {
            SimCard card;
            // id falls back to the number in the group name, so [card7] without id= gets "7".
            card.id = s.value(g + QStringLiteral("/id"), g.mid(4)).toString();
            card.port1 = s.value(g + QStringLiteral("/port1")).toString();
            card.port2 = s.value(g + QStringLiteral("/port2")).toString();
            if (!intIn(g + QStringLiteral("/type"), 131, 0, 255, &card.type) ||
                !intIn(g + QStringLiteral("/signal1"), 1, 0, 1, &card.signal1) ||
                !intIn(g + QStringLiteral("/signal2"), 1, 0, 1, &card.signal2))
                return false;
            if (!plainField(card.id) || !plainField(card.port1) || !plainField(card.port2)) {
                *error =
                    QStringLiteral("%1: id, port1 and port2 must be short texts without \"<\", \">\", \",\" "
                                   "or blanks")
                        .arg(g);
                return false;
            }
            // ports collects every port id seen so far. Example: card1 with ports 1 and 2, then
            // card2 with port1=2, fails at card2. A card whose two ports are equal fails as well.
            if (ports.contains(card.port1) || ports.contains(card.port2) || card.port1 == card.port2) {
                *error = QStringLiteral("%1: port ids must be unique across all cards").arg(g);
                return false;
            }
            ports << card.port1 << card.port2;
            c.cards.append(card);
        }
    }

    // The versions come in the order childKeys returns them, and each slot name is checked like
    // its value.
    s.beginGroup(QStringLiteral("versions"));
    const QStringList slotNames = s.childKeys();
    if (!slotNames.isEmpty()) {
        c.versions.clear();
        for (const QString &slot : slotNames) {
            const QString v = s.value(slot).toString();
            if (!plainField(slot) || !plainField(v)) {
                *error = QStringLiteral("versions/%1 must be a short text without \"<\", \">\" or \",\"")
                             .arg(slot);
                return false;
            }
            c.versions.append({slot, v});
        }
    }
    s.endGroup();

    const QStringList netKeys = {QStringLiteral("ip"), QStringLiteral("mask"), QStringLiteral("gateway"),
                                 QStringLiteral("port"), QStringLiteral("baud")};
    // Matched to netKeys by position. baud is read from [network] but stored outside SimNetwork,
    // and a key that is absent keeps its default.
    QString *netFields[] = {&c.network.ip, &c.network.mask, &c.network.gateway, &c.network.port, &c.baud};
    for (int i = 0; i < netKeys.size(); ++i) {
        const QString key = QStringLiteral("network/") + netKeys[i];
        if (!s.contains(key))
            continue;
        const QString v = s.value(key).toString();
        if (!plainField(v)) {
            *error = QStringLiteral("%1 must be a short text without \"<\", \">\" or \",\"").arg(key);
            return false;
        }
        *netFields[i] = v;
    }
    *config = c;
    return true;
}
