/*
 * Lays out the advanced screen commands as rows of the shared setting dialog, each choice named by
 * its entry in ScreenCommands::Advanced, and adds two maintenance actions that ask first. The
 * question goes through m_ask, which is a message box by default and can be replaced by SetAsk.
 * Full reset sends one setting frame. The firmware upgrade sends a sequence of frames and pauses
 * inside one job opened on the sink.
 */
#include "screens/ui/WndAdvanceSet.h"

#include "config/LocalConfig.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

bool AskQuestion(QWidget *parent, const QString &title, const QString &text, const QString &yes,
                 const QString &no)
{
    // No standard buttons are given, so the box holds only the two added below.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *y = box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(no, QMessageBox::RejectRole);
    box.exec();
    // Closing the box any way other than the yes button, including Escape, gives false.
    return box.clickedButton() == y;
}

CWndAdvanceSet::CWndAdvanceSet(QWidget *parent) : CScreenSettingDialog(parent)
{
    // The default question box is parented to this dialog.
    m_ask = [this](const QString &title, const QString &text, const QString &yes, const QString &no) {
        return AskQuestion(this, title, text, yes, no);
    };
    const auto &t = ScreenCommands::Advanced();
    auto *g = new QGridLayout;
    using K = RowKind;
    addRow(g, QT_TR_NOOP("FanCtrl"), K::Radios,
           {{QT_TR_NOOP("Auto"), "fan-auto"}, {QT_TR_NOOP("On"), "fan-on"}, {QT_TR_NOOP("Off"), "fan-off"}},
           t);
    addRow(g, QT_TR_NOOP("TI Mode"), K::Radios, {{"0", "ti-0"}, {"1", "ti-1"}}, t);
    addRow(g, QT_TR_NOOP("AB Mode"), K::Radios, {{"A", "ab-a"}, {"B", "ab-b"}}, t);
    addRow(g, QT_TR_NOOP("Burn Mode"), K::Radios,
           {{QT_TR_NOOP("On"), "burn-on"}, {QT_TR_NOOP("Off"), "burn-off"}}, t);
    addRow(g, QT_TR_NOOP("LVDS Bit"), K::Radios,
           {{"10Bit", "lvds-10bit"}, {"8Bit", "lvds-8bit"}, {"6Bit", "lvds-6bit"}}, t);
    addRow(g, QT_TR_NOOP("LVDS Polarity"), K::Radios, {{"0", "lvds-polarity-0"}, {"1", "lvds-polarity-1"}},
           t);
    addRow(g, QT_TR_NOOP("Mirror Mode"), K::Radios, {{"0", "mirror-0"}, {"1", "mirror-1"}}, t);
    addRow(g, QT_TR_NOOP("OverScanVPos"), K::MinusPlus,
           {{"-", "overscan-vpos-minus"}, {"+", "overscan-vpos-plus"}}, t);
    addRow(g, QT_TR_NOOP("OverScanVSize"), K::MinusPlus,
           {{"-", "overscan-vsize-minus"}, {"+", "overscan-vsize-plus"}}, t);
    addRow(g, QT_TR_NOOP("OverScanHPos"), K::MinusPlus,
           {{"-", "overscan-hpos-minus"}, {"+", "overscan-hpos-plus"}}, t);
    addRow(g, QT_TR_NOOP("OverScanHSize"), K::MinusPlus,
           {{"-", "overscan-hsize-minus"}, {"+", "overscan-hsize-plus"}}, t);
    addRow(g, QT_TR_NOOP("OverScanReset"), K::Buttons, {{QT_TR_NOOP("Reset"), "overscan-reset"}}, t);
    // Looks the reset button up by its English source texts to give it its own style; the strings
    // must match the row added just above.
    Control(QStringLiteral("OverScanReset"), QStringLiteral("Reset"))
        ->setObjectName(QStringLiteral("BtnRefresh"));
    addRow(g, QT_TR_NOOP("BootLogo"), K::Radios, {{"0", "boot-logo-0"}, {"1", "boot-logo-1"}}, t);
    addRow(g, QT_TR_NOOP("BootLogoScaler"), K::Radios,
           {{"0", "boot-scaler-logo-0"}, {"1", "boot-scaler-logo-1"}}, t);
    addRow(g, QT_TR_NOOP("NoSignalBK"), K::Radios,
           {{QT_TR_NOOP("Black"), "nosignal-black"},
            {QT_TR_NOOP("Blue"), "nosignal-blue"},
            {QT_TR_NOOP("None"), "nosignal-none"}},
           t);
    addRow(g, QT_TR_NOOP("NoSignalZoom"), K::Radios, {{"0", "nosignal-zoom-0"}, {"1", "nosignal-zoom-1"}}, t);
    addRow(g, QT_TR_NOOP("Maintenance"), K::Buttons,
           {{QT_TR_NOOP("ResetAll"), nullptr, [this] { SlotAllResetClk(); }},
            {QT_TR_NOOP("SoftUpdate"), nullptr, [this] { SlotUpdateClk(); }}},
           t);
    SetContent(g);
    // addRow creates labels and buttons without text; this first pass sets them.
    RetranslateUi();
}

void CWndAdvanceSet::RetranslateUi()
{
    CScreenSettingDialog::RetranslateUi();
    TitleLabel()->setText(tr("Screen Advanced Control"));
}

void CWndAdvanceSet::SlotAllResetClk()
{
    // The selection is checked before asking, so with nothing selected only the toast appears.
    // sendSetting reads the selection again after the answer.
    if (!selectionOrToast())
        return;
    // The language follows the configured setting, not the translator, so both question texts are
    // built here in code.
    const bool english = CLocalConfig::Instance()->IsEnglish();
    const bool yes =
        english ? m_ask(QStringLiteral("TIPS"),
                        QStringLiteral("Are you sure you want to restore the screen configuration to factory "
                                       "Settings?\n"),
                        QStringLiteral("Confirm"), QStringLiteral("Cancel"))
                : m_ask(QStringLiteral("提示"),
                        QStringLiteral("您是否确定\n      将屏幕配置恢复至 “出厂状态” 吗？\n"),
                        QStringLiteral("确认"), QStringLiteral("取消"));
    if (yes)
        sendSetting(ScreenCommands::kResetAll, ScreenCommands::kResetAllValue);
}

void CWndAdvanceSet::SlotUpdateClk()
{
    const auto selection = selectionOrToast();
    if (!selection)
        return;
    // This question exists in Chinese only.
    if (!m_ask(QStringLiteral("提示"),
               QStringLiteral(
                   "请确认携带 “固件版本” 的U盘是否已经插在板卡上，\n      您确定升级板卡的固件版本吗？\n"),
               QStringLiteral("确认"), QStringLiteral("取消")))
        return;
    const auto steps = ScreenCommands::FirmwareSequence(*selection);
    if (!steps) {
        sendSetting(ScreenCommands::kFirmware, 0); // shows why nothing is sent
        return;
    }
    // The three frames and their pauses are one job: the pauses are timed from the wire.
    const std::shared_ptr<void> job = openJob(QStringLiteral("firmware upgrade"));
    // The job handle lives until the function returns, so every step is sent inside it. When the
    // sink has no job function, openJob gives null and the steps are still sent.
    for (const ScreenCommands::Step &s : *steps) {
        // A step's pause goes ahead of its frame; zero or less means no pause.
        if (s.pauseMs > 0)
            sendPause(s.pauseMs);
        sendRaw(s.frame);
    }
}
