/*
 * Builds the frameless main window's own title bar over a body and keeps the title, the window
 * buttons and the texts in step with mode, rights, window state and language. ApplyRights stores
 * the rights and hands them to the console and toolbar. ApplyMode reduces the mode to one of two
 * values, tells the engine, rebuilds the toolbar state with the stored rights, and updates title,
 * console and wall, so rights must be applied first. m_mode starts at -1, giving a title without
 * prefix until a mode is applied.
 */
#include "shell/ui/WndMain.h"

#include "engine/WallEngine.h"
#include "link/ui/ConsolePane.h"

#include "config/LocalConfig.h"
#include "shell/ui/FramePainter.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SkinManager.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kTitleBarHeight = 48;

QPushButton *titleButton(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // Every title button is 40x32 and takes no focus, so clicking one leaves keyboard focus where
    // it was.
    b->setFixedSize(40, 32);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

CWndMain::CWndMain(QWidget *parent)
    : CMovableWidget(parent), m_labLogo(new QLabel(this)), m_labTitle(new QLabel(this)),
      m_btnMin(titleButton("BtnMainMin", this)), m_btnMax(titleButton("BtnMainMax", this)),
      m_btnRestore(titleButton("BtnMainRestore", this)), m_btnQuit(titleButton("BtnMainQuit", this)),
      m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("WndMain"));
    m_labLogo->setObjectName(QStringLiteral("LabMainLogo"));
    m_labTitle->setObjectName(QStringLiteral("MainTitle"));
    m_body->setObjectName(QStringLiteral("MainBody"));
    m_labLogo->setFixedSize(36, 36);

    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(12, 0, 4, 0);
    titleBar->setSpacing(8);
    titleBar->addWidget(m_labLogo);
    titleBar->addWidget(m_labTitle, 1);
    titleBar->addWidget(m_btnMin, 0, Qt::AlignTop);
    titleBar->addWidget(m_btnMax, 0, Qt::AlignTop);
    titleBar->addWidget(m_btnRestore, 0, Qt::AlignTop);
    titleBar->addWidget(m_btnQuit, 0, Qt::AlignTop);
    auto *titleBox = new QWidget(this);
    titleBox->setObjectName(QStringLiteral("MainTitleBar"));
    titleBox->setFixedHeight(kTitleBarHeight);
    titleBox->setLayout(titleBar);

    auto *outer = new QVBoxLayout(this);
    // A margin as wide as the resize border keeps the border reachable for the mouse.
    outer->setContentsMargins(4, 0, 4, 4);
    outer->setSpacing(0);
    outer->addWidget(titleBox);
    outer->addWidget(m_body, 1);

    // The same 4 as the layout margins above, so the resize border lies in the margin and not
    // under the body.
    SetBorderWidth(4);
    setMinimumSize(1024, 640);
    resize(1280, 800);
    // The window is centred on the primary screen's free area. With a 1920x1040 area at the
    // origin, centre (959,519) minus the 1280x800 rect's centre (639,399) moves it to (320,120).
    // Without a primary screen it keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }

    connect(m_btnQuit, &QPushButton::clicked, this, &CWndMain::SlotBtnCloseClicked);
    connect(m_btnMin, &QPushButton::clicked, this, &CWndMain::SlotBtnMinClicked);
    connect(m_btnMax, &QPushButton::clicked, this, &CWndMain::SlotBtnMaxClicked);
    connect(m_btnRestore, &QPushButton::clicked, this, &CWndMain::SlotBtnRestoreClicked);

    // The workspace is built before the texts, so retranslateUi and the title see the finished
    // window; m_mode is still -1 here.
    buildWorkspace();
    updateTitle();
    updateWindowButtons();
    retranslateUi();
}

QString CWndMain::TitleText() const
{
    return m_labTitle->text();
}

