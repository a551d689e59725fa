/*
 * Checks password changes made through the user management dialog and through the wallctl passwd
 * command against one settings file. Each case gets a fresh temporary directory as its working
 * directory before the configuration singleton loads. Cleanup restores the old directory and drops
 * the singleton, so every case starts from the default passwords. The change helper drives the
 * dialog as a user would and reports success only through the password-changed signal. The reload
 * helper drops the singleton and reads the file again, so the checks see only what was written.
 */
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "base/Language.h"
#include "shell/LoginRules.h"
#include "base/Passwords.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/WndUserManage.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The user management dialog against a real settings file, and `wallctl passwd` on the same
// file: both store the same hashes and both void a remembered login of the level they change.
class TestUserManage : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }
    // Reads the settings file again, as the next start of the console would.
    static void reload()
    {
        // Release comes first so nothing held in memory survives; only what reached the file is
        // read back.
        CLocalConfig::Release();
        cfg()->LoadConfig();
    }
    // Opens the dialog, picks the level by the combo's item data rather than its index, fills the
    // three fields and confirms. The result is true only when exactly one SigPasswordChanged
    // carries that level, so a refusal, which emits nothing, gives false.
    static bool change(CWndUserManage &dlg, int level, const QString &oldPw, const QString &newPw,
                       const QString &repeat)
    {
        QSignalSpy changed(&dlg, &CWndUserManage::SigPasswordChanged);
        dlg.Open();
        // findData returns -1 when no entry holds the level, and setCurrentIndex(-1) then leaves
        // no level chosen.
        dlg.LevelBox()->setCurrentIndex(dlg.LevelBox()->findData(level));
        dlg.OldEdit()->setText(oldPw);
        dlg.NewEdit()->setText(newPw);
        dlg.RepeatEdit()->setText(repeat);
        dlg.SlotConfirmClk();
        return changed.size() == 1 && changed[0][0].toInt() == level;
    }

