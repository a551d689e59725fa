/*
 * Tests EDID handling end to end. The file store turns .bin and .txt files into hex, keeps names
 * inside its folder, imports, removes and builds EDID_Trans commands. The processor tree's context
 * menus list the folder's files and emit replace, upload, delete and restore signals. The
 * controller sends those commands over TCP to a recording simulator, and the wallctl edid
 * subcommands are run as a program. The store tests work on their own temporary folders, and the
 * simulator's recorded texts show what actually went on the line.
 */
#include "common/SimRecord.h"
#include "common/TestUtil.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "sources/ContactModel.h"
#include "sources/EdidStore.h"
#include "sources/ui/EdidController.h"
#include "sources/ui/UserTree.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace PP = ProcessorProtocol;

namespace {

// True only if the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shows submenus as "[title]". Separators have no text and appear as empty strings, which the
// final menu comparison relies on.
QStringList entryTexts(const QMenu *m)
{
    QStringList out;
    for (QAction *a : m->actions())
        out.append(a->menu() ? QStringLiteral("[%1]").arg(a->menu()->title()) : a->text());
    return out;
}

// Returns the first top-level entry with exactly this text, or nullptr if none matches.
QAction *actionNamed(const QMenu *m, const QString &text)
{
    for (QAction *a : m->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Bytes 0 through 255, so the hex starts "000102" and the full encoding is 512 digits.
QByteArray edid256()
{
    QByteArray b(256, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>(i);
    return b;
}

} // namespace

class TestEdid : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

private slots:
    // Enters a temporary data directory for every slot; namesStayInTheFolder checks refused names
    // against its path.
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    // A .bin file becomes lower-case hex, for example 0A FF 00 AB gives "0aff00ab". A ".bin.txt"
    // file counts as raw bytes: "1 2" gives "312032". A .txt file drops white space but keeps its
    // digits' case: " 00 FF\r\n\t0a " gives "00FF0a". Files with non-hex text, an odd digit count,
    // nothing left after stripping, an empty .bin or another extension are refused.
    void encode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("hex"); // empty: refused
        QTest::newRow("bin bytes in lower case")
            << QStringLiteral("a.bin") << QByteArray("\x0a\xff\x00\xAB", 4) << QStringLiteral("0aff00ab");
        QTest::newRow("bin.txt is raw bytes")
            << QStringLiteral("a.bin.txt") << QByteArray("1 2") << QStringLiteral("312032");
        QTest::newRow("txt without white space")
            << QStringLiteral("b.txt") << QByteArray(" 00 FF\r\n\t0a ") << QStringLiteral("00FF0a");
        QTest::newRow("txt with a command in it")
            << QStringLiteral("c.txt") << QByteArray("00ff><reset><x,") << QString();
        QTest::newRow("txt with an odd digit count")
            << QStringLiteral("d.txt") << QByteArray("00f") << QString();
        QTest::newRow("txt of white space only")
            << QStringLiteral("e.txt") << QByteArray(" \n ") << QString();
        QTest::newRow("empty bin") << QStringLiteral("f.bin") << QByteArray() << QString();
        QTest::newRow("neither kind") << QStringLiteral("g.dat") << QByteArray("00") << QString();
    }
    void encode()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, hex);
        // The kind comes from the file name alone. Every refusal must name the file in its error.
        const EdidStore::Payload p = EdidStore::Encode(EdidStore::KindOf(name), content, name);
        QCOMPARE(p.hex, hex);
        QCOMPARE(p.ok(), !hex.isEmpty());
        if (!p.ok())
            QVERIFY2(p.error.contains(name), qPrintable(p.error));
    }

    // Parent references, absolute paths, backslashes and an empty name are refused. Read and
    // Remove must refuse them too, with Remove returning a non-empty error.
    void namesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << QStringLiteral("monitor 1.bin") << true;
        QTest::newRow("parent") << QStringLiteral("../LocalConfig.bin") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd.txt") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\x.bin") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void namesStayInTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(EdidStore::NameError(name).isEmpty(), ok);
        if (!ok) {
            QVERIFY(!EdidStore::Read(m_data.path(), name).ok());
            QVERIFY(!EdidStore::Remove(m_data.path(), name).isEmpty());
        }
    }

    void fullEdidCommand()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("full.bin")), edid256()));
        const PP::Built all =
            EdidStore::TransCommand(dir.path(), QStringLiteral("0"), QStringLiteral("full.bin"));
        QVERIFY(all.ok());
        QVERIFY(all.text.startsWith(QStringLiteral("<EDID_Trans,0,000102030405060708090a0b")));
        // section(',', 2) takes everything after the second comma and chopped(1) drops the closing
        // '>'. 256 bytes give 512 hex digits.
        const QString digits = all.text.section(QLatin1Char(','), 2).chopped(1);
        QCOMPARE(digits.size(), 512);
        // A port containing '>' is refused, since it would end the command early.
        QVERIFY(!EdidStore::TransCommand(dir.path(), QStringLiteral("1>"), QStringLiteral("full.bin")).ok());
        // A file far larger than any EDID is refused before it is read.
        QVERIFY(
            writeFile(dir.filePath(QStringLiteral("huge.bin")), QByteArray(EdidStore::kMaxBytes + 1, 'x')));
        QVERIFY(!EdidStore::Read(dir.path(), QStringLiteral("huge.bin")).ok());
        QVERIFY(!EdidStore::Read(dir.path(), QStringLiteral("missing.bin")).ok());
    }

    // Import copies into a folder that does not exist yet. A second import under the same name
    // succeeds with existed set and keeps the first content (01 02) rather than the new 09. A
    // missing source or a .doc file is refused. Remove returns an empty string on success and an
    // error naming the file when the file is already gone.
    void importKeepsWhatIsThere()
    {
        QTemporaryDir dir;
        QTemporaryDir home;
        const QString folder = dir.filePath(QStringLiteral("EDID"));
        const QString source = home.filePath(QStringLiteral("panel.bin"));
        QVERIFY(writeFile(source, QByteArray("\x01\x02", 2)));
        EdidStore::Imported i = EdidStore::Import(folder, source);
        QVERIFY2(i.ok(), qPrintable(i.error));
        QCOMPARE(i.fileName, QStringLiteral("panel.bin"));
        QVERIFY(!i.existed);
        QCOMPARE(readFile(QDir(folder).filePath(i.fileName)), QByteArray("\x01\x02", 2));

        QVERIFY(writeFile(source, QByteArray("\x09", 1)));
        i = EdidStore::Import(folder, source);
        QVERIFY(i.ok());
        QVERIFY(i.existed);
        QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("panel.bin"))), QByteArray("\x01\x02", 2));

        // A copy that cannot be made is reported: the source is gone.
        i = EdidStore::Import(folder, home.filePath(QStringLiteral("gone.bin")));
        QVERIFY(!i.ok());
        QVERIFY(i.error.contains(QStringLiteral("gone.bin")));
        QVERIFY(!EdidStore::Import(folder, home.filePath(QStringLiteral("notes.doc"))).ok());

        QCOMPARE(EdidStore::Remove(folder, QStringLiteral("panel.bin")), QString());
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("panel.bin"))));
        QVERIFY(EdidStore::Remove(folder, QStringLiteral("panel.bin")).contains(QStringLiteral("panel.bin")));
    }

    // The leaf is the first card row under the first root. Its menu has the replace submenu and
    // the factory restore entry.
    void treeMenus()
    {
        QTemporaryDir dir;
        CUserTree tree(CUserTree::ProcessorTree);
        tree.SetEdidFolder(dir.path());
        tree.SetMenuEnabled(true);
        tree.SetEdidAllowed(true);
        QVERIFY(tree.AddCard({QStringLiteral("1"), 131, QStringLiteral("1"), 1, QStringLiteral("2"), 0}));
        const QModelIndex root = tree.Model()->index(0, 0);
        const QModelIndex leaf = tree.Model()->index(0, 0, root);
        QVERIFY(leaf.isValid());

        // An empty folder: no file entries, the upload entry and the delete submenu are there.
        QMenu *menu = tree.FillMenu(leaf);
        QVERIFY(entryTexts(menu).contains(QStringLiteral("[Replace the EDID]")));
        QVERIFY(entryTexts(menu).contains(QStringLiteral("Restore the factory EDID")));
        const QStringList empty {QStringLiteral("Upload the EDID"), QStringLiteral("[Delete the EDID]")};
        QCOMPARE(entryTexts(tree.EdidMenu()), empty);
        QCOMPARE(entryTexts(tree.AllEdidMenu()), empty);
        QCOMPARE(entryTexts(tree.DeleteEdidMenu()), QStringList());

        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.txt")), "00ff"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.bin")), "\x01"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.doc")), "x"));
        // Files are listed by base name in order a, b. notes.doc is left out because it is neither
        // kind.
        tree.FillMenu(leaf);
        QCOMPARE(entryTexts(tree.EdidMenu()),
                 (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Upload the EDID"),
                               QStringLiteral("[Delete the EDID]")}));
        QCOMPARE(entryTexts(tree.DeleteEdidMenu()), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));

        QSignalSpy replace(&tree, &CUserTree::SigReplaceEDID);
        QSignalSpy upload(&tree, &CUserTree::SigUploadEDID);
        QSignalSpy remove(&tree, &CUserTree::SigDeleteEDID);
        QSignalSpy restore(&tree, &CUserTree::SigRestoreEDID);
        QSignalSpy restoreAll(&tree, &CUserTree::SigRestoreAllEDID);
        // Entries from the leaf's menu emit port "1", while AllEdidMenu entries emit "0". The
        // restore entry emits ("1", "1").
        actionNamed(tree.EdidMenu(), QStringLiteral("b"))->trigger();
        actionNamed(tree.AllEdidMenu(), QStringLiteral("a"))->trigger();
        actionNamed(tree.AllEdidMenu(), QStringLiteral("Upload the EDID"))->trigger();
        actionNamed(tree.DeleteEdidMenu(), QStringLiteral("a"))->trigger();
        actionNamed(menu, QStringLiteral("Restore the factory EDID"))->trigger();
        QCOMPARE(replace.size(), 2);
        QCOMPARE(replace[0], (QVariantList {QStringLiteral("1"), QStringLiteral("b.txt")}));
        QCOMPARE(replace[1], (QVariantList {QStringLiteral("0"), QStringLiteral("a.bin")}));
        QCOMPARE(upload.size(), 1);
        QCOMPARE(upload[0][0].toString(), QStringLiteral("0"));
        QCOMPARE(remove.size(), 1);
        QCOMPARE(remove[0][0].toString(), QStringLiteral("a.bin"));
        QCOMPARE(restore[0], (QVariantList {QStringLiteral("1"), QStringLiteral("1")}));

        // Outside every row: "Replace all EDID" and "Restore all factory EDID".
        menu = tree.FillMenu(QModelIndex());
        QVERIFY(entryTexts(menu).contains(QStringLiteral("[Replace all EDID]")));
        actionNamed(menu, QStringLiteral("Restore all factory EDID"))->trigger();
        QCOMPARE(restoreAll.size(), 1);
        // Without maintenance unlocked there are no EDID entries.
        tree.SetEdidAllowed(false);
        QCOMPARE(entryTexts(tree.FillMenu(leaf)),
                 (QStringList {QStringLiteral("Refresh the list"), QString(), QStringLiteral("Set note")}));
    }

    // Drives the controller against a recording simulator over TCP. The chooser and confirm
    // callbacks stand in for dialogs: the chooser supplies panel.txt, and agree decides deletes.
    // panel.txt has 256 'a' digits with "\n " inserted after 16 of them, which the upload must
    // strip.
    void controllerAtTheSimulator()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CMainFrame::Instance()->SetDevMode(CMainFrame::ModeProcessor);
        CWndMain main;
        main.ApplyMode(CMainFrame::ModeProcessor);
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        connect(&link, &CCommunProc::SigRecvRsp, &main, &CWndMain::SlotRecvResponse);
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), sim.port());
        QTRY_COMPARE_WITH_TIMEOUT(up.size(), 1, 5000);

        QTemporaryDir dir;
        QTemporaryDir home;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("full.bin")), edid256()));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.txt")), "00ff,<clear>"));
        QVERIFY(
            writeFile(home.filePath(QStringLiteral("panel.txt")), QByteArray(256, 'a').insert(16, "\n ")));
        CEdidController edid(&link, &main);
        edid.SetFolder(dir.path());
        QString asked;
        edid.SetChooser([&](QWidget *) {
            asked = QStringLiteral("chooser");
            return home.filePath(QStringLiteral("panel.txt"));
        });
        bool agree = false;
        edid.SetConfirm([&](QWidget *, const QString &) { return agree; });

        CLucencyMsg::Instance()->OnShowTimeOut();
        edid.SlotReplaceEDID(QStringLiteral("1"), QStringLiteral("full.bin"));
        QTRY_COMPARE_WITH_TIMEOUT(CLucencyMsg::Instance()->Text(), QStringLiteral("EDID configured"), 5000);
        edid.SlotRestoreAllEDID();
        QTRY_COMPARE_WITH_TIMEOUT(CLucencyMsg::Instance()->Text(),
                                  QStringLiteral("EDID reset to the factory data"), 5000);

        // A text file with other text than hex digits: a toast, nothing sent.
        const int before = sim.texts().size();
        edid.SlotReplaceEDID(QStringLiteral("1"), QStringLiteral("bad.txt"));
        QVERIFY(edid.LastMessage().contains(QStringLiteral("bad.txt")));
        QCOMPARE(CLucencyMsg::Instance()->Text(), edid.LastMessage());

        // Upload: copied, then sent with the white space removed.
        edid.SlotUploadEDID(QStringLiteral("2"));
        QCOMPARE(asked, QStringLiteral("chooser"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("panel.txt"))));
        // The trailing <com> marks the point where the EDID_Trans before it must already be
        // recorded. The exact two-entry list shows the upload's digits with the white space
        // removed.
        link.SendCmd(PP::Com());
        QTRY_VERIFY_WITH_TIMEOUT(sim.texts().mid(before).contains(QStringLiteral("<com>")), 5000);
        QCOMPARE(sim.texts().mid(before),
                 (QStringList {QStringLiteral("<EDID_Trans,2,%1>").arg(QString(256, QLatin1Char('a'))),
                               QStringLiteral("<com>")}));

        // Delete asks first.
        edid.SlotDeleteEDID(QStringLiteral("panel.txt"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("panel.txt"))));
        agree = true;
        edid.SlotDeleteEDID(QStringLiteral("panel.txt"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("panel.txt"))));
        edid.SlotDeleteEDID(QStringLiteral("panel.txt"));
        QVERIFY(edid.LastMessage().contains(QStringLiteral("panel.txt")));
        link.DisconnectTcp();

        // The matrix's EDID messages show their toasts too.
        const QPair<QString, QString> more[] = {
            {QStringLiteral("edid ok"), QStringLiteral("EDID transferred")},
            {QStringLiteral("enable edid"), QStringLiteral("EDID enabled")},
            {QStringLiteral("disable edid"), QStringLiteral("EDID disabled")}};
        for (const auto &m : more) {
            // Replies are fed straight into the slot, so they need no connection.
            main.SlotRecvResponse(m.first);
            QCOMPARE(CLucencyMsg::Instance()->Text(), m.second);
        }
    }

    // Runs wallctl against a fresh data directory. list prints nothing when empty, and import puts
    // the file under EDID/. send with --port all is recorded with port 0. reset --port 99 exits 1.
    void wallctlEdid()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        QTemporaryDir data;
        QTemporaryDir home;
        const QString ctl = TestUtil::Program(QStringLiteral("wallctl"));
        const QStringList d {QStringLiteral("--data-dir"), data.path()};
        const QStringList link {QStringLiteral("--tcp"), sim.tcp()};
        QVERIFY(writeFile(home.filePath(QStringLiteral("panel.bin")), edid256()));

        TestUtil::RunResult r =
            TestUtil::Run(ctl, d + QStringList {QStringLiteral("edid"), QStringLiteral("list")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        r = TestUtil::Run(ctl, d + QStringList {QStringLiteral("edid"), QStringLiteral("import"),
                                                home.filePath(QStringLiteral("panel.bin"))});
        QCOMPARE(r.exitCode, 0);
        r = TestUtil::Run(ctl, d + QStringList {QStringLiteral("edid"), QStringLiteral("list")});
        QCOMPARE(r.out.trimmed(), QByteArray("panel.bin"));

        r = TestUtil::Run(ctl,
                          d +
                              QStringList {QStringLiteral("edid"), QStringLiteral("send"),
                                           QStringLiteral("panel.bin"), QStringLiteral("--port"),
                                           QStringLiteral("all")} +
                              link,
                          20000);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("<EDID_Trans,OK>"), r.out.constData());
        r = TestUtil::Run(ctl,
                          d +
                              QStringList {QStringLiteral("edid"), QStringLiteral("reset"),
                                           QStringLiteral("--port"), QStringLiteral("3")} +
                              link,
                          20000);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("<EDID_Reset,OK>"));
        // An input the processor does not have: no confirmation within 2 s.
        r = TestUtil::Run(ctl,
                          d +
                              QStringList {QStringLiteral("edid"), QStringLiteral("reset"),
                                           QStringLiteral("--port"), QStringLiteral("99")} +
                              link,
                          20000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(writeFile(data.filePath(QStringLiteral("keep.bin")), "\x01"));
        r = TestUtil::Run(ctl, d + QStringList {QStringLiteral("edid"), QStringLiteral("delete"),
                                                QStringLiteral("../keep.bin")});
        // A name outside the folder is refused with exit code 1, and the file it points at
        // survives.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("keep.bin"))));
        r = TestUtil::Run(ctl, d + QStringList {QStringLiteral("edid"), QStringLiteral("delete"),
                                                QStringLiteral("panel.bin")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("EDID/panel.bin"))));
        const QStringList texts = sim.texts();
        // list, import and delete send nothing, so three texts reached the simulator from send and
        // the two resets. The third is only counted.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[0].startsWith(QStringLiteral("<EDID_Trans,0,000102")));
        QCOMPARE(texts[1], QStringLiteral("<EDID_Reset,3>"));
    }
};

QTEST_MAIN(TestEdid)
#include "tst_edid.moc"
