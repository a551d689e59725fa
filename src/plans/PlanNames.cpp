/*
 * Checks and stores plan slot names for the two device modes through the CLocalConfig singleton.
 * Names reads a mode's map, and NamedSlots and LowestFreeSlot scan slots 1 to 16 in order over
 * such a map. StoreName runs CheckName on the current map, then storeChecked writes the name,
 * reads the key back from the INI file and puts the old name back in memory when the file does not
 * match. ClearName takes the same write path with an empty name and checks only the slot.
 */
#include "plans/PlanNames.h"

#include "config/LocalConfig.h"

#include <QSettings>

namespace Plans {

bool IsSlot(int slot)
{
    return slot >= kFirstSlot && slot <= kLastSlot;
}

QMap<int, QString> Names(int mode)
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    // Any mode other than Processor, including values other than 0, reads the control-system map.
    return mode == Processor ? cfg->GetProcessorPlanNames() : cfg->GetPlanNames();
}

QList<int> NamedSlots(const QMap<int, QString> &names)
{
    QList<int> out;
    // A slot absent from the map reads as empty through value(), so it counts as free: for {1:"A",
    // 3:"B"} NamedSlots gives [1, 3] and LowestFreeSlot gives 2.
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
        if (!names.value(slot).isEmpty())
            out.append(slot);
    return out;
}

std::optional<int> LowestFreeSlot(const QMap<int, QString> &names)
{
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
        if (names.value(slot).isEmpty())
            return slot;
    return std::nullopt;
}

QString ProposedName(int slot, bool english)
{
    return (english ? QStringLiteral("Plan%1") : QStringLiteral("预案%1")).arg(slot);
}

NameError CheckName(const QMap<int, QString> &names, int slot, const QString &name)
{
    if (!IsSlot(slot))
        return NameError::BadSlot;
    if (name.trimmed().isEmpty())
        return NameError::Blank;
    if (name.size() > kMaxNameLength)
        return NameError::TooLong;
    // Tab, carriage return and line feed are Other_Control, so they are caught here along with the
    // two Unicode separators.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return NameError::LineBreak;
    // Every slot is compared, the target slot included, so storing a slot's own name again is
    // refused; the comparison is exact and case-sensitive on the untrimmed name.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value() == name)
            return NameError::Duplicate;
    return NameError::None;
}

namespace {

bool setName(int mode, int slot, const QString &name)
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    return mode == Processor ? cfg->SetProcessorPlanName(slot, name) : cfg->SetPlanName(slot, name);
}

// The store writes without saying whether the file took it: read the key back from the file.
bool onDisk(int mode, int slot, const QString &name)
{
    const QSettings s(CLocalConfig::FileName(), QSettings::IniFormat);
    // Mode Processor and slot 5 give the key "ProcesserYuAn/5".
    const QString key = QStringLiteral("%1/%2").arg(
        mode == Processor ? QStringLiteral("ProcesserYuAn") : QStringLiteral("YuAn"), QString::number(slot));
    // A read error counts as the name not being on disk.
    return s.status() == QSettings::NoError && s.value(key).toString() == name;
}

// Stores the name; when the file did not take it the old name is put back in memory.
NameError storeChecked(int mode, int slot, const QString &name)
{
    const QString old = Names(mode).value(slot);
    // A false return from the setter is reported as Duplicate.
    if (!setName(mode, slot, name))
        return NameError::Duplicate;
    if (onDisk(mode, slot, name))
        return NameError::None;
    // Only memory is restored; the result of this write is not checked.
    setName(mode, slot, old);
    return NameError::WriteFailed;
}

} // namespace

NameError StoreName(int mode, int slot, const QString &name)
{
    const NameError e = CheckName(Names(mode), slot, name);
    if (e != NameError::None)
        return e;
    return storeChecked(mode, slot, name);
}

bool ClearName(int mode, int slot)
{
    // CheckName is skipped, so the empty name that marks a free slot is accepted here.
    return IsSlot(slot) && storeChecked(mode, slot, QString()) == NameError::None;
}

QString ShownAsTyped(const QString &name)
{
    QString out = name;
    // "A&B" becomes "A&&B", which a menu shows as "A&B".
    return out.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString Describe(NameError error)
{
    switch (error) {
    case NameError::None: return QString();
    case NameError::BadSlot: return QStringLiteral("the slot is outside 1 to %1").arg(kLastSlot);
    case NameError::Blank: return QStringLiteral("the plan name is empty");
    case NameError::TooLong:
        return QStringLiteral("the plan name is longer than %1 characters").arg(kMaxNameLength);
    case NameError::LineBreak:
        return QStringLiteral("the plan name must be one line (no line break or control character)");
    case NameError::Duplicate: return QStringLiteral("the plan name already exists");
    case NameError::WriteFailed:
        return QStringLiteral("the settings file %1 did not take the plan name")
            .arg(CLocalConfig::FileName());
    }
    // Reached only by a value outside the listed enumerators.
    return QString();
}

} // namespace Plans
