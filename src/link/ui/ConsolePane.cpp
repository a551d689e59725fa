/*
 * Builds the console's widgets on the host, feeds what the engine and its link report into a
 * read-only log, and passes the typed command line to the engine. Traffic lines reach the log only
 * while both m_admin and m_trafficShown are set. The processor and hex flags together choose the
 * command line's placeholder. Save writes the whole log through QSaveFile, and the log's context
 * menu offers it along with, for administrators, the traffic switch.
 */
#include "link/ui/ConsolePane.h"

#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "shell/ui/LucencyMsg.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Styles only the log's vertical scroll bar: an 8 px clear track with a rounded handle that turns
// gray under the mouse.
const char *const kScrollStyle =
    "QScrollBar{background:transparent; width: 8px;}QScrollBar::handle{background:#DEE2E6; "
    "border-radius:4px; min-height: 20px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";
// The pane keeps the newest lines; older ones scroll away for good.
constexpr int kMaxLines = 5000;
} // namespace

// Every widget is parented to host, but the layout is created without a parent, so it stays
// unowned until the host puts it into a widget or another layout.
CConsolePane::CConsolePane(CWallEngine *engine, QWidget *host)
    : QObject(host), m_engine(engine), m_host(host), m_layout(new QVBoxLayout), m_separator(new QLabel(host)),
      m_log(new QPlainTextEdit(host)), m_line(new QLineEdit(host)), m_send(new QPushButton(host)),
      m_hexSwitch(new QPushButton(host)), m_status(new QLabel(host))
{
    m_separator->setObjectName(QStringLiteral("LabHSeparator"));
    m_separator->setFixedHeight(2);
    m_log->setObjectName(QStringLiteral("EdtCmdLog"));
    m_log->setReadOnly(true);
    // Once the log passes kMaxLines blocks, the oldest blocks are dropped from the top.
    m_log->setMaximumBlockCount(kMaxLines);
    m_log->setFixedHeight(140);
    m_log->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollStyle));
    // A custom menu policy lets showMenu add entries to the standard copy and select menu.
    m_log->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_log, &QWidget::customContextMenuRequested, this, &CConsolePane::showMenu);
    m_line->setObjectName(QStringLiteral("EdtCmdSend"));
    m_send->setObjectName(QStringLiteral("BtnCmdSend"));
    m_hexSwitch->setObjectName(QStringLiteral("BtnHexChange"));
    m_status->setObjectName(QStringLiteral("LabOptStat"));
    // The button and the Return key both run the same Send.
    connect(m_send, &QPushButton::clicked, this, &CConsolePane::Send);
    connect(m_line, &QLineEdit::returnPressed, this, &CConsolePane::Send);
    connect(m_hexSwitch, &QPushButton::clicked, this, &CConsolePane::ToggleHex);

    auto *row = new QHBoxLayout;
    row->addWidget(m_line, 1);
    row->addWidget(m_send);
    row->addWidget(m_hexSwitch);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->addWidget(m_log);
    m_layout->addLayout(row);
    m_layout->addWidget(m_status);

    // What the engine tells: every reply, every refusal, the link's states and traffic.
    CLinkController *link = engine->Controller();
    connect(link, &CLinkController::SigStatusChanged, this, &CConsolePane::RenderStatus);
    connect(link, &CLinkController::SigLogLine, this, &CConsolePane::Append);
    // The filter is checked as each line arrives, so switching it affects only later lines, and
    // lines already shown stay.
    connect(link, &CLinkController::SigTraffic, this, [this](const QString &line) {
        if (m_admin && m_trafficShown)
            Append(line);
    });
    connect(engine, &CWallEngine::SigReply, this,
            [this](const QString &reply) { Append(QStringLiteral("recv:%1").arg(reply)); });
    connect(engine, &CWallEngine::SigReplyRefused, this, &CConsolePane::Append);
    connect(engine->Link(), &CCommunProc::SigOutputCmd, this, &CConsolePane::Append);
    // Fills the status line before any status signal has arrived.
    RenderStatus();
}

