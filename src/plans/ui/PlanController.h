#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CMixGrid;
class CPlanTicker;
class CWallEngine;
class CWndYuanCyclic;
class CWndYuanSet;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

// The plan buttons as a view of the engine's plan core: the recall menu, the save and delete
// dialog, and the polling dialog. A save takes the main grid's areas; a recall and polling run
// as jobs on the engine's link.
class CPlanController : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        CWallEngine *engine = nullptr;
        // Parents the dialogs and the menu; toasts go over it.
        QWidget *window = nullptr;
        // The device mode of the run: 1 processor terminal, 0 control system.
        std::function<int()> mode;
        // The main wall's grid, whose areas a control-system plan saves.
        std::function<CMixGrid *()> mainGrid;
        // The recall menu opens below this button.
        QPushButton *recallButton = nullptr;
        // A line for the console's log pane.
        std::function<void(const QString &)> log;
    };
    explicit CPlanController(Host host);

    CWndYuanSet *SetDialog() const { return m_wndYuanSet; }
    // The polling dialog while it is open, else null.
    CWndYuanCyclic *PollingDialog() const { return m_wndYuanCyclic; }
    // The recall menu as it would pop up now; null (and the toast) with no named plan.
    QMenu *BuildPlanMenu();
    // Where the polling dialog gets its timer (tests tick it by hand); the scheduler's otherwise.
    void SetTickerFactory(std::function<std::unique_ptr<CPlanTicker>()> factory)
    {
        m_tickerFactory = std::move(factory);
    }

public slots:
    void OpenRecallMenu();
    void Recall(QAction *action);
    void OpenSave();
    void Save(int slot);
    void OpenDelete();
    void OpenPolling();

private:
    void report(int slot, int outcome, const QString &detail);
    void afterPolling();

    Host m_host;
    CWndYuanSet *m_wndYuanSet = nullptr;
    CWndYuanCyclic *m_wndYuanCyclic = nullptr; // while open
    QMenu *m_planMenu = nullptr;
    std::function<std::unique_ptr<CPlanTicker>()> m_tickerFactory;
};
