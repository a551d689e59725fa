/*
 * Maps the processor's numeric input types to a short name and an icon file through one fixed
 * table, and sorts any name into the HDMI, DVI or VGA family by its text.
 */
#include "sources/InputTypes.h"

namespace InputTypes {

namespace {

struct Row
{
    int code;
    const char *name;
    const char *icon;
};

const Row kRows[] = {
    {0, "DVI", "InterfaceDVI.png"}, {1, "VGA", "InterfaceVGA.png"},     {2, "CVBS", "InterfaceYPB.png"},
    {5, "NET", "InterfaceYPB.png"}, {131, "HDMI", "InterfaceHDMI.png"}, {132, "YPBPR", "InterfaceYPB.png"},
};

const Row *find(int code)
{
    for (const Row &r : kRows)
        if (r.code == code)
            return &r;
    return nullptr;
}

} // namespace

QString Name(int code)
{
    const Row *r = find(code);
    // A code not in the table, such as 3, is named "UNKNOW".
    return QLatin1String(r ? r->name : "UNKNOW");
}

QString Icon(int code)
{
    const Row *r = find(code);
    // Unknown codes fall back to the HDMI icon.
    return QLatin1String(r ? r->icon : "InterfaceHDMI.png");
}

QString DisplayName(int code, const QString &pid)
{
    return QStringLiteral("%1_%2").arg(Name(code), pid);
}

QString NameOfText(const QString &code)
{
    bool ok = false;
    const int v = code.toInt(&ok);
    // Text that is not an integer maps to -1, which no row holds, so it also gives "UNKNOW".
    return ok ? Name(v) : Name(-1);
}

Family FamilyOf(const QString &name)
{
    const QString upper = name.toUpper();
    // Case-insensitive substring test in the order HDMI, DVI, VGA: "hdmi-dvi" is Hdmi.
    if (upper.contains(QLatin1String("HDMI")))
        return Family::Hdmi;
    if (upper.contains(QLatin1String("DVI")))
        return Family::Dvi;
    if (upper.contains(QLatin1String("VGA")))
        return Family::Vga;
    return Family::Other;
}

} // namespace InputTypes