QWidget *CConsolePane::Separator() const
{
    return m_separator;
}

void CConsolePane::SetProcessorMode(bool processor)
{
    m_processor = processor;
    updatePlaceholder();
}

// The separator follows the log's visibility, and the Send button follows the command line's.
void CConsolePane::ApplyVisibility(bool log, bool commandLine, bool hexSwitch)
{
    m_log->setVisible(log);
    m_separator->setVisible(log);
    m_line->setVisible(commandLine);
    m_send->setVisible(commandLine);
    m_hexSwitch->setVisible(hexSwitch);
}

void CConsolePane::Append(const QString &line)
{
    m_log->appendPlainText(line);
}

void CConsolePane::Send()
{
    QString refused;
    // The engine gets the raw text and the current base, and fills refused only when it rejects
    // the line.
    m_engine->SendConsoleLine(m_line->text(), m_hex, &refused);
    // A typo is never sent: the line stays for correcting and the toast names the bad piece.
    if (!refused.isEmpty())
        ShowLucencyMsg(refused, m_host, 3);
}

void CConsolePane::ToggleHex()
{
    // The typed text is dropped because it would be read in the other base: "10" is sixteen in hex
    // but ten in decimal.
    m_hex = !m_hex;
    m_line->clear();
    updatePlaceholder();
}

void CConsolePane::updatePlaceholder()
{
    // Processor mode takes priority, so the hex flag has no effect on the placeholder there.
    if (m_processor)
        m_line->setPlaceholderText(tr("Please enter the character to send"));
    else if (m_hex)
        m_line->setPlaceholderText(tr("Hexadecimal command mode, format: 0A 00 01 11 CD FF"));
    else
        m_line->setPlaceholderText(tr("Decimal command mode, format: 128 89 216 11 2 99"));
}

// Both the placeholder and the status line hold translated text, so they are rebuilt along with
// the labels.
void CConsolePane::Retranslate()
{
    m_send->setText(tr("Send"));
    m_hexSwitch->setText(tr("Hex/Dec"));
    m_log->setAccessibleName(tr("Command log"));
    m_line->setAccessibleName(tr("Command to send"));
    updatePlaceholder();
    RenderStatus();
}

void CConsolePane::RenderStatus()
{
    // The language is read from the configuration on every call, so a language change shows at the
    // next render.
    m_status->setText(m_engine->Controller()->StatusText(CLocalConfig::Instance()->IsEnglish()));
}

bool CConsolePane::Save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves any earlier file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // toPlainText has no final line break, so one is added.
    const QByteArray text = m_log->toPlainText().toUtf8() + '\n';
    // A short write (a full disk) is a failure even when the commit would claim otherwise.
    if (f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void CConsolePane::showMenu(const QPoint &pos)
{
    // exec blocks until the menu closes, so deleting the menu afterwards also removes its actions
    // and the lambdas connected to them.
    QMenu *menu = m_log->createStandardContextMenu();
    menu->addSeparator();
    if (m_admin) {
        QAction *traffic = menu->addAction(tr("Show traffic"));
        traffic->setCheckable(true);
        traffic->setChecked(m_trafficShown);
        // The action writes the flag directly, and only traffic lines that arrive later are
        // affected.
        connect(traffic, &QAction::toggled, this, [this](bool on) { m_trafficShown = on; });
    }
    QAction *save = menu->addAction(tr("Save log..."));
    connect(save, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(m_host, tr("Save log"), QDir::currentPath(),
                                                          tr("Log files (*.log *.txt)"));
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        QString error;
        if (!Save(path, &error))
            Append(tr("The log could not be saved: %1").arg(error));
    });
    menu->exec(m_log->mapToGlobal(pos));
    delete menu;
}
