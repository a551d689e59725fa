#include "shell/ui/LucencyMsg.h"

#include "base/LogCategories.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

CLucencyMsg *CLucencyMsg::Instance()
{
    static CLucencyMsg *instance = new CLucencyMsg;
    return instance;
}

CLucencyMsg::CLucencyMsg()
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_label(new QLabel(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("LucencyMsg"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A toast never takes the keyboard away from the window the operator is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label->setObjectName(QStringLiteral("LucencyMsg"));
    m_label->setFixedWidth(200);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    // No margins: the label is the toast, so centring the widget centres the label.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CLucencyMsg::OnShowTimeOut);
}

QString CLucencyMsg::Text() const
{
    return m_label->text();
}

void CLucencyMsg::ShowMsg(const QString &text, QWidget *parent, int seconds)
{
    m_label->setText(text);
    m_label->setAccessibleName(text);
    adjustSize();
    QRect area;
    if (parent) {
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
    }
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    m_timer->start(qMax(0, seconds) * 1000);
    show();
    raise();
}

void CLucencyMsg::OnShowTimeOut()
{
    hide();
}

void CLucencyMsg::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_timer->stop();
    hide();
}

void ShowLucencyMsg(const QString &text, QWidget *parent, int seconds)
{
    // Every refusal and failure the operator is told of is told as a toast: the log keeps them.
    qCInfo(lcUi).noquote() << "toast:" << QString(text).replace(QLatin1Char('\n'), QLatin1String(" / "));
    CLucencyMsg::Instance()->ShowMsg(text, parent, seconds);
}
