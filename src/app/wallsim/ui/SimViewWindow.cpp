/*
 * A window showing the simulated wall, a plain-text status panel and a log of received commands,
 * all driven by SimDevices signals. changed() rebuilds the status text, and activity() appends one
 * log line, with the log capped at 300 blocks. When a screenshot path is set, showing the window
 * and every change restart a 100 ms single-shot timer, so a burst of changes produces one picture
 * after it settles. saveScreenshot grabs the window, writes it through QSaveFile, and can quit the
 * application.
 */
#include "SimViewWindow.h"

#include "SimDevices.h"
#include "WallView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cstdio>

SimViewWindow::SimViewWindow(SimDevices *devices, const QStringList &endpoints, QWidget *parent)
    : QWidget(parent), m_devices(devices), m_endpoints(endpoints)
{
    // The title lists every endpoint, joined by commas.
    setWindowTitle(QStringLiteral("wallsim \u2014 %1").arg(endpoints.join(QStringLiteral(", "))));
    setObjectName(QStringLiteral("SimViewWindow"));
    // The selectors match the object names set on this window and on the status label.
    setStyleSheet(QStringLiteral(
        "#SimViewWindow { background: #111418; }"
        "QLabel#SimStatus { color: #cbd5e1; background: #1a1f26; border: 1px solid #262d36;"
        "  border-radius: 6px; padding: 10px; font-family: monospace; }"
        "QPlainTextEdit { color: #94a3b8; background: #1a1f26; border: 1px solid #262d36;"
        "  border-radius: 6px; font-family: monospace; font-size: 9pt; }"
        "QScrollBar:vertical { width: 10px; background: #1a1f26; border: none; }"
        "QScrollBar::handle:vertical { background: #3a4450; border-radius: 4px; min-height: 24px;"
        "  margin: 1px; }"
        "QScrollBar::handle:vertical:hover { background: #56626f; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));

    m_wall = new WallView(devices, this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SimStatus"));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(260);
    m_status->setAccessibleName(tr("Device state"));
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    // At most 300 lines are kept; the oldest are dropped first.
    m_log->setMaximumBlockCount(300);
    m_log->setAccessibleName(tr("Received commands"));
    m_log->setPlaceholderText(tr("Received commands appear here"));

    auto *side = new QVBoxLayout;
    // Status and log share the side column 3:2, and the wall takes the spare width with stretch 1.
    side->addWidget(m_status, 3);
    side->addWidget(m_log, 2);
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->addWidget(m_wall, 1);
    top->addLayout(side);
    resize(1280, 640);

    // Restarting a running single-shot timer pushes its timeout back, so the picture is taken 100
    // ms after the last change.
    m_shotTimer.setSingleShot(true);
    m_shotTimer.setInterval(100);
    connect(&m_shotTimer, &QTimer::timeout, this, &SimViewWindow::saveScreenshot);
    connect(devices, &SimDevices::changed, this, [this] {
        refreshStatus();
        // Changes before the window is visible start no timer; showEvent schedules the first
        // picture instead.
        if (!m_screenshot.isEmpty() && isVisible())
            m_shotTimer.start();
    });
    connect(devices, &SimDevices::activity, this, [this](const QString &line) {
        m_log->appendPlainText(line);
        if (!m_screenshot.isEmpty() && isVisible())
            m_shotTimer.start();
    });
    refreshStatus();
}

void SimViewWindow::setScreenshot(const QString &path, bool exitAfterFirst)
{
    // Only stored here; showEvent and the change handlers read it.
    m_screenshot = path;
    m_exitAfterScreenshot = exitAfterFirst;
}

void SimViewWindow::showEvent(QShowEvent *event)
{
    // A timer is used rather than an immediate grab.
    QWidget::showEvent(event);
    // The first picture waits until the layout has given every widget its size.
    if (!m_screenshot.isEmpty())
        m_shotTimer.start();
}

void SimViewWindow::refreshStatus()
{
    // The whole text is rebuilt from the processor and matrix getters on every change.
    const SimProcessor *proc = m_devices->processor();
    const SimMatrix *matrix = m_devices->matrix();
    const ScreenSize size = proc->screenSize();
    QStringList lines;
    for (const QString &e : m_endpoints)
        lines << e;
    lines << QString();
    lines << tr("PROCESSOR");
    lines << tr("  wall      %1 x %2 screens")
                 .arg(QString::number(proc->cols()), QString::number(proc->rows()));
    lines << tr("  screen    %1 x %2 (code %3)")
                 .arg(QString::number(size.width), QString::number(size.height),
                      QString::number(proc->resolution()));
    lines << tr("  windows   %1 of %2")
                 .arg(QString::number(proc->windows().size()), QString::number(SimProcessor::kMaxWindows));
    QStringList stored;
    // Layout numbers run from 1 to kPlans.
    for (int i = 1; i <= SimProcessor::kPlans; ++i) {
        if (proc->hasPlan(i))
            stored << QString::number(i);
    }
    lines << tr("  layouts   %1").arg(stored.isEmpty() ? tr("none") : stored.join(QLatin1Char(' ')));
    // The loop line appears only while the loop timer is active.
    if (proc->looping()) {
        QStringList loop;
        for (int p : proc->loopPlans())
            loop << QString::number(p);
        lines << tr("  loop      %1").arg(loop.join(QLatin1Char(' ')));
    }
    lines << tr("  frame     %1, v %2 h %3")
                 .arg(proc->gapOn() ? tr("on") : tr("off"), QString::number(proc->gapVertical()),
                      QString::number(proc->gapHorizontal()));
    const SimNetwork net = proc->network();
    // The network values are placed as strings, separated by a colon.
    lines << tr("  network   %1:%2").arg(net.ip, net.port);
    lines << tr("  baud      %1").arg(proc->baud());
    for (const SimCard &c : proc->cards()) {
        lines << tr("  card %1    in %2 %3, in %4 %5")
                     .arg(c.id, c.port1, c.signal1 ? tr("signal") : tr("no signal"), c.port2,
                          c.signal2 ? tr("signal") : tr("no signal"));
    }
    lines << QString();
    // The custom EDID state is shown as on or off.
    lines << tr("MATRIX  %1 in / %2 out, custom EDID %3")
                 .arg(QString::number(matrix->inputs()), QString::number(matrix->outputs()),
                      matrix->customEdidEnabled() ? tr("on") : tr("off"));
    const QMap<int, int> routes = matrix->routes();
    if (routes.isEmpty())
        lines << tr("  no routes");
    QString row;
    int n = 0;
    // Each route shows its value, an arrow, then its key, four routes per line; an entry with key
    // 1 and value 3 becomes "   3→1 ".
    for (auto it = routes.cbegin(); it != routes.cend(); ++it) {
        row += QStringLiteral("  %1\u2192%2")
                   .arg(QStringLiteral("%1").arg(it.value(), 2), QStringLiteral("%1").arg(it.key(), -2));
        if (++n % 4 == 0) {
            lines << row;
            row.clear();
        }
    }
    // A final row with fewer than four routes is still added.
    if (!row.isEmpty())
        lines << row;
    m_status->setText(lines.join(QLatin1Char('\n')));
}

void SimViewWindow::saveScreenshot()
{
    // grab() renders the whole window, wall and side panels together.
    const QImage image = grab().toImage();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a reader
    // never sees half an image.
    QSaveFile f(m_screenshot);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        // The image format follows the file suffix and falls back to png when there is none;
        // "shot.jpg" is written as jpg.
        QImageWriter w(&f, QFileInfo(m_screenshot).suffix().toLatin1().isEmpty()
                               ? QByteArray("png")
                               : QFileInfo(m_screenshot).suffix().toLatin1());
        ok = w.write(image) && f.commit();
    }
    if (!ok)
        std::fprintf(stderr, "wallsim: cannot write the screenshot %s\n", qPrintable(m_screenshot));
    // With the exit flag set, the first attempt quits the application with 0 on success and 1 on
    // failure.
    if (m_exitAfterScreenshot)
        QApplication::exit(ok ? 0 : 1);
}
