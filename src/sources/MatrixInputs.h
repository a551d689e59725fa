#pragma once

#include "sources/ContactItem.h"

#include <QList>
#include <QString>

class CContactModel;
class CLocalConfig;

// The matrix switcher's inputs as the first source tree lists them, and the matrix settings
// the matrix setup dialog hands back. Kinds run VGA, DVI, HDMI (the settings store's order).
namespace MatrixInputs {

constexpr int kKinds = 3;

// "VGA", "DVI", "HDMI" for kind 0, 1, 2.
QString KindName(int kind);
// Category row of a kind: "ID_VGA", "ID_DVI", "ID_HDMI".
QString CategoryId(int kind);
// Picture of a kind's rows.
QString KindIcon(int kind);

// A tree only lists so many rows; a count typed as 1000000 must not build a million of them.
constexpr int kMaxInputs = 256;

// The leaves of one kind: ids and names "VGA1" ... up to count (bounded by kMaxInputs), the
// kind's icon, the stored note as remark, signal present, the fixed matrix input type.
QList<CONTACT_ITEM_ST> Leaves(int kind, int count, const SourceTree::RemarkLookup &remark);

// Rebuilds the matrix inputs under the categories of a matrix tree from the settings: a kind
// that is not open loses its children, an open kind gets Leaves(). The caller expands the root.
void Fill(CContactModel *model, const CLocalConfig *config);

// The matrix setup's per-kind settings, in kind order.
struct Settings
{
    int open[kKinds] = {};
    int protocol[kKinds] = {};
    int input[kKinds] = {};
    int output[kKinds] = {};
};
Settings Read(const CLocalConfig *config);
// Writes the twelve keys, kind by kind (VGA, DVI, HDMI), each Open, Protocol, Input, Output.
void Store(const Settings &settings, CLocalConfig *config);
// A count field: decimal text, 0 when it is not a number.
int ParseCount(const QString &text);

} // namespace MatrixInputs
