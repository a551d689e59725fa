#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The program's one non-modal notification: a translucent label centred over a window (or the
// desktop), hidden after a given time or at once when clicked. One instance for the process;
// a new message while one shows replaces the text, re-centres and restarts the timer. Its look
// comes from the style sheet through the object name "LucencyMsg".
class CLucencyMsg : public QWidget
{
    Q_OBJECT
public:
    static CLucencyMsg *Instance();

    void ShowMsg(const QString &text, QWidget *parent, int seconds);
    QString Text() const;
    QLabel *Label() const { return m_label; }

public slots:
    void OnShowTimeOut();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CLucencyMsg();

    QLabel *m_label;
    QTimer *m_timer;
};

// Shows text for seconds over parent (over the desktop when parent is null).
void ShowLucencyMsg(const QString &text, QWidget *parent, int seconds);
