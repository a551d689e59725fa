#include "shell/ui/LucencyMsg.h"

#include "base/LogCategories.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

CLucencyMsg *CLucencyMsg::Instance()
{
    static CLucencyMsg *instance = new CLucencyMsg;
    return instance;
}

CLucencyMsg::CLucencyMsg()
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("LucencyMsg"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A toast never takes the keyboard away from the window the operator is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    // No margins: the labels are the toast, so centring the widget centres them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList CLucencyMsg::Texts() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.label->text();
    return out;
}

QStringList CLucencyMsg::Waiting() const
{
    QStringList out;
    for (const Request &r : m_waiting)
        out << r.text;
    return out;
}

QLabel *CLucencyMsg::Label() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.last().label;
}

void CLucencyMsg::ShowMsg(const QString &text, QWidget *parent, int seconds)
{
    request({text, parent, qMax(0, seconds), false});
}

void CLucencyMsg::ShowHint(const QString &text, QWidget *parent)
{
    request({text, parent, 0, true});
}

void CLucencyMsg::request(const Request &r)
{
    m_lastText = r.text;
    if (r.text.isEmpty())
        return; // nothing to read
    for (Entry &e : m_entries) {
        if (e.label->text() != r.text)
            continue;
        // Asked again while it stands: its time starts over, a hint stays a hint.
        if (e.timer && r.sticky) {
            delete e.timer;
            e.timer = nullptr;
        } else if (e.timer) {
            e.timer->start(r.seconds * 1000);
        }
        m_over = r.parent;
        place();
        return;
    }
    for (const Request &w : std::as_const(m_waiting))
        if (w.text == r.text && w.sticky == r.sticky)
            return;
    if (m_entries.size() >= kMaxShown) {
        m_waiting.append(r);
        return;
    }
    showEntry(r);
}

void CLucencyMsg::showEntry(const Request &r)
{
    Entry e;
    e.box = new QWidget(this);
    auto *row = new QHBoxLayout(e.box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    e.label = new QLabel(r.text, e.box);
    e.label->setObjectName(QStringLiteral("LucencyMsg"));
    e.label->setFixedWidth(200);
    e.label->setWordWrap(true);
    e.label->setAlignment(Qt::AlignCenter);
    e.label->setAccessibleName(r.text);
    row->addWidget(e.label);
    QWidget *box = e.box;
    if (r.sticky) {
        // A hint outlives any timer, so it says how it goes away.
        auto *close = new QPushButton(QStringLiteral("×"), e.box);
        close->setObjectName(QStringLiteral("LucencyMsgClose"));
        close->setAccessibleName(tr("Close"));
        close->setToolTip(tr("Close"));
        close->setFlat(true);
        close->setFixedWidth(24);
        close->setFocusPolicy(Qt::NoFocus);
        row->addWidget(close, 0, Qt::AlignTop);
        connect(close, &QPushButton::clicked, this, [this, box] { removeEntry(box); });
    } else {
        e.timer = new QTimer(e.box);
        e.timer->setSingleShot(true);
        // A coarse timer may end a toast up to 5 % early; each stands its full time.
        e.timer->setTimerType(Qt::PreciseTimer);
        connect(e.timer, &QTimer::timeout, this, [this, box] { removeEntry(box); });
    }
    layout()->addWidget(e.box);
    // A child added to a window already shown stays hidden until asked.
    e.box->show();
    m_entries.append(e);
    m_over = r.parent;
    place();
    show();
    raise();
    // Timed from the moment it stands, not from the work of putting it there.
    if (e.timer)
        e.timer->start(r.seconds * 1000);
    emit SigShown(r.text);
}

void CLucencyMsg::removeEntry(QWidget *box)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].box != box)
            continue;
        const Entry gone = m_entries.takeAt(i);
        if (gone.timer)
            gone.timer->stop();
        box->hide();
        layout()->removeWidget(box);
        // It may be inside its own button's click or its own timer's signal.
        box->deleteLater();
        emit SigGone(gone.label->text());
        break;
    }
    while (m_entries.size() < kMaxShown && !m_waiting.isEmpty())
        showEntry(m_waiting.takeFirst());
    if (m_entries.isEmpty())
        hide();
    else
        place();
}

bool CLucencyMsg::Close(const QString &text)
{
    for (const Entry &e : std::as_const(m_entries)) {
        if (e.label->text() == text) {
            removeEntry(e.box);
            return true;
        }
    }
    return false;
}

void CLucencyMsg::clearAll()
{
    m_clearing = true;
    m_waiting.clear();
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry &e : entries) {
        if (e.timer)
            e.timer->stop();
        e.box->hide();
        layout()->removeWidget(e.box);
        e.box->deleteLater();
        emit SigGone(e.label->text());
    }
    m_clearing = false;
}

void CLucencyMsg::place()
{
    layout()->activate();
    adjustSize();
    QRect area;
    if (m_over) {
        area = QRect(m_over->mapToGlobal(QPoint(0, 0)), m_over->size());
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
    }
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void CLucencyMsg::OnShowTimeOut()
{
    hide();
}

void CLucencyMsg::hideEvent(QHideEvent *event)
{
    // Hidden from outside (the program or a test asking for a clean screen): nothing standing
    // or waiting comes back with the next toast.
    if (!event->spontaneous() && !m_clearing)
        clearAll();
    QWidget::hideEvent(event);
}

void CLucencyMsg::mouseReleaseEvent(QMouseEvent *event)
{
    // The toast clicked leaves; a click between two goes to the newest.
    const QPoint at = event->position().toPoint();
    for (const Entry &e : std::as_const(m_entries)) {
        if (e.box->geometry().contains(at)) {
            removeEntry(e.box);
            return;
        }
    }
    if (!m_entries.isEmpty())
        removeEntry(m_entries.last().box);
}

namespace {
void onGuiThread(const QString &text, QWidget *parent,
                 const std::function<void(const QString &, QWidget *)> &show)
{
    if (QThread::currentThread() == qApp->thread()) {
        show(text, parent);
        return;
    }
    QPointer<QWidget> guarded(parent);
    QMetaObject::invokeMethod(
        qApp, [text, guarded, show] { show(text, guarded.data()); }, Qt::QueuedConnection);
}

QString oneLine(const QString &text)
{
    return QString(text).replace(QLatin1Char('\n'), QLatin1String(" / "));
}
} // namespace

void ShowLucencyMsg(const QString &text, QWidget *parent, int seconds)
{
    // Every refusal and failure the operator is told of is told as a toast: the log keeps them.
    qCInfo(lcUi).noquote() << "toast:" << oneLine(text);
    onGuiThread(text, parent,
                [seconds](const QString &t, QWidget *p) { CLucencyMsg::Instance()->ShowMsg(t, p, seconds); });
}

void ShowLucencyHint(const QString &text, QWidget *parent)
{
    qCInfo(lcUi).noquote() << "toast (until closed):" << oneLine(text);
    onGuiThread(text, parent, [](const QString &t, QWidget *p) { CLucencyMsg::Instance()->ShowHint(t, p); });
}
