#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Plan slots and their names. The console keeps only the names, one map per device mode
// (YuAn/N for the control system, ProcesserYuAn/N for the processor terminal); the layouts
// themselves live in the devices, or in plan files for screens that cannot store them.
namespace Plans {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 16;
// A name is shown in menus, check boxes and the dialog; a bound keeps it a name.
constexpr int kMaxNameLength = 64;

// 0 control system, 1 processor terminal (the device mode of the login).
enum Mode { ControlSystem = 0, Processor = 1 };

bool IsSlot(int slot);

// The name map of a mode from the settings store: slot -> name, empty when free.
QMap<int, QString> Names(int mode);
// Slots holding a name, in slot order.
QList<int> NamedSlots(const QMap<int, QString> &names);
// The lowest slot without a name; none when all sixteen are named.
std::optional<int> LowestFreeSlot(const QMap<int, QString> &names);
// The name the save dialog proposes for a slot: "Plan3" or "预案3".
QString ProposedName(int slot, bool english);

enum class NameError {
    None,
    BadSlot,     // slot outside 1..16
    Blank,       // empty or blanks only
    TooLong,     // longer than kMaxNameLength
    LineBreak,   // a line break or another control character: a name is one line
    Duplicate,   // another slot (or this one) already holds exactly this name
    WriteFailed, // the settings file did not take it; nothing changed
};
// Why a name cannot be stored in a slot of the given map; None when it can. The name is
// checked as typed: leading blanks are part of it.
NameError CheckName(const QMap<int, QString> &names, int slot, const QString &name);
// Stores the name in the slot of the mode's map through the settings store; nothing is
// stored unless the result is None.
NameError StoreName(int mode, int slot, const QString &name);
// Clears a slot of the mode's map; false when the slot is bad or the file did not take it.
bool ClearName(int mode, int slot);
// The text of a menu entry or check box that shows the name as typed: "&" would otherwise
// underline the next letter and vanish.
QString ShownAsTyped(const QString &name);
// English description, for logs and wallctl.
QString Describe(NameError error);

} // namespace Plans
