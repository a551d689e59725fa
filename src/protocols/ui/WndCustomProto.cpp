/*
 * Configures CProtocolEditor for screen protocol files: kind Screen, the factory element plus five
 * command templates, and a help text on wildcards, separators and checksum tokens. The base editor
 * does all the loading, previewing and saving.
 */
#include "protocols/ui/WndCustomProto.h"

#include <QCoreApplication>

// The list order sets both the row order of the edits and the order of the preview lines. The
// element names are the keys in the file, so they must stay as written for existing screen
// protocols to load into the right rows; the translated labels can change freely.
CWndCustomProto::CWndCustomProto(QWidget *parent)
    : CProtocolEditor(
          ProtocolKind::Screen, QCoreApplication::translate("CWndCustomProto", "Custom screen protocol"),
          {{QStringLiteral("factory"), QCoreApplication::translate("CWndCustomProto", "Manufacturer")},
           {QStringLiteral("mix_screen"), QCoreApplication::translate("CWndCustomProto", "Join screens")},
           {QStringLiteral("open_screen"), QCoreApplication::translate("CWndCustomProto", "Screens on")},
           {QStringLiteral("close_screen"), QCoreApplication::translate("CWndCustomProto", "Screens off")},
           {QStringLiteral("save_yuan"), QCoreApplication::translate("CWndCustomProto", "Save plan")},
           {QStringLiteral("exec_yuan"), QCoreApplication::translate("CWndCustomProto", "Recall plan")}},
          QCoreApplication::translate(
              "CWndCustomProto",
              "Wildcards of a custom screen protocol:\nManufacturer: TEMB, VOQ, NEV, ZP, RU (NEV adds 128 to "
              "screen numbers); any text for others\nCommands are separated by ; and bytes by , ; everything "
              "else is hexadecimal, e.g. AA, 5\n1out 2out: numbers of the top-left and bottom-right screens; "
              "1out0 2out0: counted from 0\n1x 1y 2x 2y: column (x) and row (y) of the top-left and "
              "bottom-right screens, from 1; 1x-1 1y-1 2x-1 2y-1: from 0\n1xy 2xy: row in the high 4 bits, "
              "column in the low 4 bits; 1yx 2yx: column high, row low\nmixx mixy: columns and rows "
              "joined\nrows cols: rows and columns of the wall; rows-1 cols-1: minus 1\ntype1 type2: signal "
              "type codes (HDMI 5/33, DVI 3/35, VGA 2/31); index: join number\nnum: plan number (save plan, "
              "recall plan)\nsum1: low byte of the sum of the bytes before; sum2: the sum in two bytes, high "
              "byte first\nsum-: FF minus the low byte of the sum; sum-1~n: as sum-, without the first byte"),
          parent)
{
}
