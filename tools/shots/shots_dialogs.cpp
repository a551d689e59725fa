// The dialog sheet: every dialog of the console side by side on one picture, so a change of the
// skin or of one dialog's layout shows at a glance. Dialogs that features add are picked up
// without a change here: every hidden frameless top-level window the console made is drawn.
#include "ShotRegistry.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kColumns = 3;
constexpr int kGap = 24;
constexpr int kCaption = 28;

// The dialog's own title, or its class when it has none.
QString captionOf(QWidget *w)
{
    // The dialog's own title: the label in its band, not one of a dialog it holds.
    for (QLabel *title : w->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (title->property("dlgTitle").toBool() && !title->text().isEmpty())
            return title->text();
    return QString::fromLatin1(w->metaObject()->className());
}

bool isDialog(QWidget *w, CWndMain *main)
{
    if (w == main || w == CMainFrame::Instance()->GetWndLogin() ||
        !w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    // Only windows with a layout of controls: toasts and hidden helpers have no buttons.
    return w->layout() && !w->findChildren<QWidget *>().isEmpty() &&
           QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1String("CWnd"));
}

QImage sheetOf(const QList<QImage> &pictures, const QStringList &captions)
{
    int cellW = 0;
    QList<int> rowH((pictures.size() + kColumns - 1) / kColumns, 0);
    for (int i = 0; i < pictures.size(); ++i) {
        cellW = std::max(cellW, int(pictures[i].deviceIndependentSize().width()));
        rowH[i / kColumns] = std::max(rowH[i / kColumns], int(pictures[i].deviceIndependentSize().height()));
    }
    int height = kGap;
    for (int h : rowH)
        height += kCaption + h + kGap;
    const int width = kGap + kColumns * (cellW + kGap);
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xED, 0xF1));
    QPainter p(&sheet);
    QFont font(QStringLiteral("Microsoft Yahei"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x26, 0x32, 0x3E));
    int y = kGap;
    for (int r = 0; r < rowH.size(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = r * kColumns + c;
            if (i >= pictures.size())
                break;
            const int x = kGap + c * (cellW + kGap);
            p.drawText(QRect(x, y, cellW, kCaption), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
            p.drawImage(QPoint(x, y + kCaption), pictures[i]);
        }
        y += kCaption + rowH[r] + kGap;
    }
    return sheet;
}

void takeDialogs(ShotContext &ctx)
{
    CWndMain *main = ctx.main;
    // Open the dialogs of the toolbar once, so each is made and filled as an operator sees it.
    const char *openers[] = {"SlotBtnCommunicationClicked", "SlotBtnMixWallClicked", "SlotBtnMatrixClicked",
                             "SlotBtnUserClicked"};
    for (const char *slot : openers)
        QMetaObject::invokeMethod(main, slot, Qt::DirectConnection);
    ShotSettle(300);

    QList<QWidget *> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isDialog(w, main))
            dialogs << w;
    std::sort(dialogs.begin(), dialogs.end(),
              [](QWidget *a, QWidget *b) { return captionOf(a) < captionOf(b); });
    QList<QImage> pictures;
    QStringList captions;
    for (QWidget *w : dialogs) {
        w->ensurePolished();
        if (w->layout())
            w->layout()->activate();
        w->resize(w->size().expandedTo(w->sizeHint()));
        pictures << w->grab().toImage();
        captions << captionOf(w);
        w->hide();
    }
    if (!pictures.isEmpty())
        sheetOf(pictures, captions).save(ctx.out + QStringLiteral("/dialogs-%1.png").arg(ctx.lang));
}

// The main window at the smallest size it is made for, or, run with QT_SCALE_FACTOR=2, at
// 3840 x 2160 device pixels: both must stay legible.
void takeSizes(ShotContext &ctx)
{
    CWndMain *main = ctx.main;
    const bool hidpi = main->devicePixelRatioF() >= 2;
    const QSize before = main->size();
    main->resize(hidpi ? QSize(1920, 1080) : QSize(1280, 720));
    ShotSettle(800);
    const QString mode = ctx.processor ? QStringLiteral("processor") : QStringLiteral("control");
    ShotSave(ctx, main,
             QStringLiteral("main-%1-%2")
                 .arg(mode, hidpi ? QStringLiteral("3840x2160") : QStringLiteral("1280x720")));
    main->resize(before);
    ShotSettle(300);
}

ShotRegistrar sizesProcessor({QStringLiteral("sizes-processor"), true, takeSizes});
ShotRegistrar sizesControl({QStringLiteral("sizes-control"), false, takeSizes});
ShotRegistrar reg({QStringLiteral("dialogs"), false, takeDialogs});

} // namespace
