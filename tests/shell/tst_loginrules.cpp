/*
 * Tests the login rules without any window: LevelOf matches a password against the stored
 * reference hashes in level order, and Judge turns an attempt of text, an untouched flag and a
 * remember flag into Rights while updating the stored token. MakeToken and TokenLevel create and
 * verify remembered tokens, and PrepareRemembered reads or migrates whatever Password1 holds. Each
 * case runs in its own temporary directory with a reloaded config singleton. freshConfig after a
 * write proves what reached the file, and iniBytes checks that neither a password nor its
 * scrambled form is stored raw.
 */
#include "config/LocalConfig.h"
#include "shell/LoginRules.h"
#include "base/Passwords.h"
#include "base/TextScrambler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace LoginRules;

class TestLoginRules : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_oldDir;

    // Release then Instance forces a new singleton that reads only the file, dropping any
    // in-memory state.
    CLocalConfig *freshConfig()
    {
        CLocalConfig::Release();
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        return cfg;
    }
    // Returns an empty array when the file does not exist, so "does not contain" checks still
    // pass.
    QByteArray iniBytes() const
    {
        QFile f(m_dir->path() + QStringLiteral("/LocalConfig.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        freshConfig();
    }
    void cleanup()
    {
        // The directory is restored and the singleton released before the temporary directory
        // goes, so the next init starts clean.
        QDir::setCurrent(m_oldDir);
        CLocalConfig::Release();
        delete m_dir;
    }

    // Matching is exact: a case change, a trailing space, a prefix or an empty text all give level
    // 0. The mask typed with no stored token also gives 0.
    void levelOfPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("super");
        QTest::newRow("operator") << "operator" << 1 << false << false;
        QTest::newRow("administrator") << "admin" << 2 << true << false;
        QTest::newRow("factory") << "factory" << 3 << true << true;
        QTest::newRow("case matters") << "Factory" << 0 << false << false;
        QTest::newRow("trailing space") << "admin " << 0 << false << false;
        QTest::newRow("prefix") << "operato" << 0 << false << false;
        QTest::newRow("empty") << "" << 0 << false << false;
        QTest::newRow("the mask typed without a token") << MaskText() << 0 << false << false;
    }
    void levelOfPassword()
    {
        QFETCH(QString, password);
        QFETCH(int, level);
        QFETCH(bool, admin);
        QFETCH(bool, super);
        CLocalConfig *cfg = CLocalConfig::Instance();
        QCOMPARE(LevelOf(password, *cfg), level);
        // Judged as untouched without remembering; Rights must agree with LevelOf, with admin from
        // level 2 and super only at level 3.
        const Rights r = Judge({password, true, false}, cfg);
        QCOMPARE(r.level, level);
        QCOMPARE(r.admin, admin);
        QCOMPARE(r.super, super);
    }

    void referencesAreTriedInOrder()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        // With the same hash at levels 2 and 3, the lower level wins, so references are tried in
        // order and the first match is taken.
        cfg->SetReferenceHash(2, Passwords::Hash(QStringLiteral("shared")));
        cfg->SetReferenceHash(3, Passwords::Hash(QStringLiteral("shared")));
        QCOMPARE(LevelOf(QStringLiteral("shared"), *cfg), 2);
        // A changed reference no longer takes the old password; it survives a reload.
        cfg = freshConfig();
        QCOMPARE(LevelOf(QStringLiteral("admin"), *cfg), 0);
        QCOMPARE(LevelOf(QStringLiteral("factory"), *cfg), 0);
        QCOMPARE(LevelOf(QStringLiteral("operator"), *cfg), 1);
    }

    // Only levels 1 and 3 can be remembered: ticked writes a new token of that level and unticked
    // clears it. An administrator login or a wrong password leaves the stored value as it was;
    // "admin stores nothing" starts empty and stays empty.
    void rememberRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("before"); // "none" or a token level "1"/"3"
        QTest::addColumn<QString>("after");  // "token1", "token3", "empty", "unchanged"
        QTest::newRow("operator remembered") << "operator" << true << "none"
                                             << "token1";
        QTest::newRow("operator replaces factory token") << "operator" << true << "3"
                                                         << "token1";
        QTest::newRow("operator unchecked clears") << "operator" << false << "3"
                                                   << "empty";
        QTest::newRow("admin checked leaves it") << "admin" << true << "1"
                                                 << "unchanged";
        QTest::newRow("admin unchecked leaves it") << "admin" << false << "3"
                                                   << "unchanged";
        QTest::newRow("admin stores nothing") << "admin" << true << "none"
                                              << "empty";
        QTest::newRow("factory remembered") << "factory" << true << "1"
                                            << "token3";
        QTest::newRow("factory unchecked clears") << "factory" << false << "1"
                                                  << "empty";
        QTest::newRow("wrong password changes nothing") << "wrong" << false << "1"
                                                        << "unchanged";
    }
    void rememberRules()
    {
        QFETCH(QString, password);
        QFETCH(bool, remember);
        QFETCH(QString, before);
        QFETCH(QString, after);
        CLocalConfig *cfg = CLocalConfig::Instance();
        if (before != QLatin1String("none"))
            cfg->SetPassword1(MakeToken(before.toInt(), *cfg));
        const QString old = cfg->GetPassword1();
        // untouched is false, so the text is judged as a password rather than as the mask.
        Judge({password, false, remember}, cfg);
        // Judged against what reached the file, not only the memory copy.
        cfg = freshConfig();
        const QString now = cfg->GetPassword1();
        if (after == QLatin1String("unchanged")) {
            QCOMPARE(now, old);
        } else if (after == QLatin1String("empty")) {
            QCOMPARE(now, QString());
        } else {
            // after.right(1) takes "1" or "3" from "token1" or "token3"; the new token must differ
            // from the old one.
            QCOMPARE(TokenLevel(now, *cfg), after.right(1).toInt());
            QVERIFY(now != old);
            // Neither the password nor its scrambled form may appear anywhere in the raw file.
            QVERIFY(!iniBytes().contains(password.toUtf8()));
            QVERIFY(!iniBytes().contains(TextScrambler::Scramble(password).toUtf8()));
        }
    }

    // A stored token logs in at its level when the mask is untouched. Unticking remember still
    // logs in but clears the token, while a hand-retyped mask scores 0 yet leaves the token
    // stored.
    void tokenLogin_data()
    {
        QTest::addColumn<int>("storedLevel");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("keptToken");
        QTest::newRow("operator token") << 1 << true << true << 1 << true;
        QTest::newRow("factory token") << 3 << true << true << 3 << true;
        QTest::newRow("factory token, remember unchecked") << 3 << true << false << 3 << false;
        QTest::newRow("mask retyped by hand") << 3 << false << true << 0 << true;
    }
    void tokenLogin()
    {
        QFETCH(int, storedLevel);
        QFETCH(bool, untouched);
        QFETCH(bool, remember);
        QFETCH(int, level);
        QFETCH(bool, keptToken);
        CLocalConfig *cfg = CLocalConfig::Instance();
        const QString token = MakeToken(storedLevel, *cfg);
        cfg->SetPassword1(token);
        cfg = freshConfig();
        // PrepareRemembered reports the level of the token it finds in the reloaded file.
        QCOMPARE(PrepareRemembered(cfg), storedLevel);
        const Rights r = Judge({MaskText(), untouched, remember}, cfg);
        QCOMPARE(r.level, level);
        QCOMPARE(r.super, level == 3);
        QCOMPARE(cfg->GetPassword1() == token, keptToken);
    }

    void forgedOrStaleTokensAreRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("level raised") << "raise";
        QTest::newRow("administrator level") << "level2";
        QTest::newRow("tag altered") << "tag";
        QTest::newRow("nonce altered") << "nonce";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("reference changed since") << "rehash";
        QTest::newRow("garbage") << "garbage";
    }
    // A token has four ':'-separated parts with the level second, as the "token:1:" prefix shows.
    // Each row alters one part, cuts 5 characters, or rewrites the level-1 reference after the
    // token was made. The token is then refused even though the reference is rewritten to the same
    // default password.
    void forgedOrStaleTokensAreRefused()
    {
        QFETCH(QString, how);
        CLocalConfig *cfg = CLocalConfig::Instance();
        QString token = MakeToken(1, *cfg);
        const QStringList parts = token.split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 4);
        if (how == QLatin1String("raise"))
            token = QStringList {parts[0], QStringLiteral("3"), parts[2], parts[3]}.join(QLatin1Char(':'));
        else if (how == QLatin1String("level2"))
            token = QStringList {parts[0], QStringLiteral("2"), parts[2], parts[3]}.join(QLatin1Char(':'));
        else if (how == QLatin1String("tag"))
            token = token.left(token.size() - 1) +
                    (token.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0'));
        else if (how == QLatin1String("nonce"))
            token = QStringList {parts[0], parts[1], QString(32, QLatin1Char('a')), parts[3]}.join(
                QLatin1Char(':'));
        else if (how == QLatin1String("truncate"))
            token.chop(5);
        else if (how == QLatin1String("rehash"))
            cfg->SetReferenceHash(1, Passwords::Hash(QStringLiteral("operator")));
        else
            token = QStringLiteral("token:1:zz:%%%%");
        cfg->SetPassword1(token);
        // All three entry points must refuse the altered token with level 0.
        QCOMPARE(TokenLevel(token, *cfg), 0);
        QCOMPARE(PrepareRemembered(cfg), 0);
        QCOMPARE(Judge({MaskText(), true, true}, cfg).level, 0);
    }

    void tokensAreRandom()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        const QString a = MakeToken(1, *cfg);
        const QString b = MakeToken(1, *cfg);
        // Two tokens made for the same level differ, yet both verify at that level.
        QVERIFY(a != b);
        QCOMPARE(TokenLevel(a, *cfg), 1);
        QCOMPARE(TokenLevel(b, *cfg), 1);
        QVERIFY(a.startsWith(QStringLiteral("token:1:")));
    }

    // Operator and factory entries in the old scrambled form migrate to tokens. The
    // administrator's, a stale password and malformed values are cleared instead.
    void migrationOfOldForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("operator") << TextScrambler::Scramble(QStringLiteral("operator")) << 1 << false;
        QTest::newRow("factory") << TextScrambler::Scramble(QStringLiteral("factory")) << 3 << false;
        QTest::newRow("administrator may not be remembered")
            << TextScrambler::Scramble(QStringLiteral("admin")) << 0 << true;
        QTest::newRow("stale password") << TextScrambler::Scramble(QStringLiteral("oldpass")) << 0 << true;
        QTest::newRow("not base64") << QStringLiteral("%%%!") << 0 << true;
        QTest::newRow("bad length") << QStringLiteral("BAgZ") + QStringLiteral("x") << 0 << true;
    }
    void migrationOfOldForm()
    {
        QFETCH(QString, stored);
        QFETCH(int, level);
        QFETCH(bool, cleared);
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetPassword1(stored);
        cfg = freshConfig();
        // The first call migrates; the reload then checks what was written.
        QCOMPARE(PrepareRemembered(cfg), level);
        cfg = freshConfig();
        const QString now = cfg->GetPassword1();
        // In every row the old stored value is gone from the file.
        QVERIFY(!iniBytes().contains(stored.toUtf8()));
        if (cleared) {
            QCOMPARE(now, QString());
        } else {
            QCOMPARE(TokenLevel(now, *cfg), level);
            // The migrated token logs in, once more without reading any old form.
            QCOMPARE(PrepareRemembered(cfg), level);
            QCOMPARE(Judge({MaskText(), true, true}, cfg).level, level);
        }
    }

    void nothingRememberedWritesNothing()
    {
        // With nothing remembered, no ini file is created.
        QCOMPARE(PrepareRemembered(CLocalConfig::Instance()), 0);
        QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/LocalConfig.ini")));
    }
};

// QTEST_GUILESS_MAIN suffices because these rules use no widgets.
QTEST_GUILESS_MAIN(TestLoginRules)
#include "tst_loginrules.moc"
