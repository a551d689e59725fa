#include "plans/PlanNames.h"

#include "config/LocalConfig.h"

namespace Plans {

bool IsSlot(int slot)
{
    return slot >= kFirstSlot && slot <= kLastSlot;
}

QMap<int, QString> Names(int mode)
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    return mode == Processor ? cfg->GetProcessorPlanNames() : cfg->GetPlanNames();
}

QList<int> NamedSlots(const QMap<int, QString> &names)
{
    QList<int> out;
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
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value() == name)
            return NameError::Duplicate;
    return NameError::None;
}

NameError StoreName(int mode, int slot, const QString &name)
{
    const NameError e = CheckName(Names(mode), slot, name);
    if (e != NameError::None)
        return e;
    CLocalConfig *cfg = CLocalConfig::Instance();
    const bool stored =
        mode == Processor ? cfg->SetProcessorPlanName(slot, name) : cfg->SetPlanName(slot, name);
    return stored ? NameError::None : NameError::Duplicate;
}

bool ClearName(int mode, int slot)
{
    if (!IsSlot(slot))
        return false;
    CLocalConfig *cfg = CLocalConfig::Instance();
    return mode == Processor ? cfg->SetProcessorPlanName(slot, QString()) : cfg->SetPlanName(slot, QString());
}

QString Describe(NameError error)
{
    switch (error) {
    case NameError::None: return QString();
    case NameError::BadSlot: return QStringLiteral("the slot is outside 1 to %1").arg(kLastSlot);
    case NameError::Blank: return QStringLiteral("the plan name is empty");
    case NameError::TooLong:
        return QStringLiteral("the plan name is longer than %1 characters").arg(kMaxNameLength);
    case NameError::Duplicate: return QStringLiteral("the plan name already exists");
    }
    return QString();
}

} // namespace Plans
