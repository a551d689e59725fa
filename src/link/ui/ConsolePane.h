#pragma once

#include <QObject>
#include <QString>

class CWallEngine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The console at the foot of the main window: the log pane (commands, replies, link states,
// traffic for administrators), the command line with its Hex/Dec switch, and the status line.
// It shows what the engine reports and sends what is typed through the engine.
class CConsolePane : public QObject
{
    Q_OBJECT
public:
    // host parents the widgets; Layout() holds them for the host to place.
    CConsolePane(CWallEngine *engine, QWidget *host);

    QVBoxLayout *Layout() const { return m_layout; }
    QWidget *Separator() const;
    QPlainTextEdit *Log() const { return m_log; }
    QLineEdit *CommandLine() const { return m_line; }
    QLabel *StatusLine() const { return m_status; }

    // Processor mode sends text as typed; the control system hex or decimal bytes.
    void SetProcessorMode(bool processor);
    bool IsHexMode() const { return m_hex; }
    // Administrators see the traffic lines; the pane's menu can hide them.
    void SetAdmin(bool admin) { m_admin = admin; }
    void SetTrafficShown(bool on) { m_trafficShown = on; }
    bool IsTrafficShown() const { return m_trafficShown; }
    // Which parts the toolbar's rules show.
    void ApplyVisibility(bool log, bool commandLine, bool hexSwitch);
    // Writes the log pane to path; false with error set when it cannot.
    bool Save(const QString &path, QString *error = nullptr) const;
    void Retranslate();
    void RenderStatus();

public slots:
    void Append(const QString &line);
    void Send();
    void ToggleHex();

private:
    void showMenu(const QPoint &pos);
    void updatePlaceholder();

    CWallEngine *m_engine;
    QWidget *m_host;
    QVBoxLayout *m_layout;
    QWidget *m_separator;
    QPlainTextEdit *m_log;
    QLineEdit *m_line;
    QPushButton *m_send;
    QPushButton *m_hexSwitch;
    QLabel *m_status;
    bool m_processor = false;
    bool m_hex = true;
    bool m_admin = false;
    bool m_trafficShown = true;
};
