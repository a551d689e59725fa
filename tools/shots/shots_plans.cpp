// Pictures of the plan dialogs: saving the canvas's layout as a plan, and polling two plans.
#include "ShotRegistry.h"
#include "plans/ui/WndYuanCyclic.h"
#include "plans/ui/WndYuanSet.h"
#include "shell/ui/WndMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The dialog over the part of the main window it covers, so the picture shows it at work.
void saveOverMain(const ShotContext &ctx, QWidget *dialog, const QString &name)
{
    const QImage main = ctx.main->grab().toImage();
    const QImage dlg = dialog->grab().toImage();
    QImage out = main.copy();
    QPainter p(&out);
    p.fillRect(out.rect(), QColor(0, 0, 0, 70));
    p.drawImage(QPoint((out.width() - dlg.width()) / 2, (out.height() - dlg.height()) / 3), dlg);
    p.end();
    out.save(ctx.out + QStringLiteral("/%1-%2.png").arg(name, ctx.lang));
}

void takePlans(ShotContext &ctx)
{
    CWndMain *main = ctx.main;
    // Two plans: the layout on the wall now, and the same again under another name.
    for (int i = 0; i < 2; ++i) {
        main->SlotBtnSaveAsClicked();
        CWndYuanSet *set = main->YuanSetDialog();
        ShotSettle(300);
        if (i == 0)
            saveOverMain(ctx, set, QStringLiteral("plans-save"));
        set->ConfirmButton()->click();
        ShotSettle(200);
    }

    main->SlotBtnCyclicClicked();
    CWndYuanCyclic *poll = main->YuanCyclicDialog();
    if (!poll)
        return;
    for (QCheckBox *b : poll->CheckBoxes())
        b->setChecked(true);
    poll->IntervalEdit()->setText(QStringLiteral("5"));
    poll->PollingButton()->click();
    ShotSettle(1200);
    saveOverMain(ctx, poll, QStringLiteral("plans-polling"));
    poll->StopButton()->click();
    poll->CancelButton()->click();
    ShotSettle(300);
}

ShotRegistrar reg({QStringLiteral("plans"), true, takePlans});

} // namespace
