#include "shell/ui/DialogFrame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace DialogFrame {

QVBoxLayout *Outer(QWidget *dialog, QLabel *title)
{
    auto *outer = new QVBoxLayout(dialog);
    // The band itself is the title's top margin; the accent line below it is left free.
    outer->setContentsMargins(kMargin, 0, kMargin, kMargin);
    outer->setSpacing(kSpacing);
    title->setProperty("dlgTitle", true);
    title->setFixedHeight(kTitleBand);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(title);
    return outer;
}

} // namespace DialogFrame
