/*
 * Drives the login window the way an operator does and checks what reaches the main frame, the
 * config file, the toast and the log. Every case gets a fresh temporary working directory, a
 * released and reloaded config singleton, a network address on this machine, cleared rights,
 * English texts and a newly built CWndLogin. Widgets are found by object name through child(), and
 * typing goes through key events so the password field's validator judges each character.
 * reloadConfig is used after a click to prove a value reached the file and not only the in-memory
 * copy.
 */
#include "base/AppLog.h"
#include "base/Passwords.h"
#include "config/LocalConfig.h"
#include "base/Language.h"
#include "shell/LoginRules.h"
#include "base/TextScrambler.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "shell/ui/WndNewPassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Restored in cleanup so the temporary directory is not the working directory when it is
    // deleted.
    QString m_oldDir;
    CWndLogin *m_login = nullptr;

    // Release drops the singleton, so Instance builds a new one and LoadConfig reads only what is
    // on disk.
    CLocalConfig *reloadConfig()
    {
        CLocalConfig::Release();
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        return cfg;
    }
    // qFatal ends the whole test run, not just the case, so a renamed widget stops every later
    // case too.
    template <typename T> T *child(const char *name) const
    {
        T *w = m_login->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QLineEdit *edit() const { return child<QLineEdit>("LoginEdit"); }
    QComboBox *combo() const { return child<QComboBox>("CBLoginUser"); }
    QCheckBox *check() const { return child<QCheckBox>("LoginCheck"); }
    void clickLogin() { QTest::mouseClick(child<QPushButton>("LoginBtn"), Qt::LeftButton); }
    // Key by key, as typed: each character passes the field's validator or is refused.
    void typeChars(const QString &text)
    {
        for (QChar c : text) {
            // A key press with key code 0 and only text: the edit inserts the text if the
            // validator accepts it. No release event is needed for that.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit(), &press);
        }
    }
    void typePassword(const QString &text)
    {
        // clear() bypasses the validator, so every case starts from an empty field.
        edit()->clear();
        typeChars(text);
    }
    // Closes the login of the previous case and opens a new one on the current settings.
    void newLogin()
    {
        // Init() runs before show() and reads the current config, so any setting written before
        // newLogin takes effect in the new window.
        delete m_login;
        m_login = new CWndLogin;
        m_login->Init();
        m_login->show();
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        CLocalConfig *cfg = reloadConfig();
        // A processor login connects at once: keep that on this machine.
        cfg->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg->SetNetPort(9);
        // Rights and mode live in the main frame singleton, which outlives each case, so they are
        // reset here rather than in cleanup.
        CMainFrame::Instance()->SetAdmin(false);
        CMainFrame::Instance()->SetSuper(false);
        CMainFrame::Instance()->SetDevMode(0);
        // The main window and the toast are hidden so the visibility checks reflect only this
        // case's login.
        CMainFrame::Instance()->GetWndMain()->hide();
        CLucencyMsg::Instance()->hide();
        Language::Apply(QStringLiteral("en"));
        newLogin();
    }
    void cleanup()
    {
        // The login window and the directory are removed, but the config singleton is only
        // replaced by the next init.
        delete m_login;
        m_login = nullptr;
        QDir::setCurrent(m_oldDir);
        delete m_dir;
    }

    // The validator keeps letters, digits and _ + . !, drops spaces, other symbols and Chinese
    // characters, and stops at 20 characters: 26 typed letters keep a to t.
    void widgetsAndValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("every allowed kind") << "aZ09_+.!"
                                            << "aZ09_+.!";
        QTest::newRow("space and symbols dropped") << "a b#c$d"
                                                   << "abcd";
        QTest::newRow("chinese dropped") << "密码pw"
                                         << "pw";
        QTest::newRow("at most 20") << "abcdefghijklmnopqrstuvwxyz"
                                    << "abcdefghijklmnopqrst";
    }
    void widgetsAndValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        for (const char *name : {"BtnLoginQuit", "LabMainLogo", "LoginTitle", "LoginBtn"})
            QVERIFY2(m_login->findChild<QWidget *>(QLatin1String(name)), name);
        // Both the device and the password labels share this object name, so exactly two are
        // expected.
        QCOMPARE(m_login->findChildren<QLabel *>(QStringLiteral("LoginLabTitle")).size(), 2);
        QCOMPARE(edit()->echoMode(), QLineEdit::Password);
        QVERIFY(!child<QPushButton>("BtnLoginQuit")->accessibleName().isEmpty());
        typePassword(typed);
        QCOMPARE(edit()->text(), kept);
    }

    void textsFollowTheLanguage()
    {
        auto labels = m_login->findChildren<QLabel *>(QStringLiteral("LoginLabTitle"));
        // The English device label is padded with trailing spaces, so the comparison is exact to
        // the space.
        QCOMPARE(labels.at(0)->text(), QStringLiteral("Device     "));
        QCOMPARE(combo()->itemText(1), QStringLiteral("Video processor terminal"));
        // Apply reports a positive value when the zh_CN catalogue is applied.
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        // The change reaches the windows as a posted event.
        QTRY_COMPARE(labels.at(0)->text(), QStringLiteral("设备"));
        QCOMPARE(labels.at(1)->text(), QStringLiteral("密码"));
        QCOMPARE(combo()->itemText(0), QStringLiteral("M-多媒体拼接中控系统"));
        QCOMPARE(combo()->itemText(1), QStringLiteral("P-图像处理终端控制"));
        QCOMPARE(edit()->placeholderText(), QStringLiteral("请输入密码"));
        QCOMPARE(check()->text(), QStringLiteral("记住密码"));
        QCOMPARE(child<QPushButton>("LoginBtn")->text(), QStringLiteral("登  录"));
        // The empty-password refusal is translated too, so the toast shows the Chinese text.
        clickLogin();
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("密码不能为空！"));
        Language::Apply(QStringLiteral("en"));
        // Switching back is also posted, hence QTRY before the checkbox is compared.
        QTRY_COMPARE(child<QPushButton>("LoginBtn")->text(), QStringLiteral("Login"));
        QCOMPARE(check()->text(), QStringLiteral("Remember password"));
    }

    void qtsOwnTextsFollowTheLanguage()
    {
        // Standard buttons and the edits' context menus come from Qt's own catalogue.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        // The guard restores English even when the QCOMPARE below fails and returns early.
        auto back = qScopeGuard([] { Language::Apply(QStringLiteral("en")); });
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void companyLineIsShown()
    {
        // With no Company/Content key the label stays hidden.
        QVERIFY(!child<QLabel>("LoginCompany")->isVisible());
        QVERIFY(CLocalConfig::Instance()->WriteKeyText(QStringLiteral("Company/Content"),
                                                       QStringLiteral("Acme Wall Systems, Ltd.")));
        // The key is read only at Init, so the config is reloaded from file and a new window
        // built.
        reloadConfig();
        newLogin();
        QVERIFY(child<QLabel>("LoginCompany")->isVisible());
        QCOMPARE(child<QLabel>("LoginCompany")->text(), QStringLiteral("Acme Wall Systems, Ltd."));
    }

    // An empty field is refused before the chosen device is applied: the mode stays 0 in the frame
    // and in the file.
    void emptyPasswordStopsBeforeTheMode()
    {
        combo()->setCurrentIndex(1);
        clickLogin();
        QVERIFY(CLucencyMsg::Instance()->isVisible());
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("The password cannot be empty！"));
        QCOMPARE(CMainFrame::Instance()->GetDevMode(), 0);
        QCOMPARE(reloadConfig()->GetLoginDev(), 0);
        QVERIFY(m_login->isVisible());
    }

    // A wrong password is judged after the device choice, so mode 1 is stored while the main
    // window stays hidden and the field keeps the typed text.
    void wrongPasswordStillStoresTheMode()
    {
        combo()->setCurrentIndex(1);
        typePassword(QStringLiteral("wrong"));
        clickLogin();
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("Incorrect password entry！"));
        QCOMPARE(CMainFrame::Instance()->GetDevMode(), 1);
        QCOMPARE(reloadConfig()->GetLoginDev(), 1);
        QVERIFY(m_login->isVisible());
        QCOMPARE(edit()->text(), QStringLiteral("wrong"));
        QVERIFY(!CMainFrame::Instance()->GetWndMain()->isVisible());
    }

    // Rows pair each default password with its rights: operator has neither flag, administrator
    // has admin, factory has both. The title prefix follows the device: M- for index 0 and P- for
    // index 1.
    void successfulLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("super");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("title");
        QTest::newRow("operator, control system, no protocol") << "operator" << 0 << false << false << ""
                                                               << "M-Video Wall Console";
        QTest::newRow("admin, processor") << "admin" << 1 << true << false << "TEMB"
                                          << "P-Video Wall Console";
        QTest::newRow("operator, processor, no protocol") << "operator" << 1 << false << false << ""
                                                          << "P-Video Wall Console";
        QTest::newRow("factory, control system") << "factory" << 0 << true << true << "TEMB"
                                                 << "M-Video Wall Console";
    }
    void successfulLogin()
    {
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(bool, admin);
        QFETCH(bool, super);
        QFETCH(QString, protocol);
        QFETCH(QString, title);
        // Set before the click, since the missing-protocol hint is decided during login.
        CLocalConfig::Instance()->SetScreenProtocolName(protocol);
        combo()->setCurrentIndex(mode);
        typePassword(password);
        clickLogin();
        CMainFrame *frame = CMainFrame::Instance();
        CWndMain *main = frame->GetWndMain();
        QVERIFY(!m_login->isVisible());
        QVERIFY(main->isVisible());
        QCOMPARE(frame->GetDevMode(), mode);
        QCOMPARE(frame->IsAdmin(), admin);
        QCOMPARE(frame->IsSuper(), super);
        QCOMPARE(main->HasAdminRights(), admin);
        QCOMPARE(main->HasSuperRights(), super);
        QCOMPARE(main->Mode(), mode);
        QCOMPARE(main->TitleText(), title);
        // The hint about a missing screen protocol comes over the login window, and only in the
        // mode that uses screen protocols.
        CLucencyMsg *toast = CLucencyMsg::Instance();
        // The hint appears only when the protocol name is empty and the mode is ModeControlSystem;
        // its centre must be within 1 pixel of the login window's centre, allowing for rounding.
        if (protocol.isEmpty() && mode == CMainFrame::ModeControlSystem) {
            QVERIFY(toast->isVisible());
            QVERIFY(toast->Text().startsWith(QStringLiteral("It has been detected")));
            const QPoint centre = m_login->mapToGlobal(m_login->rect().center());
            QVERIFY(qAbs(toast->geometry().center().x() - centre.x()) <= 1);
        } else {
            QVERIFY(!toast->isVisible());
        }
    }

    // Each line names the level number and name and the device, and says only "password typed"; a
    // refusal is logged as a warning without the password.
    void loginsAreLoggedWithoutPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        // Passwords that no other word of the line holds.
        QTest::newRow("operator, processor")
            << "Pw.oper7" << 1
            << "info wall.ui: login: level 1 (operator); mode Video processor terminal; password typed";
        QTest::newRow("admin, control system")
            << "Adm_9x" << 0
            << "info wall.ui: login: level 2 (administrator); mode Video control system; password typed";
        QTest::newRow("wrong password")
            << "Secret.42" << 0
            << "warning wall.ui: login refused: wrong password; mode Video control system";
    }
    void loginsAreLoggedWithoutPasswords()
    {
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(QString, line);
        // Custom references for levels 1 and 2 use passwords found nowhere else in the expected
        // line, so the "not contained" check cannot pass by accident.
        CLocalConfig::Instance()->SetReferenceHash(1, Passwords::Hash(QStringLiteral("Pw.oper7")));
        CLocalConfig::Instance()->SetReferenceHash(2, Passwords::Hash(QStringLiteral("Adm_9x")));
        QTemporaryDir logs;
        QVERIFY(AppLog::Install({logs.path(), QStringLiteral("console"), false}));
        // The guard uninstalls the log if a check fails before the explicit uninstall below.
        auto uninstall = qScopeGuard([] { AppLog::Uninstall(); });
        combo()->setCurrentIndex(mode);
        typePassword(password);
        clickLogin();
        // The file name is taken while the log is installed; the log is then uninstalled before
        // the file is read.
        const QString file = AppLog::CurrentFile();
        uninstall.dismiss();
        AppLog::Uninstall();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(line), qPrintable(text));
        QVERIFY2(!text.contains(password), qPrintable(text));
    }

    // A login with a default password opens the new-password dialog at that level; one whose
    // reference was first set through SetPassword goes straight in.
    void defaultPasswordAsksForANewOne_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("changedBefore");
        QTest::newRow("operator, default") << "operator" << 1 << false;
        QTest::newRow("administrator, default") << "admin" << 2 << false;
        QTest::newRow("operator, own password") << "Own.pass1" << 1 << true;
    }
    void defaultPasswordAsksForANewOne()
    {
        QFETCH(QString, password);
        QFETCH(int, level);
        QFETCH(bool, changedBefore);
        CLocalConfig *cfg = CLocalConfig::Instance();
        if (changedBefore) {
            QString error;
            // SetPassword replaces the level's default reference, so this login must not ask for a
            // change.
            QVERIFY(LoginRules::SetPassword(cfg, level, password, &error));
        }
        typePassword(password);
        clickLogin();
        QVERIFY(!m_login->isVisible());
        CWndNewPassword *dlg = m_login->NewPasswordDialog();
        // When no change is asked the dialog may not exist at all, hence the null check.
        QCOMPARE(dlg != nullptr && dlg->isVisible(), !changedBefore);
        if (changedBefore)
            return;
        QCOMPARE(dlg->Level(), level);
        QVERIFY2(dlg->InfoLabel()->text().contains(QStringLiteral("wallctl passwd ")),
                 qPrintable(dlg->InfoLabel()->text()));

        // Refused: a mismatch, then the default itself; nothing is stored.
        const QString before = cfg->GetReferenceHash(level);
        dlg->NewEdit()->setText(QStringLiteral("Site.pw7"));
        dlg->RepeatEdit()->setText(QStringLiteral("Site.pw8"));
        dlg->ConfirmButton()->click();
        QVERIFY(dlg->isVisible());
        // reloadConfig reads the file, so the check shows nothing was written by the refused
        // attempt.
        QCOMPARE(reloadConfig()->GetReferenceHash(level), before);
        dlg->NewEdit()->setText(password);
        dlg->RepeatEdit()->setText(password);
        dlg->ConfirmButton()->click();
        // Choosing the default itself is refused just like a mismatch.
        QVERIFY(dlg->isVisible());
        QCOMPARE(reloadConfig()->GetReferenceHash(level), before);

        // Accepted: the new password logs in at that level, the default no longer does, and the
        // next login does not ask again.
        dlg->NewEdit()->setText(QStringLiteral("Site.pw7"));
        dlg->RepeatEdit()->setText(QStringLiteral("Site.pw7"));
        dlg->ConfirmButton()->click();
        QVERIFY(!dlg->isVisible());
        CLocalConfig *stored = reloadConfig();
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("Site.pw7"), *stored), level);
        // After the change the old default no longer yields this level.
        QVERIFY(LoginRules::LevelOf(password, *stored) != level);
        newLogin();
        typePassword(QStringLiteral("Site.pw7"));
        clickLogin();
        QVERIFY(!m_login->isVisible());
        // On the next login the dialog is either never created or stays hidden.
        QVERIFY(m_login->NewPasswordDialog() == nullptr || !m_login->NewPasswordDialog()->isVisible());
    }

    void aPostponedChangeIsAskedAgain()
    {
        typePassword(QStringLiteral("operator"));
        clickLogin();
        CWndNewPassword *dlg = m_login->NewPasswordDialog();
        QVERIFY(dlg && dlg->isVisible());
        dlg->CloseButton()->click();
        QVERIFY(!dlg->isVisible());
        // Closing without a change leaves the level-1 reference at its default, which is why the
        // next login asks again.
        QVERIFY(Passwords::IsDefaultReference(1, reloadConfig()->GetReferenceHash(1)));
        newLogin();
        typePassword(QStringLiteral("operator"));
        clickLogin();
        QVERIFY(m_login->NewPasswordDialog() && m_login->NewPasswordDialog()->isVisible());
        // Hidden so the open dialog does not carry over to later cases.
        m_login->NewPasswordDialog()->hide();
    }

    // Remembering a factory login stores a level-3 token in Password1; the next window shows
    // MaskText, which the validator accepts, with the box ticked.
    void rememberedLoginGoesThroughTheToken()
    {
        typePassword(QStringLiteral("factory"));
        check()->setChecked(true);
        clickLogin();
        QVERIFY(!m_login->isVisible());
        const QString token = reloadConfig()->GetPassword1();
        QCOMPARE(LoginRules::TokenLevel(token, *CLocalConfig::Instance()), 3);

        newLogin();
        QCOMPARE(edit()->text(), LoginRules::MaskText());
        QVERIFY(edit()->hasAcceptableInput());
        QVERIFY(check()->isChecked());
        // Cleared so IsSuper afterwards can only come from the token login; the stored token is
        // kept unchanged by that login.
        CMainFrame::Instance()->SetSuper(false);
        clickLogin();
        QVERIFY(!m_login->isVisible());
        QVERIFY(CMainFrame::Instance()->IsSuper());
        QCOMPARE(reloadConfig()->GetPassword1(), token);

        // Typing into the field drops the token's help: the text is judged as a password.
        newLogin();
        // Backspace then "." gives back the same text, but the field now counts as touched, so the
        // mask is judged as a typed password and refused.
        QTest::keyClick(edit(), Qt::Key_Backspace);
        typeChars(QStringLiteral("."));
        QCOMPARE(edit()->text(), LoginRules::MaskText());
        clickLogin();
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("Incorrect password entry！"));
        QVERIFY(m_login->isVisible());
    }

    // An older scrambled form is migrated at Init: the operator's becomes a token shown as the
    // mask, while the administrator's and an invalid one are not remembered. In every row the old
    // scrambled value disappears from the file.
    void oldRememberedPasswordIsMigrated_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("operator") << "operator" << true;
        QTest::newRow("administrator") << "admin" << false;
        QTest::newRow("no longer valid") << "secret1" << false;
    }
    void oldRememberedPasswordIsMigrated()
    {
        QFETCH(QString, old);
        QFETCH(bool, remembered);
        // Written before newLogin because the migration happens in the new window's Init.
        CLocalConfig::Instance()->SetPassword1(TextScrambler::Scramble(old));
        newLogin();
        QCOMPARE(check()->isChecked(), remembered);
        QCOMPARE(edit()->text(), remembered ? LoginRules::MaskText() : QString());
        const QString now = reloadConfig()->GetPassword1();
        QCOMPARE(LoginRules::LooksLikeToken(now), remembered);
        QVERIFY(!now.contains(TextScrambler::Scramble(old)));
        if (remembered) {
            clickLogin();
            QVERIFY(!m_login->isVisible());
        }
    }

    // A stored device outside 0..1, such as 7 or -2, falls back to index 0.
    void initSelectsTheStoredDevice_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("processor") << 1 << 1;
        QTest::newRow("control system") << 0 << 0;
        QTest::newRow("out of range") << 7 << 0;
        QTest::newRow("negative") << -2 << 0;
    }
    void initSelectsTheStoredDevice()
    {
        QFETCH(int, stored);
        QFETCH(int, index);
        CLocalConfig::Instance()->SetLoginDev(stored);
        newLogin();
        QCOMPARE(combo()->currentIndex(), index);
    }

    // Samples the grabbed window at band edges: rows 0 to 99 share one colour, rows 100 and 101
    // another across the full width, and from row 102 to the bottom a third.
    void painting()
    {
        const QImage img = m_login->grab().toImage();
        QCOMPARE(img.pixelColor(2, 0), QColor(0x41, 0x54, 0x67));
        QCOMPARE(img.pixelColor(2, 99), QColor(0x41, 0x54, 0x67));
        QCOMPARE(img.pixelColor(2, 100), QColor(0x26, 0xA2, 0xC8));
        QCOMPARE(img.pixelColor(img.width() - 2, 101), QColor(0x26, 0xA2, 0xC8));
        QCOMPARE(img.pixelColor(2, 102), QColor(0xCA, 0xCF, 0xD3));
        QCOMPARE(img.pixelColor(2, img.height() - 1), QColor(0xCA, 0xCF, 0xD3));
    }
};

// QTEST_MAIN creates the QApplication the login widgets need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
