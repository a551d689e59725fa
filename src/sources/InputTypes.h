#pragma once

#include <QString>

// The processor's input type codes, shared by the source tree, the window items and the
// signal switch so that one code always reads the same everywhere.
namespace InputTypes {

// "DVI", "VGA", ... or "UNKNOW" for a code the processor may add later.
QString Name(int code);
// Picture file name (in the skin's picture folder) of an input of that type.
QString Icon(int code);
// "%1_%2": the type name and the port id, e.g. "HDMI_3"; used for tree rows and window titles.
QString DisplayName(int code, const QString &pid);
// The type name for a code given as decimal text; text that is no number reads as unknown.
QString NameOfText(const QString &code);

// The family of a source as the wall pictures colour it, from its name or URI ("HDMI_3",
// "DVI2", "ID_SIGNAL_..." reads as Other).
enum class Family { Hdmi, Dvi, Vga, Other };
Family FamilyOf(const QString &name);

// The matrix inputs carry no processor type; they drag with this fixed code.
constexpr int kMatrixInputType = -1;

} // namespace InputTypes
