/*
 * Checks the translations of the program's windows. Each window is built by a factory from a
 * shared data table and shown, and visibleTexts gathers every text it displays. With English
 * applied, no gathered text may contain a Chinese ideograph, and the window must show its sample
 * text. With zh_CN applied, the sample must be gone and at least one text must contain Chinese.
 * The run works in a temporary directory where the local configuration is loaded, and the language
 * and working directory are restored at the end.
 */
#include "autotest/ui/WndAutoTest.h"
#include "base/Language.h"
#include "config/LocalConfig.h"
#include "iot/ui/WndIot.h"
#include "link/CommunProc.h"
#include "link/ui/WndCommunSet.h"
#include "plans/ui/WndYuanSet.h"
#include "processor/ui/ProcessorDialogs.h"
#include "protocols/ui/WndCustomMatrixProto.h"
#include "protocols/ui/WndCustomProto.h"
#include "protocols/ui/WndMatrixSet.h"
#include "protocols/ui/WndPortMapping.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndNewPassword.h"
#include "shell/ui/WndUserManage.h"
#include "sources/ui/WndSetRemark.h"
#include "wall/WallModel.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WndFrameSet.h"
#include "wall/ui/WndMixSet.h"
#include "wall/ui/WndProcesserFrameSet.h"
#include "wall/ui/WndSignalSwitch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
using Factory = std::function<QWidget *()>;

// Every text a window shows or speaks: captions, button texts, list entries, placeholders, tool
// tips and accessible names of the window and all its children. Typed contents are the user's.
QStringList visibleTexts(QWidget *window)
{
    QStringList out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window itself goes first, so its own title and accessible texts count too.
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        // Empty values are collected here and dropped at the end.
        out << w->windowTitle() << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        // Only placeholders are taken from edit fields, never their contents.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->placeholderText();
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            out << e->placeholderText();
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (auto *list = qobject_cast<QListWidget *>(w))
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
    }
    // Dropping empty strings lets a window with no texts show up as an empty list.
    out.removeAll(QString());
    return out;
}

const QRegularExpression &chinese()
{
    // Matches one character from CJK Unified Ideographs or its Extension A. The static is built on
    // first use and shared by every call.
    static const QRegularExpression re(QStringLiteral("[\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}]"));
    return re;
}
} // namespace

// In English every window reads English: no Chinese character in anything it shows. In Chinese
// the same windows are translated (so the English is a source text, not a replacement).
class TestEnglish : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_oldDir;

    // allWindows: also the windows without a sample text (checked in English only).
    void windows(bool allWindows)
    {
        // Rows with an empty sample come after the early return, so only the English test gets
        // them.
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("sample"); // a text the window shows, by its English form
        // The login and new-password windows get a setup call before they are returned, so the
        // texts checked are the ones present after it.
        QTest::newRow("login") << Factory([] {
            auto *w = new CWndLogin;
            w->Init();
            return w;
        }) << "Remember password";
        QTest::newRow("new password") << Factory([] {
            auto *w = new CWndNewPassword;
            w->OpenFor(2);
            return w;
        }) << "Later";
        QTest::newRow("port mapping") << Factory([] { return new CWndPortMapping; }) << "Add mapping";
        QTest::newRow("custom screen protocol")
            << Factory([] { return new CWndCustomProto; }) << "Join screens";
        QTest::newRow("custom matrix protocol")
            << Factory([] { return new CWndCustomMatrixProto; }) << "Clear one channel";
        QTest::newRow("command test") << Factory([] {
            return new CWndAutoTest(CCommunProc::Instance(), QStringLiteral("autotest.data"));
        }) << "Run in a cycle";
        QTest::newRow("control panel") << Factory([] { return new CWndIot; }) << "Main wall power";
        QTest::newRow("wall setup") << Factory([] { return new CWndMixSet; }) << "Screen resolution";
        QTest::newRow("frame effect") << Factory([] { return new CWndFrameSet; }) << "Horizontal [0]";
        // The Chinese rows stop here.
        if (!allWindows)
            return;
        QTest::newRow("matrix setup") << Factory([] { return new CWndMatrixSet; }) << "";
        QTest::newRow("communication") << Factory([] { return new CWndCommunSet; }) << "";
        QTest::newRow("user management") << Factory([] { return new CWndUserManage; }) << "";
        QTest::newRow("plans") << Factory([] { return new CWndYuanSet; }) << "";
        QTest::newRow("remark") << Factory([] { return new CWndSetRemark; }) << "";
        QTest::newRow("signal switch") << Factory([] { return new CWndSignalSwitch; }) << "";
        QTest::newRow("processor frame") << Factory([] { return new CWndProcesserFrameSet; }) << "";
        QTest::newRow("processor network")
            << Factory([] { return new CWndUnderMachineSet(CCommunProc::Instance()); }) << "";
        QTest::newRow("board version")
            << Factory([] { return new CWndCardVersion(CCommunProc::Instance()); }) << "";
        QTest::newRow("processor frame effect")
            << Factory([] { return new CWndProcessorFrameEffect(CCommunProc::Instance()); }) << "";
    }