void CWndMain::updateTitle()
{
    const QString name = CMainFrame::ProgramName();
    const QString company = CLocalConfig::Instance()->GetCompany();
    QString title;
    // With no company, the prefix shows the mode: "P-" for the processor terminal, "M-" for the
    // control system, none while no mode is applied. Once a company is set, any mode gives "Name -
    // Company".
    if (m_mode == CMainFrame::ModeProcessor && company.isEmpty())
        title = QStringLiteral("P-") + name;
    else if (m_mode == CMainFrame::ModeControlSystem && company.isEmpty())
        title = QStringLiteral("M-") + name;
    else if (company.isEmpty())
        title = name;
    else
        title = name + QStringLiteral(" - ") + company;
    m_labTitle->setText(title);
    setWindowTitle(title);
}

void CWndMain::ApplyRights(bool admin, bool super)
{
    m_admin = admin;
    m_super = super;
    // The console may not exist yet; the rights are still kept in m_admin and m_super.
    if (m_console)
        m_console->SetAdmin(admin);
    m_toolbar.ApplyRights(admin, super);
    applyToolbar();
}

void CWndMain::ApplyMode(int mode)
{
    // Any value other than ModeProcessor, -1 included, becomes the control system, so m_mode is
    // never -1 again.
    m_mode = mode == CMainFrame::ModeProcessor ? CMainFrame::ModeProcessor : CMainFrame::ModeControlSystem;
    if (m_engine)
        m_engine->SetMode(m_mode == CMainFrame::ModeProcessor ? CLinkController::Mode::Processor
                                                              : CLinkController::Mode::ControlSystem);
    // The toolbar rules depend on the mode from the start: rebuild them, rights first.
    m_toolbar = MainWindowRules::ToolbarState(m_mode == CMainFrame::ModeProcessor);
    // The rebuilt state starts without rights, so the stored ones are put back before the mode
    // rules run.
    m_toolbar.ApplyRights(m_admin, m_super);
    m_toolbar.ApplyMode();
    applyToolbar();
    updateTitle();
    if (m_console)
        m_console->SetProcessorMode(m_mode == CMainFrame::ModeProcessor);
    applyModeToWall();
}

void CWndMain::retranslateUi()
{
    m_btnMin->setAccessibleName(tr("Minimize"));
    m_btnMin->setToolTip(tr("Minimize"));
    m_btnMax->setAccessibleName(tr("Maximize"));
    m_btnMax->setToolTip(tr("Maximize"));
    m_btnRestore->setAccessibleName(tr("Restore"));
    m_btnRestore->setToolTip(tr("Restore"));
    m_btnQuit->setAccessibleName(tr("Quit"));
    m_btnQuit->setToolTip(tr("Quit"));
    m_labLogo->setAccessibleName(CMainFrame::ProgramName());
    // The program name may be the translated default.
    updateTitle();
}

void CWndMain::updateWindowButtons()
{
    // Full screen counts as maximised, so only the restore button shows then. Exactly one of
    // maximise and restore is visible at a time.
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_btnMax->setVisible(!maximised);
    m_btnRestore->setVisible(maximised);
}

void CWndMain::SlotBtnCloseClicked()
{
    QApplication::exit(0);
}

void CWndMain::SlotBtnMinClicked()
{
    showMinimized();
}

void CWndMain::SlotBtnMaxClicked()
{
    showMaximized();
    // Updated at once; the WindowStateChange event that follows updates the buttons again to the
    // same result.
    updateWindowButtons();
}

void CWndMain::SlotBtnRestoreClicked()
{
    showNormal();
    updateWindowButtons();
}

void CWndMain::changeEvent(QEvent *event)
{
    // A language change refreshes the title bar texts and then the workspace's.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslateWorkspace();
    } else if (event->type() == QEvent::WindowStateChange)
        updateWindowButtons();
    CMovableWidget::changeEvent(event);
}

void CWndMain::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The whole window is painted from the skin's bkmain.png at its current size.
    DrawFramePixmap(width(), height(), &painter,
                    CSkinManager::Instance()->pixmap(QStringLiteral("bkmain.png")));
}
