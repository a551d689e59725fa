#include "config/LocalConfig.h"
#include "base/DataFolder.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/SettingsWarnings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// What the console says about its settings file: a damaged file at start, a folder it cannot
// write, a setting that could not be saved (once per run). Each case in a fresh data folder.
class TestSettingsWarnings : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;

    static QString shown()
    {
        return CLucencyMsg::Instance()->isVisible() ? CLucencyMsg::Instance()->Text() : QString();
    }

private slots:
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        CLocalConfig::Release();
        CLucencyMsg::Instance()->hide();
    }
    void cleanup()
    {
        CLocalConfig::SetWriteFailureHandler(nullptr);
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    void damagedFileIsToldAtStart()
    {
        QFile f(CLocalConfig::FileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\x01\x02[Net]\nPort=9\n", 17));
        f.close();
        CLocalConfig::Instance()->LoadConfig();
        QWidget parent;
        parent.show();
        SettingsWarnings::Install(&parent);
        QVERIFY(shown().startsWith(SettingsWarnings::DamagedText(QString()).trimmed()));
        QVERIFY(shown().contains(QStringLiteral("LocalConfig.ini.bad-")));
    }

    void soundFileSaysNothing()
    {
        CLocalConfig::Instance()->LoadConfig();
        QWidget parent;
        SettingsWarnings::Install(&parent);
        QCOMPARE(shown(), QString());
    }

    void failedSaveIsToldOnce()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        QWidget parent;
        parent.show();
        SettingsWarnings::Install(&parent);
        QVERIFY(QDir().mkdir(CLocalConfig::FileName())); // nothing can be written there now
        cfg->SetCmdDelay(10);
        QVERIFY(shown().startsWith(SettingsWarnings::NotSavedText(QString()).trimmed()));
        CLucencyMsg::Instance()->hide();
        cfg->SetCmdDelay(20);
        QCOMPARE(shown(), QString());
        QVERIFY(!cfg->LastWriteError().isEmpty());
    }

    void writableIsTried()
    {
        QVERIFY(DataFolder::IsWritable(m_dir->path()));
        // Not even root can create files here; permission bits would not tell.
        QVERIFY(!DataFolder::IsWritable(QStringLiteral("/proc")));
        QVERIFY(!DataFolder::IsWritable(m_dir->filePath(QStringLiteral("missing"))));
    }
};

QTEST_MAIN(TestSettingsWarnings)
#include "tst_settingswarnings.moc"