private slots:
    void init()
    {
        // The old directory is saved before switching, so cleanup can return to it before the
        // temporary one is deleted.
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        CLocalConfig::Release();
        cfg()->LoadConfig();
        // The expected toasts are the Chinese texts, which the configured locale gives on a fresh
        // settings file.
        Language::Apply(Language::ConfiguredLocale());
    }
    void cleanup()
    {
        // The working directory goes back before the temporary one is deleted.
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    // Each row gives the old, new and repeated password for level 1, and the toast the refusal
    // must show. The admin password, valid for level 2, is refused as the old password of level 1.
    void refusalsStoreNothing_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("toast");
        QTest::newRow("wrong old") << "nope"
                                   << "fresh1"
                                   << "fresh1"
                                   << "旧密码错误";
        QTest::newRow("another level's password") << "admin"
                                                  << "fresh1"
                                                  << "fresh1"
                                                  << "旧密码错误";
        QTest::newRow("repeat differs") << "operator"
                                        << "fresh1"
                                        << "fresh2"
                                        << "两次输入的新密码不一致";
        // An empty password and one with a space both fail the same character and length rule.
        QTest::newRow("empty new") << "operator"
                                   << ""
                                   << ""
                                   << "密码为1到20位数字、字母、“_”、“+”、“.”或“!”";
        QTest::newRow("bad character") << "operator"
                                       << "a b"
                                       << "a b"
                                       << "密码为1到20位数字、字母、“_”、“+”、“.”或“!”";
    }
    void refusalsStoreNothing()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, repeat);
        QFETCH(QString, toast);
        // The snapshot is taken before the dialog exists, to compare with the file after reload.
        const QString before = cfg()->GetReferenceHash(1);
        CWndUserManage dlg;
        QVERIFY(!change(dlg, 1, oldPw, newPw, repeat));
        QCOMPARE(CLucencyMsg::Instance()->Text(), toast);
        // A refused change leaves the dialog open, unlike a successful one.
        QVERIFY(dlg.isVisible());
        reload();
        QCOMPARE(cfg()->GetReferenceHash(1), before);
        // The stored level-1 hash still verifies the default operator password.
        QVERIFY(Passwords::Verify(QStringLiteral("operator"), cfg()->GetReferenceHash(1)));
    }

    void changeStoresTheHashAndVoidsThatLevelsLogin()
    {
        // An operator login is remembered; the factory password changes first and leaves it.
        cfg()->SetPassword1(LoginRules::MakeToken(1, *cfg()));
        // A copy of the token is kept to check later that it no longer maps to any level once the
        // operator password changes.
        const QString token = cfg()->GetPassword1();
        CWndUserManage dlg;
        QVERIFY(
            change(dlg, 3, QStringLiteral("factory"), QStringLiteral("Works.2"), QStringLiteral("Works.2")));
        QVERIFY(!dlg.isVisible());
        // Changing level 3 leaves the remembered level-1 login valid; only a change of the same
        // level voids it.
        QCOMPARE(LoginRules::TokenLevel(cfg()->GetPassword1(), *cfg()), 1);

        QVERIFY(
            change(dlg, 1, QStringLiteral("operator"), QStringLiteral("new_op!"), QStringLiteral("new_op!")));
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("操作员密码已修改"));
        reload();
        // Hashes are stored as pbkdf2-sha256 followed by the iteration count, each field ended by
        // a dollar sign.
        QVERIFY(cfg()->GetReferenceHash(1).startsWith(
            QStringLiteral("pbkdf2-sha256$%1$").arg(Passwords::kIterations)));
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("new_op!"), *cfg()), 1);
        // LevelOf gives 0 for a password that matches no level: the old operator password no
        // longer logs in, while levels 2 and 3 keep their own passwords.
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("operator"), *cfg()), 0);
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("Works.2"), *cfg()), 3);
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("admin"), *cfg()), 2);
        QVERIFY(cfg()->GetPassword1().isEmpty());
        // The saved copy of the old token now maps to level 0 as well.
        QCOMPARE(LoginRules::TokenLevel(token, *cfg()), 0);
    }

    void wallctlAndTheDialogShareOneHash()
    {
        // wallctl sets the operator password on the file; it voids the remembered login too.
        cfg()->SetPassword1(LoginRules::MakeToken(1, *cfg()));
        // The singleton is dropped while wallctl writes the file and is loaded again afterwards,
        // so the checks read wallctl's result.
        CLocalConfig::Release();
        // wallctl is pointed at the temporary directory with --data-dir and reads the new password
        // as one line from its standard input, a pipe. It gets 30 seconds.
        const TestUtil::RunResult r = TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                                                    {QStringLiteral("--data-dir"), m_dir->path(),
                                                     QStringLiteral("passwd"), QStringLiteral("operator")},
                                                    30000, QByteArray("from_ctl\n"));
        // wallctl's standard error is printed if it fails.
        QVERIFY2(r.exitCode == 0, r.err.constData());
        cfg()->LoadConfig();
        QVERIFY(cfg()->GetPassword1().isEmpty());
        // The dialog takes wallctl's password as the old one.
        CWndUserManage dlg;
        // This passes only if the dialog accepts wallctl's password as the old one, which shows
        // that both verify against the same stored hash.
        QVERIFY(change(dlg, 1, QStringLiteral("from_ctl"), QStringLiteral("from_dlg"),
                       QStringLiteral("from_dlg")));
        // Dropped again before wallctl's second write, as before the first.
        CLocalConfig::Release();
        // And wallctl's later change replaces the dialog's.
        const TestUtil::RunResult again =
            TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                          {QStringLiteral("--data-dir"), m_dir->path(), QStringLiteral("passwd"),
                           QStringLiteral("operator")},
                          30000, QByteArray("third\n"));
        QCOMPARE(again.exitCode, 0);
        cfg()->LoadConfig();
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("third"), *cfg()), 1);
        // The dialog's password stops working once wallctl replaces it.
        QCOMPARE(LoginRules::LevelOf(QStringLiteral("from_dlg"), *cfg()), 0);
    }
};

QTEST_MAIN(TestUserManage)
#include "tst_usermanage.moc"
