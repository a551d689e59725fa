/*
 * Configures CProtocolEditor for matrix protocol files: kind Matrix, the factory element plus
 * seven command templates in display order, and a help text listing the wildcards a matrix
 * template may use. Loading, preview and saving are all left to the base editor.
 */
#include "protocols/ui/WndCustomMatrixProto.h"

#include <QCoreApplication>

// Element names are the keys read from and written to the file, so renaming one stops existing
// files from filling that row. The labels beside them are display text only.
CWndCustomMatrixProto::CWndCustomMatrixProto(QWidget *parent)
    : CProtocolEditor(
          ProtocolKind::Matrix,
          QCoreApplication::translate("CWndCustomMatrixProto", "Custom matrix protocol"),
          {{QStringLiteral("factory"), QCoreApplication::translate("CWndCustomMatrixProto", "Manufacturer")},
           {QStringLiteral("all_config"), QCoreApplication::translate("CWndCustomMatrixProto", "Switch all")},
           {QStringLiteral("change"),
            QCoreApplication::translate("CWndCustomMatrixProto", "Matrix switch, batch")},
           {QStringLiteral("change_over"),
            QCoreApplication::translate("CWndCustomMatrixProto", "Matrix switch")},
           {QStringLiteral("clear_one"),
            QCoreApplication::translate("CWndCustomMatrixProto", "Clear one channel")},
           {QStringLiteral("clear_all"), QCoreApplication::translate("CWndCustomMatrixProto", "Clear all")},
           {QStringLiteral("save_yuan"), QCoreApplication::translate("CWndCustomMatrixProto", "Save plan")},
           {QStringLiteral("exec_yuan"),
            QCoreApplication::translate("CWndCustomMatrixProto", "Recall plan")}},
          QCoreApplication::translate(
              "CWndCustomMatrixProto",
              "Wildcards of a custom matrix protocol: two digits by default (channel 1 is 01); for one digit "
              "use [ID1]\n[ID] [ID1]    matrix number\n[IN] [IN1]    matrix input\n[OUT] [OUT1]  matrix "
              "output\n[NO] [NO1]    plan number\n"),
          parent)
{
}
