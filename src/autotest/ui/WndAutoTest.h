#pragma once

#include "shell/ui/CommonDialog.h"

class CCommunProc;
class CTestThread;
class QLabel;
class QPlainTextEdit;

// The command test: a script of hex commands and waits, run once or in a loop on a thread of
// its own. The script is read from the data folder's "autotest.data" when the dialog is made
// (the default script when there is none) and written back only by "命令保存".
class CWndAutoTest : public CCommonDialog
{
    Q_OBJECT
public:
    // scriptPath empty: "autotest.data" in the data folder (the working directory).
    explicit CWndAutoTest(CCommunProc *link, const QString &scriptPath = QString(),
                          QWidget *parent = nullptr);
    ~CWndAutoTest() override;

    QPlainTextEdit *Editor() const { return m_editor; }
    QPushButton *OnceButton() const { return m_btnOnce; }
    QPushButton *CyclicButton() const { return m_btnCyclic; }
    QPushButton *StopButton() const { return m_btnStop; }
    QPushButton *SaveButton() const { return m_btnSave; }
    CTestThread *Thread() const { return m_thread; }
    QString ScriptPath() const { return m_path; }
    // The last refusal or failure shown.
    QString LastMessage() const { return m_lastMessage; }

public slots:
    void SlotOnceClk();
    void SlotCyclicClk();
    void SlotStopClk();
    void SlotSaveClk();
    void SlotCloseClk() override;
    void SlotTestFinish();

protected:
    void RetranslateUi() override;

private:
    void run(bool cyclic);
    void setIdle(bool idle);
    void toast(const QString &text, int seconds);

    CCommunProc *m_link;
    QString m_path;
    QString m_lastMessage;
    CTestThread *m_thread;
    QLabel *m_hint;
    QPlainTextEdit *m_editor;
    QPushButton *m_btnOnce;
    QPushButton *m_btnCyclic;
    QPushButton *m_btnStop;
    QPushButton *m_btnSave;
};
