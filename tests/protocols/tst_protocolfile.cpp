/*
 * Tests the protocol file format and the per-kind protocol store. The format side checks the XML
 * document built from a field map, the scrambled bytes written to disk, and reading both current
 * and older files back. The store side checks Save, SaveAs, Confirm, Remove, Import, Export, List
 * and LoadIntoManager, including which names and texts are refused before anything is written.
 * Each test gets its own numbered data folder below one temporary directory, and the protocol
 * manager singleton is cleared first. Settings load once from the temporary working directory and
 * are shared by all tests, so a protocol name set as in use stays set until a test changes it.
 */
#include "config/LocalConfig.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "base/TextScrambler.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using ProtocolFile::Fields;

// These declarations let QTest::addColumn and QFETCH carry the enum and the field map as row
// values.
Q_DECLARE_METATYPE(ProtocolKind)
Q_DECLARE_METATYPE(ProtocolFile::Fields)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so callers can write into folders that do not exist yet. A
// failed QVERIFY or QCOMPARE here records the failure and returns from this helper only.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file below a folder, relative, sorted.
QStringList tree(const QString &root)
{
    QStringList out;
    // Hidden is included so dot files also show up when checking that nothing was written.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The six screen field names with typical command texts, reused as a generic full field set
// elsewhere.
Fields screenFields()
{
    return {{"factory", "TEMB"},
            {"open_screen", "D5,11,FF,10,01,AA"},
            {"close_screen", "D5,11,FF,10,00,AA"},
            {"mix_screen", "AA,1out,2out,sum1;BB,rows"},
            {"exec_yuan", "E0,num"},
            {"save_yuan", "E1,num"}};
}

} // namespace

class TestProtocolFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base; // the data folder of each test, below m_dir

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The settings store lives in the working directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Loading after the directory change makes the settings store read and write inside the
        // temporary folder.
        CLocalConfig::Instance()->LoadConfig();
    }

    void init()
    {
        // The counter runs once per row too, since init runs before every data row, giving data1,
        // data2 and so on.
        static int n = 0;
        m_base = m_dir.filePath(QStringLiteral("data%1").arg(++n));
        QVERIFY(QDir().mkpath(m_base));
        // Clearing the manager keeps fields loaded by one test from showing up in the next.
        CProtocolMgr::Instance()->ClearAll();
    }

    void documentLayout_data()
    {
        QTest::addColumn<ProtocolKind>("kind");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("document");
        // The document is the XML declaration, a protocol root, a type element, and then every
        // field of the kind in a fixed order.
        QTest::newRow("screen")
            << ProtocolKind::Screen << screenFields()
            << "<?xml version=\"1.0\"?><protocol><type>screen</type><factory>TEMB</factory>"
               "<open_screen>D5,11,FF,10,01,AA</open_screen><close_screen>D5,11,FF,10,00,AA"
               "</close_screen><mix_screen>AA,1out,2out,sum1;BB,rows</mix_screen>"
               "<exec_yuan>E0,num</exec_yuan><save_yuan>E1,num</save_yuan></protocol>";
        // Fields absent from the map still appear as empty elements in the matrix order. Text is
        // escaped once, so "&amp;" becomes "&amp;amp;".
        QTest::newRow("matrix, & escaped, missing fields empty")
            << ProtocolKind::Matrix << Fields {{"factory", "M"}, {"change", "1V3&"}, {"clear_all", "&amp;"}}
            << "<?xml version=\"1.0\"?><protocol><type>matrix</type><factory>M</factory><all_config>"
               "</all_config><change>1V3&amp;</change><change_over></change_over><clear_one></clear_one>"
               "<clear_all>&amp;amp;</clear_all><exec_yuan></exec_yuan><save_yuan></save_yuan></protocol>";
        // With only mix_screen given, the other screen fields are written empty and its "<", ">"
        // and "&" are escaped.
        QTest::newRow("screen, < and > escaped")
            << ProtocolKind::Screen << Fields {{"mix_screen", "<a>&"}}
            << "<?xml version=\"1.0\"?><protocol><type>screen</type><factory></factory><open_screen>"
               "</open_screen><close_screen></close_screen><mix_screen>&lt;a&gt;&amp;</mix_screen>"
               "<exec_yuan></exec_yuan><save_yuan></save_yuan></protocol>";
    }
    void documentLayout()
    {
        QFETCH(ProtocolKind, kind);
        QFETCH(Fields, fields);
        QFETCH(QString, document);
        QCOMPARE(ProtocolFile::BuildDocument(kind, fields), document);
        // The file is the scrambled document.
        QCOMPARE(TextScrambler::Unscramble(QString::fromLatin1(ProtocolFile::Encode(kind, fields))),
                 document);
    }

    void roundTrip_data()
    {
        QTest::addColumn<ProtocolKind>("kind");
        QTest::addColumn<Fields>("fields");
        QTest::newRow("screen") << ProtocolKind::Screen << screenFields();
        // These texts would end an element, start an entity or close a CDATA section if written
        // raw; the round trip must still return them unchanged.
        QTest::newRow("screen with markup characters")
            << ProtocolKind::Screen
            << Fields {{"factory", "A&B <co>"},         {"open_screen", "&amp;"}, {"close_screen", "\"'"},
                       {"mix_screen", "</mix_screen>"}, {"exec_yuan", "]]>"},     {"save_yuan", ""}};
        QTest::newRow("Chinese factory") << ProtocolKind::Screen
                                         << Fields {{"factory", QStringLiteral("深圳拼接屏厂")},
                                                    {"open_screen", "AA"},
                                                    {"close_screen", ""},
                                                    {"mix_screen", ""},
                                                    {"exec_yuan", ""},
                                                    {"save_yuan", ""}};
        // An already escaped-looking "&amp;amp;" comes back as typed and is not unescaped on load.
        QTest::newRow("matrix &amp;amp;") << ProtocolKind::Matrix
                                          << Fields {{"factory", QStringLiteral("矩阵")},
                                                     {"all_config", "[IN]All."},
                                                     {"change", "1V3&"},
                                                     {"change_over", "&amp;"},
                                                     {"clear_one", "<[OUT]>"},
                                                     {"clear_all", "&amp;amp;"},
                                                     {"exec_yuan", "R[NO]."},
                                                     {"save_yuan", "S[NO]."}};
    }
    void roundTrip()
    {
        QFETCH(ProtocolKind, kind);
        QFETCH(Fields, fields);
        const CProtocolStore store(kind, m_base);
        QVERIFY(store.Save(QStringLiteral("p"), fields).ok());
        Fields back;
        QVERIFY(store.Load(QStringLiteral("p"), &back).ok());
        // The whole map must match, so Load returns exactly the saved keys and values.
        QCOMPARE(back, fields);
    }

    // Files written before field texts were escaped: well-formed ones read as they always did,
    // and those a "&" or "<" made unreadable load again from their fixed layout.
    void oldFiles_data()
    {
        QTest::addColumn<ProtocolKind>("kind");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<Fields>("fields");
        const QString head = "<?xml version=\"1.0\"?><protocol><type>screen</type>";
        // A well-formed old file reads as plain XML.
        QTest::newRow("screen, plain")
            << ProtocolKind::Screen
            << head + "<factory>TEMB</factory><open_screen>AA</open_screen><close_screen>"
                      "BB</close_screen><mix_screen>CC</mix_screen><exec_yuan></exec_yuan>"
                      "<save_yuan>DD</save_yuan></protocol>"
            << true << Fields {{"factory", "TEMB"},  {"open_screen", "AA"}, {"close_screen", "BB"},
                               {"mix_screen", "CC"}, {"exec_yuan", ""},     {"save_yuan", "DD"}};
        // Raw "&" and "<" make this old file invalid XML, so it is read from the fixed screen
        // layout. Text between tags is taken literally, so "&amp;" stays as written.
        QTest::newRow("screen with raw & and <")
            << ProtocolKind::Screen
            << head + "<factory>A&B</factory><open_screen>1<2</open_screen><close_screen>&amp;</close_screen>"
                      "<mix_screen></mix_screen><exec_yuan>x</exec_yuan><save_yuan>&</save_yuan></protocol>"
            << true << Fields {{"factory", "A&B"}, {"open_screen", "1<2"}, {"close_screen", "&amp;"},
                               {"mix_screen", ""}, {"exec_yuan", "x"},     {"save_yuan", "&"}};
        // For matrix files the fixed-layout reading undoes one level of escaping, because old
        // matrix files doubled their "&". So "M&amp;N" reads as "M&N" and "&amp;amp;" as "&amp;",
        // while the raw "<a" is kept.
        QTest::newRow("matrix with < (its & were doubled)")
            << ProtocolKind::Matrix
            << "<?xml version=\"1.0\"?><protocol><type>matrix</type><factory>M&amp;N</factory><all_config><a"
               "</all_config><change>1V3&amp;</change><change_over>&amp;amp;</change_over><clear_one></"
               "clear_one>"
               "<clear_all>C</clear_all><exec_yuan>E</exec_yuan><save_yuan>S</save_yuan></protocol>"
            << true
            << Fields {{"factory", "M&N"}, {"all_config", "<a"}, {"change", "1V3&"}, {"change_over", "&amp;"},
                       {"clear_one", ""},  {"clear_all", "C"},   {"exec_yuan", "E"}, {"save_yuan", "S"}};
        // Well-formed files are read by element name: order is free, the first duplicate wins,
        // unknown elements are skipped, and missing fields stay out of the map. Nested text is
        // joined, so "F<b>G</b>" gives "FG".
        QTest::newRow("any order, first of each name, missing, unknown")
            << ProtocolKind::Screen
            << "<?xml "
               "version=\"1.0\"?><protocol><mix_screen>M1</mix_screen><x>y</x><mix_screen>M2</mix_screen>"
               "<factory>F<b>G</b></factory></protocol>"
            << true << Fields {{"mix_screen", "M1"}, {"factory", "FG"}};
        // The raw "&" makes this invalid XML, and it lacks the matrix element sequence, so the
        // fallback refuses it too.
        QTest::newRow("screen file read as matrix: not the old layout")
            << ProtocolKind::Matrix << head + "<factory>A&B</factory></protocol>" << false << Fields {};
        QTest::newRow("truncated") << ProtocolKind::Screen << head + "<factory>TEMB</factory>" << false
                                   << Fields {};
        // Text after the root element makes the document invalid, and it has no fixed layout to
        // fall back on.
        QTest::newRow("trailing garbage")
            << ProtocolKind::Screen << "<protocol><factory>F</factory></protocol><x>" << false << Fields {};
        QTest::newRow("not XML") << ProtocolKind::Screen << "hello" << false << Fields {};
    }
    void oldFiles()
    {
        QFETCH(ProtocolKind, kind);
        QFETCH(QString, document);
        QFETCH(bool, loads);
        QFETCH(Fields, fields);
        const CProtocolStore store(kind, m_base);
        // FilePath is used to place hand-made scrambled bytes exactly where Load will look.
        writeAll(store.FilePath(QStringLiteral("old")), TextScrambler::Scramble(document).toLatin1());
        Fields back;
        QCOMPARE(store.Load(QStringLiteral("old"), &back).ok(), loads);
        if (loads)
            QCOMPARE(back, fields);
    }

    // The partial file sets only open_screen and factory, so the manager's mix_screen must survive
    // the load.
    void loadIntoManagerKeepsMissingFields()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetMixScreen(QStringLiteral("kept"));
        mgr->SetOpenScreen(QStringLiteral("replaced"));
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        writeAll(store.FilePath(QStringLiteral("part")),
                 TextScrambler::Scramble(
                     "<protocol><open_screen>AA</open_screen><factory>NEV</factory></protocol>")
                     .toLatin1());
        // These bytes were never scrambled, so the load must fail.
        writeAll(store.FilePath(QStringLiteral("bad")), "not scrambled xml");
        QVERIFY(store.LoadIntoManager(QStringLiteral("part")));
        QVERIFY(!store.LoadIntoManager(QStringLiteral("bad")));
        // No file by that name exists, which must also report failure.
        QVERIFY(!store.LoadIntoManager(QStringLiteral("missing")));
        QCOMPARE(mgr->GetMixScreen(), QStringLiteral("kept"));
        QCOMPARE(mgr->GetOpenScreen(), QStringLiteral("AA"));
        QCOMPARE(mgr->GetScreenFactory(), QStringLiteral("NEV"));
    }

    // A name must be non-empty, at most some length below 300, free of path separators, "..", a
    // leading dot and control or delete characters. A dot inside the name is allowed.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "TEMB" << true;
        QTest::newRow("Chinese") << QStringLiteral("中文协议") << true;
        QTest::newRow("inner dot") << "v1.2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../escape" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("inner dots") << "a..b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("leading dot") << ".hidden" << false;
        QTest::newRow("control character") << "a\nb" << false;
        QTest::newRow("delete character") << QString("a") + QChar(0x7F) << false;
        QTest::newRow("too long") << QString(300, QLatin1Char('n')) << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The store's folder is one level below m_base, so tree(m_base) would also reveal a file
        // written beside the data folder.
        const QString data = m_base + "/inner";
        QVERIFY(QDir().mkpath(data));
        const CProtocolStore store(ProtocolKind::Matrix, data);
        const CProtocolStore::Result saved = store.Save(name, screenFields());
        QCOMPARE(saved.ok(), accepted);
        if (accepted) {
            // An accepted name yields exactly one file, at <folder>/ProtocolMatrix/<name>.data,
            // even though screen field names were saved.
            QCOMPARE(tree(m_base), QStringList {"inner/ProtocolMatrix/" + name + ".data"});
            return;
        }
        // A refusal must carry a message for the user.
        QVERIFY(!saved.message.isEmpty());
        // Every other operation refuses the same name before touching the disk.
        QCOMPARE(store.SaveAs(name, screenFields()).ok(), false);
        QCOMPARE(store.Confirm(name, QString(), screenFields()).ok(), false);
        QCOMPARE(store.Remove(name).ok(), false);
        QCOMPARE(store.Export(name, m_base).ok(), false);
        // Nothing was written anywhere, inside the data folder or beside it.
        QCOMPARE(tree(m_base), QStringList());
    }

    void confirmRenamesAndReloads()
    {
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        QVERIFY(store.Save(QStringLiteral("Old"), screenFields()).ok());
        QVERIFY(store.Save(QStringLiteral("Other"), screenFields()).ok());
        // The in-use name is set to the name being confirmed, so the confirmed protocol counts as
        // in use and is reloaded.
        CLocalConfig::Instance()->SetScreenProtocolName(QStringLiteral("New"));
        CProtocolMgr::Instance()->SetMixScreen(QStringLiteral("before"));

        Fields edited = screenFields();
        edited["mix_screen"] = QStringLiteral("  AA,BB  ");
        // Selecting "Old" and confirming " New" saves under the trimmed name "New" and deletes
        // "Old".
        const CProtocolStore::Result r =
            store.Confirm(QStringLiteral(" New "), QStringLiteral("Old"), edited);
        QVERIFY(r.ok());
        QVERIFY(r.reloaded);
        QCOMPARE(store.List(), (QStringList {"New", "Other"}));
        // Field texts are trimmed on confirm, and the reload pushed them into the manager.
        QCOMPARE(CProtocolMgr::Instance()->GetMixScreen(), QStringLiteral("AA,BB")); // trimmed

        // A new protocol (no selected entry) deletes nothing; a protocol not in use is not loaded.
        const CProtocolStore::Result fresh = store.Confirm(QStringLiteral("Third"), QString(), edited);
        QVERIFY(fresh.ok());
        QVERIFY(!fresh.reloaded);
        QCOMPARE(store.List(), (QStringList {"New", "Other", "Third"}));
        // Resets the shared setting so later tests start with no screen protocol in use.
        CLocalConfig::Instance()->SetScreenProtocolName(QString());
    }

    // With "Old" selected this is a rename; with no selection it is a new entry. Both target an
    // existing name.
    void confirmNeverLandsOnAnotherProtocol_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::newRow("rename onto another") << "Old";
        QTest::newRow("new entry with a taken name") << "";
    }
    void confirmNeverLandsOnAnotherProtocol()
    {
        QFETCH(QString, selected);
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        QVERIFY(store.Save(QStringLiteral("Old"), screenFields()).ok());
        QVERIFY(store.Save(QStringLiteral("Other"), {{"factory", "NEV"}}).ok());
        const QByteArray other = readAll(store.FilePath(QStringLiteral("Other")));
        // The leading space is trimmed, so the name collides with "Other". The result must be
        // Exists with Other's bytes unchanged and nothing deleted.
        const CProtocolStore::Result r = store.Confirm(QStringLiteral(" Other"), selected, screenFields());
        QCOMPARE(r.error, CProtocolStore::Error::Exists);
        QCOMPARE(readAll(store.FilePath(QStringLiteral("Other"))), other);
        QCOMPARE(store.List(), (QStringList {"Old", "Other"}));
    }

    void protocolInUseFollowsRenameAndDelete_data()
    {
        QTest::addColumn<ProtocolKind>("kind");
        QTest::newRow("screen") << ProtocolKind::Screen;
        QTest::newRow("matrix") << ProtocolKind::Matrix;
    }
    void protocolInUseFollowsRenameAndDelete()
    {
        QFETCH(ProtocolKind, kind);
        CLocalConfig *cfg = CLocalConfig::Instance();
        // Reads the setting for the kind under test, so one body covers screen and matrix.
        auto inUse = [&] {
            return kind == ProtocolKind::Screen ? cfg->GetScreenProtocolName() : cfg->GetMatrixProtocolName();
        };
        const CProtocolStore store(kind, m_base);
        QVERIFY(store.Save(QStringLiteral("A"), {{"factory", "F"}}).ok());
        QVERIFY(store.Save(QStringLiteral("B"), {{"factory", "G"}}).ok());
        if (kind == ProtocolKind::Screen)
            cfg->SetScreenProtocolName(QStringLiteral("A"));
        else
            cfg->SetMatrixProtocolName(QStringLiteral("A"));

        // Renaming another protocol leaves the setting alone; renaming the one in use follows it.
        CProtocolStore::Result r =
            store.Confirm(QStringLiteral("B2"), QStringLiteral("B"), {{"factory", "G"}});
        QVERIFY(r.ok() && !r.inUseRenamed);
        QCOMPARE(inUse(), QStringLiteral("A"));
        r = store.Confirm(QStringLiteral("A2"), QStringLiteral("A"), {{"factory", "F"}});
        QVERIFY(r.ok() && r.inUseRenamed && r.reloaded);
        QCOMPARE(inUse(), QStringLiteral("A2"));
        // Rebuilding and reloading the config shows the rename reached the saved settings, not
        // just the in-memory value.
        CLocalConfig::Release();
        cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        QCOMPARE(inUse(), QStringLiteral("A2"));

        // Deleting another protocol keeps the setting; deleting the one in use clears it.
        r = store.Remove(QStringLiteral("B2"));
        QVERIFY(r.ok() && !r.inUseCleared);
        QCOMPARE(inUse(), QStringLiteral("A2"));
        r = store.Remove(QStringLiteral("A2"));
        QVERIFY(r.ok() && r.inUseCleared);
        // Removing the protocol in use leaves an empty name.
        QCOMPARE(inUse(), QString());
    }

    void deepOrForeignFilesAreRefused_data()
    {
        QTest::addColumn<ProtocolKind>("kind");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("imported");
        QString deep = QStringLiteral("<?xml version=\"1.0\"?><protocol><type>screen</type><factory>");
        // 60,000 nested elements inside factory.
        deep += QStringLiteral("<a>").repeated(60000) + QStringLiteral("</a>").repeated(60000);
        deep += QStringLiteral("</factory></protocol>");
        QTest::newRow("nested 60,000 deep") << ProtocolKind::Screen << deep << false;
        QTest::newRow("another root")
            << ProtocolKind::Screen << "<plan><type>screen</type><factory>X</factory></plan>" << false;
        QTest::newRow("matrix file as a screen protocol")
            << ProtocolKind::Screen << "<protocol><type>matrix</type><factory>X</factory></protocol>"
            << false;
        QTest::newRow("no type") << ProtocolKind::Matrix << "<protocol><factory>X</factory></protocol>"
                                 << false;
        QTest::newRow("not XML") << ProtocolKind::Matrix << "just some text" << false;
        QTest::newRow("a screen protocol")
            << ProtocolKind::Screen << "<protocol><type>screen</type><factory>X</factory></protocol>" << true;
        QTest::newRow("a matrix protocol")
            << ProtocolKind::Matrix << "<protocol><type>matrix</type><factory>X</factory></protocol>" << true;
    }
    void deepOrForeignFilesAreRefused()
    {
        QFETCH(ProtocolKind, kind);
        QFETCH(QString, document);
        QFETCH(bool, imported);
        const QByteArray content = TextScrambler::Scramble(document).toLatin1();
        // Every document stays under the size limit, so any refusal comes from its content rather
        // than its size.
        QVERIFY(content.size() < ProtocolFile::kMaxFileBytes);
        // Reading never crashes, whatever the file holds.
        Fields fields;
        // Only that Decode returns matters here; its result is not checked.
        ProtocolFile::Decode(kind, content, &fields);
        const QString outside = m_base + "/outside/P.data";
        writeAll(outside, content);
        const CProtocolStore store(kind, m_base);
        const CProtocolStore::Result r = store.Import(outside);
        QCOMPARE(r.ok(), imported);
        // A refused import adds nothing to the list and reports WrongKind, even for text that is
        // not XML.
        QCOMPARE(store.List().size(), imported ? 1 : 0);
        if (!imported)
            QCOMPARE(r.error, CProtocolStore::Error::WrongKind);
    }

    void deepFileInTheFolderLoadsNothing()
    {
        QString deep = QStringLiteral("<protocol><type>screen</type><factory>");
        deep += QStringLiteral("<a>").repeated(60000) + QStringLiteral("</a>").repeated(60000);
        deep += QStringLiteral("</factory></protocol>");
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        writeAll(store.FilePath(QStringLiteral("deep")), TextScrambler::Scramble(deep).toLatin1());
        Fields fields;
        // A deeply nested file already in the folder reports Unreadable, and LoadIntoManager also
        // fails on it.
        QCOMPARE(store.Load(QStringLiteral("deep"), &fields).error, CProtocolStore::Error::Unreadable);
        QVERIFY(!store.LoadIntoManager(QStringLiteral("deep")));
    }

    void saveAsRefusesExistingName()
    {
        const CProtocolStore store(ProtocolKind::Matrix, m_base);
        QVERIFY(store.Save(QStringLiteral("M"), {{"factory", "first"}}).ok());
        const QByteArray before = readAll(store.FilePath(QStringLiteral("M")));
        // "M " trims to "M", so SaveAs collides with the existing file and leaves it unchanged.
        const CProtocolStore::Result r = store.SaveAs(QStringLiteral("M "), {{"factory", "second"}});
        QCOMPARE(r.error, CProtocolStore::Error::Exists);
        QCOMPARE(readAll(store.FilePath(QStringLiteral("M"))), before);
        QVERIFY(store.SaveAs(QStringLiteral("N"), {{"factory", "second"}}).ok());
        QCOMPARE(store.List(), (QStringList {"M", "N"}));
    }

    void exportIsByteIdentical()
    {
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        // An old-style file with odd content: export copies, it never rewrites.
        const QByteArray content =
            TextScrambler::Scramble("<protocol><factory>A&B</factory>").toLatin1() + "\n";
        writeAll(store.FilePath(QStringLiteral("odd")), content);
        const QString target = m_base + "/usb";
        QVERIFY(QDir().mkpath(target));
        QVERIFY(store.Export(QStringLiteral("odd"), target).ok());
        QCOMPARE(readAll(target + "/odd.data"), content);
        // A file already at the target is never replaced.
        writeAll(target + "/odd.data", "older export");
        QCOMPARE(store.Export(QStringLiteral("odd"), target).error, CProtocolStore::Error::TargetExists);
        QCOMPARE(readAll(target + "/odd.data"), QByteArray("older export"));
        // Export fails when the source protocol does not exist or the target folder is missing.
        QVERIFY(!store.Export(QStringLiteral("missing"), target).ok());
        QVERIFY(!store.Export(QStringLiteral("odd"), m_base + "/no-such-folder").ok());
    }

    void importNeverReplaces()
    {
        const CProtocolStore store(ProtocolKind::Matrix, m_base);
        QVERIFY(store.Save(QStringLiteral("Kept"), {{"factory", "mine"}}).ok());
        const QByteArray mine = readAll(store.FilePath(QStringLiteral("Kept")));
        const QString outside = m_base + "/outside";
        // The name matches the existing "Kept", so Import must report Exists and keep the store's
        // bytes.
        writeAll(outside + "/Kept.data", "theirs");
        const QByteArray fresh = ProtocolFile::Encode(ProtocolKind::Matrix, {{"factory", "fresh"}});
        writeAll(outside + "/Fresh.data", fresh);
        writeAll(outside + "/.hidden.data", "hidden");
        writeAll(outside + "/notes.txt", "text");

        QCOMPARE(store.Import(outside + "/Kept.data").error, CProtocolStore::Error::Exists);
        QCOMPARE(readAll(store.FilePath(QStringLiteral("Kept"))), mine);
        QString name;
        // The imported name is the file's base name, and the bytes are copied unchanged.
        QVERIFY(store.Import(outside + "/Fresh.data", &name).ok());
        QCOMPARE(name, QStringLiteral("Fresh"));
        QCOMPARE(readAll(store.FilePath(QStringLiteral("Fresh"))), fresh);
        // Hidden files and files without the .data suffix are refused.
        QVERIFY(!store.Import(outside + "/.hidden.data").ok());
        QVERIFY(!store.Import(outside + "/notes.txt").ok());
        QCOMPARE(store.List(), (QStringList {"Fresh", "Kept"}));
    }

    void listHoldsDataFilesOnly()
    {
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        QCOMPARE(store.List(), QStringList());
        writeAll(store.FilePath(QStringLiteral("b")), "x");
        writeAll(store.FilePath(QStringLiteral("a")), "x");
        // A text file and a folder named like a data file sit beside the real files; List must
        // show only the two regular .data files, sorted.
        writeAll(store.Folder() + "/readme.txt", "x");
        QVERIFY(QDir().mkpath(store.Folder() + "/dir.data"));
        QCOMPARE(store.List(), (QStringList {"a", "b"}));
        QVERIFY(store.Remove(QStringLiteral("a")).ok());
        // Removing a name that is already gone reports NotFound.
        QCOMPARE(store.Remove(QStringLiteral("a")).error, CProtocolStore::Error::NotFound);
        QCOMPARE(store.List(), QStringList {"b"});
    }

    // Texts a file cannot carry are refused before anything is written.
    void unkeepableTextRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("control character") << QString("AA") + QChar(0x01);
        // A character the file's encoding cannot hold.
        QTest::newRow("outside the code page") << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void unkeepableTextRefused()
    {
        QFETCH(QString, text);
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        QVERIFY(store.Save(QStringLiteral("p"), screenFields()).ok());
        const QByteArray before = readAll(store.FilePath(QStringLiteral("p")));
        Fields fields = screenFields();
        fields["factory"] = text;
        // The refused save must leave the earlier file's bytes untouched.
        QCOMPARE(store.Save(QStringLiteral("p"), fields).error, CProtocolStore::Error::NotEncodable);
        QCOMPARE(readAll(store.FilePath(QStringLiteral("p"))), before);
    }

    void oversizedFileRefused()
    {
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        // The factory text alone is kMaxFileBytes long, so the scrambled file is over the limit.
        const QByteArray doc =
            "<protocol><factory>" + QByteArray(ProtocolFile::kMaxFileBytes, 'a') + "</factory></protocol>";
        writeAll(store.FilePath(QStringLiteral("big")),
                 TextScrambler::Scramble(QString::fromLatin1(doc)).toLatin1());
        Fields back;
        QCOMPARE(store.Load(QStringLiteral("big"), &back).error, CProtocolStore::Error::Unreadable);
    }

    // A save that cannot finish (here: the file size limit, as on a full disk) leaves the old
    // file whole and no temporary file behind in the list.
    void interruptedSaveKeepsOldFile()
    {
        const CProtocolStore store(ProtocolKind::Screen, m_base);
        QVERIFY(store.Save(QStringLiteral("p"), screenFields()).ok());
        const QByteArray before = readAll(store.FilePath(QStringLiteral("p")));
        Fields bigger = screenFields();
        bigger["mix_screen"] = QString(64 * 1024, QLatin1Char('A'));

        // The old limit is saved so it can be restored right after the save.
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // SIGXFSZ is ignored before the limit is lowered; otherwise writing past the limit would
        // kill the test process instead of failing the write.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // 4096 bytes is far below the 64 KiB mix_screen text, so the new file cannot be written in
        // full.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const CProtocolStore::Result r = store.Save(QStringLiteral("p"), bigger);
        // The limit and handler are restored right after the save, before any check that could end
        // the test early.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(r.error, CProtocolStore::Error::WriteFailed);
        QCOMPARE(readAll(store.FilePath(QStringLiteral("p"))), before);
        // Only "p" is listed, so no temporary file from the failed save shows up as a protocol.
        QCOMPARE(store.List(), QStringList {"p"});
        Fields back;
        QVERIFY(store.Load(QStringLiteral("p"), &back).ok());
        QCOMPARE(back, screenFields());
    }
};

// No widgets are used here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestProtocolFile)
#include "tst_protocolfile.moc"
