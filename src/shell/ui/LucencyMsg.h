#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

// The program's one non-modal notification: translucent labels centred over a window (or the
// desktop). Toasts stack, oldest on top, so one never hides another: each stays for its own
// time from the moment it shows, or until it is clicked. A hint that tells the operator how to
// fix something stays until it is clicked or closed. At most kMaxShown stand at once; more
// wait and show, in order, as others leave. The same text asked again while it shows is not
// stacked twice: its time starts over. The look comes from the style sheet through the object
// name "LucencyMsg".
class CLucencyMsg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxShown = 5;

    static CLucencyMsg *Instance();

    // Shows text for seconds; text shown already restarts its time.
    void ShowMsg(const QString &text, QWidget *parent, int seconds);
    // Shows text until the operator clicks or closes it.
    void ShowHint(const QString &text, QWidget *parent);

    // The text last asked for (shown or waiting).
    QString Text() const { return m_lastText; }
    // Every toast standing now, oldest first, and those waiting for room.
    QStringList Texts() const;
    QStringList Waiting() const;
    // The newest standing toast's label (null when none stands).
    QLabel *Label() const;
    // Closes the standing toast with this text, as a click on it does; false when none stands.
    bool Close(const QString &text);

signals:
    // A toast stands now / has left (its time ran out, or it was clicked or closed).
    void SigShown(const QString &text);
    void SigGone(const QString &text);

public slots:
    // Every toast leaves at once.
    void OnShowTimeOut();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Entry
    {
        QWidget *box = nullptr;
        QLabel *label = nullptr;
        QTimer *timer = nullptr; // null for a hint
    };
    struct Request
    {
        QString text;
        QPointer<QWidget> parent;
        int seconds = 0;
        bool sticky = false;
    };

    CLucencyMsg();
    void request(const Request &r);
    void showEntry(const Request &r);
    void removeEntry(QWidget *box);
    void clearAll();
    void place();

    QList<Entry> m_entries;
    QList<Request> m_waiting;
    QPointer<QWidget> m_over; // the window the stack is centred over
    QString m_lastText;
    bool m_clearing = false;
};

// Shows text for seconds over parent (over the desktop when parent is null). Callable from any
// thread: off the GUI thread the toast is handed over to it.
void ShowLucencyMsg(const QString &text, QWidget *parent, int seconds);
// Shows a hint with a fix (a missing permission, say) until the operator clicks or closes it.
void ShowLucencyHint(const QString &text, QWidget *parent);