private slots:
    void initTestCase()
    {
        // The working directory is moved into the temporary directory before LoadConfig runs, so
        // LoadConfig runs against it and not the start directory.
        QVERIFY(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Instance()->LoadConfig();
    }
    void cleanupTestCase()
    {
        // The Chinese cases leave zh_CN applied, so English is put back before the working
        // directory is restored.
        Language::Apply(QStringLiteral("en"));
        QDir::setCurrent(m_oldDir);
    }

    void windowsReadEnglish_data() { windows(true); }
    void windowsReadEnglish()
    {
        QFETCH(Factory, make);
        QFETCH(QString, sample);
        // English is applied before the window is built, so texts set at construction are already
        // in English.
        Language::Apply(QStringLiteral("en"));
        // The window is deleted when the row ends.
        std::unique_ptr<QWidget> w(make());
        w->show();
        const QStringList texts = visibleTexts(w.get());
        // A window with no texts would pass the Chinese check trivially, so it fails here.
        QVERIFY(!texts.isEmpty());
        for (const QString &t : texts)
            QVERIFY2(!chinese().match(t).hasMatch(), qPrintable(t));
        // Rows without a sample only get the Chinese check.
        if (!sample.isEmpty())
            QVERIFY2(texts.contains(sample), qPrintable(texts.join(QLatin1String(" | "))));
    }

    void windowsReadChinese_data() { windows(false); }
    void windowsReadChinese()
    {
        QFETCH(Factory, make);
        QFETCH(QString, sample);
        // A result above zero is required here.
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        std::unique_ptr<QWidget> w(make());
        w->show();
        const QStringList texts = visibleTexts(w.get());
        // The English sample must not appear, showing that the text went through translation.
        QVERIFY2(!texts.contains(sample), qPrintable(sample));
        int chineseTexts = 0;
        for (const QString &t : texts)
            chineseTexts += chinese().match(t).hasMatch();
        QVERIFY(chineseTexts > 0);
    }

    // Texts made outside a window: the window item's caption and the wall's refusals.
    void windowItemCaptionReadsEnglish()
    {
        Language::Apply(QStringLiteral("en"));
        Wall::WindowRecord r;
        r.number = 3;
        r.wallRect = QRect(10, 20, 1920, 1080);
        // InfoText is built outside any window, so it is checked on its own after each Apply.
        QCOMPARE(CMixItem::InfoText(r), QStringLiteral("No.: 3\nPosition: 10,20\nSize: 1920*1080\n"));
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        QCOMPARE(CMixItem::InfoText(r), QStringLiteral("编号：3\n坐标：10,20\n窗口：1920*1080\n"));
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
