#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "wall/GridModel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// A source dropped on a screen and its area dragged over a 2 x 2 rectangle, sent through the
// console's real link to the simulator with the shipped sample protocols (TEMB screens, the
// text matrix). What the simulator records is compared with what the wall must produce: the
// matrix switch texts and the screen packets in order, paced by CmdDelay/Delay, and filtered by
// LinkCtrl/Ctrl.
class TestGridE2E : public QObject
{
    Q_OBJECT

    static constexpr int kDelayMs = 30;

    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;

    struct Line
    {
        qint64 t_us;
        QString device;
        QString hex;
        QString text;
    };

    static QList<Line> readRecord(const QString &path)
    {
        QList<Line> out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QByteArray raw = f.readLine().trimmed();
            if (raw.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(raw).object();
            out.append(
                {o.value(QStringLiteral("t_us")).toInteger(), o.value(QStringLiteral("device")).toString(),
                 o.value(QStringLiteral("hex")).toString(), o.value(QStringLiteral("text")).toString()});
        }
        return out;
    }

private slots:
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        QVERIFY(QDir().mkpath(QStringLiteral("Protocol")));
        QVERIFY(QDir().mkpath(QStringLiteral("ProtocolMatrix")));
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/Protocol/TEMB.data"),
                            QStringLiteral("Protocol/TEMB.data")));
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/ProtocolMatrix/TextMatrix.data"),
                            QStringLiteral("ProtocolMatrix/TextMatrix.data")));
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
        QVERIFY(CProtocolStore(ProtocolKind::Screen).LoadIntoManager(QStringLiteral("TEMB")));
        QVERIFY(CProtocolStore(ProtocolKind::Matrix).LoadIntoManager(QStringLiteral("TextMatrix")));
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    void dropAndDragReachTheDevices_data()
    {
        QTest::addColumn<int>("linkCtrl");
        QTest::addColumn<QStringList>("expected");
        const QStringList matrixDrop = {"matrix 03V01."};
        const QStringList screensDrop = {"screens d511112102aa", "screens d511112001aa"};
        const QStringList matrixDrag = {"matrix 03V01.", "matrix 03V03.", "matrix 03V02.", "matrix 03V04."};
        const QStringList screensDrag = {"screens d511222102aa", "screens d511222001aa"};
        QTest::newRow("both") << 0 << (matrixDrop + screensDrop + matrixDrag + screensDrag);
        QTest::newRow("matrix only") << 1 << (matrixDrop + matrixDrag);
        QTest::newRow("screens only") << 2 << (screensDrop + screensDrag);
    }
    void dropAndDragReachTheDevices()
    {
        QFETCH(int, linkCtrl);
        QFETCH(QStringList, expected);
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetCmdDelay(kDelayMs);
        cfg->SetLinkCtrl(linkCtrl);

        const QString record = QDir::current().filePath(QStringLiteral("record.jsonl"));
        QProcess sim;
        sim.start(TestUtil::Program(QStringLiteral("wallsim")), {QStringLiteral("--record"), record});
        QVERIFY(sim.waitForStarted(10000));
        auto stop = qScopeGuard([&sim] {
            sim.kill();
            sim.waitForFinished(5000);
        });
        quint16 port = 0;
        QDeadlineTimer deadline(10000);
        while (port == 0 && !deadline.hasExpired()) {
            if (!sim.canReadLine() && !sim.waitForReadyRead(200))
                continue;
            const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
            if (line.startsWith(QLatin1String("tcp ")))
                port = quint16(line.section(QLatin1Char(':'), -1).toUInt());
        }
        QVERIFY2(port != 0, "wallsim printed no TCP endpoint");

        CCommunProc proc;
        proc.SetDeviceMode(CCommunProc::ModeControlSystem);
        QSignalSpy up(&proc, &CCommunProc::SigTcpConnect);
        proc.ConnectTcp(QStringLiteral("127.0.0.1"), port);
        QVERIFY(up.wait(5000));
        CProtocolSender sender(ProtocolLink::SinkFor(&proc));

        Grid::GridModel grid;
        grid.SetGrid(2, 2, QSize(201, 201), cfg->GetLeaveOutID());
        Grid::Calls calls = grid.Drop(QPoint(20, 20), QStringLiteral("VGA3"));
        calls += grid.DragArea(grid.Areas().first().id, QPoint(20, 20), QPoint(150, 150));
        Grid::Execute(calls, &sender, &proc);
        // Processor commands are never filtered: once this one is recorded, everything the
        // grid queued before it has arrived.
        proc.SendCmd(QStringLiteral("<com>"));

        QList<Line> lines;
        QTRY_VERIFY_WITH_TIMEOUT(
            (lines = readRecord(record), !lines.isEmpty() && lines.last().text == "<com>"), 10000);
        lines.removeLast();
        QStringList got;
        for (const Line &l : std::as_const(lines))
            got << l.device + QLatin1Char(' ') + (l.device == QLatin1String("matrix") ? l.text : l.hex);
        QCOMPARE(got, expected);
        // The link keeps CmdDelay/Delay after every item, measured from the moment its bytes
        // left; the simulator stamps an item when it has read it, so a stamp can come late by
        // the machine's scheduling delay and shorten the gap after it. The first item of a new
        // connection is the one most often read late (up to 20 ms on a loaded build machine),
        // so the pacing is judged from the second item on: the run must take the sum of its
        // gaps, and no single gap may shrink to what a missing pause would give.
        QVERIFY(lines.size() >= 3);
        // Items read in one go share their arrival stamp.
        QVERIFY(lines[1].t_us >= lines[0].t_us);
        for (int i = 2; i < lines.size(); ++i) {
            const qint64 gap = lines[i].t_us - lines[i - 1].t_us;
            QVERIFY2(gap >= kDelayMs * 1000 / 3,
                     qPrintable(QStringLiteral("gap %1 us before item %2").arg(gap).arg(i)));
        }
        const qint64 span = lines.last().t_us - lines[1].t_us;
        const qint64 least = qint64(lines.size() - 2) * kDelayMs * 1000 - kDelayMs * 1000 / 2;
        QVERIFY2(span >= least,
                 qPrintable(QStringLiteral("%1 items in %2 us").arg(lines.size() - 1).arg(span)));
    }
};

QTEST_GUILESS_MAIN(TestGridE2E)
#include "tst_grid_e2e.moc"
