/*
 * Checks the rule that picks out suspect tokens in screen templates, and what the engine still
 * makes of them. TemplateEngine::InvalidTokens is run against a table of templates and screen
 * kinds. ExpandMix then shows that a flagged token still expands as it did before. Finally the
 * CWndCustomProto editor is driven by hand: its preview marks the suspect token, and its save
 * button asks before saving. A timer answers the modal question that the save click opens, so the
 * test never blocks waiting on a person.
 */
#include "config/LocalConfig.h"
#include "protocols/ProtocolFile.h"
#include "protocols/TemplateEngine.h"
#include "protocols/ui/WndCustomProto.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using TemplateEngine::ScreenKind;

// Hex tokens in stored templates keep their meaning, so existing protocol files expand as they
// always did; the editor shows a token that is neither a keyword nor a hex byte and asks before
// saving a template that holds one.
class TestProtocolTokens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Answers the next message box with button; its text lands in text.
    static void answerNextBox(QMessageBox::StandardButton button, QString *text)
    {
        // A zero-delay single shot only runs once an event loop spins, which here is the modal
        // box's own exec started by the next click. If no box is modal by then, text is left
        // untouched, and editorMarksAndAsks reads that as "no question was asked".
        QTimer::singleShot(0, qApp, [button, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            *text = box->text();
            box->button(button)->click();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Moving into the temporary folder first means the config loaded next, and the Protocol
        // folder that editorMarksAndAsks clears, both sit under m_dir and not in the real working
        // folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CLocalConfig::Instance()->LoadConfig();
    }

    void invalidTokens_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("invalid");
        QTest::newRow("keywords and bytes")
            << "AA,1out,2out,sum1;BB,rows,f" << int(ScreenKind::Mix) << QStringList {};
        // G1 and 1G hold a non-hex digit and 0x0b has four characters, so all three are reported.
        // The repeated G1 is listed only once, and the list keeps first-seen order.
        QTest::newRow("bad digit and 0x")
            << "AA,G1,0x0b,1G,G1" << int(ScreenKind::Mix) << QStringList {"G1", "0x0b", "1G"};
        // The blank is kept as part of the token, so " BB" is reported with its blank, not trimmed
        // to a valid byte.
        QTest::newRow("blank inside a token") << "AA, BB" << int(ScreenKind::Mix) << QStringList {" BB"};
        // Empty pieces between separators, or after a trailing semicolon, are skipped and never
        // reported.
        QTest::newRow("empty tokens are nothing") << "AA,,BB;" << int(ScreenKind::Mix) << QStringList {};
        // Which keywords count depends on the screen kind: 1out is valid in a Mix template but
        // reported in a Power one, while rows passes in both.
        QTest::newRow("mix keyword in a power template")
            << "D5,1out,rows" << int(ScreenKind::Power) << QStringList {"1out"};
        QTest::newRow("sum- only where it counts")
            << "D5,sum-" << int(ScreenKind::Power) << QStringList {"sum-"};
        // num and sum-1~n pass for Plan, so checksum keywords are allowed there as well as in Mix.
        QTest::newRow("plan number") << "D5,num,sum-1~n" << int(ScreenKind::Plan) << QStringList {};
    }
    void invalidTokens()
    {
        QFETCH(QString, tmpl);
        QFETCH(int, kind);
        QFETCH(QStringList, invalid);
        QCOMPARE(TemplateEngine::InvalidTokens(tmpl, ScreenKind(kind)), invalid);
    }

    void storedMeaningIsKept()
    {
        // A bad digit still counts as all bits set, a longer token still sends nothing.
        TemplateEngine::MixValues v;
        // Expands to aa f1 ff in one packet: G1 becomes f1, 1G becomes ff, and the four-character
        // 0x0b adds no byte.
        QCOMPARE(TemplateEngine::ExpandMix(QStringLiteral("AA,G1,1G,0x0b"), v),
                 (QList<QByteArray> {QByteArray::fromHex("aaf1ff")}));
    }

    void editorMarksAndAsks()
    {
        // Clearing the store folder first is what lets the List().isEmpty() check after Cancel
        // prove that nothing was written.
        QDir(m_dir.filePath("Protocol")).removeRecursively();
        CWndCustomProto w;
        w.show();
        w.NameEdit()->setText(QStringLiteral("Typo"));
        w.FieldEdit(QStringLiteral("mix_screen"))->setText(QStringLiteral("AA,0x0b,1out"));
        w.FieldEdit(QStringLiteral("open_screen"))->setText(QStringLiteral("D5,rows"));
        const QString preview = w.PreviewLabel()->text();
        // The preview must carry exactly one warning sign, for 0x0b alone. 1out is a valid mix
        // keyword, and D5,rows in the open template is clean.
        QVERIFY2(preview.contains(QStringLiteral("\u26a0")) && preview.contains(QLatin1String("\"0x0b\"")),
                 qPrintable(preview));
        QCOMPARE(preview.count(QStringLiteral("\u26a0")), 1);

        // Cancel keeps the dialog open and writes nothing.
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        // Button(4) is the button that saves: with a suspect token it opens the question that
        // answerNextBox answers.
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        QVERIFY2(asked.contains(QLatin1String("0x0b")), qPrintable(asked));
        QVERIFY(w.isVisible());
        QVERIFY(CProtocolStore(ProtocolKind::Screen).List().isEmpty());

        // Save stores the template as typed.
        asked.clear();
        answerNextBox(QMessageBox::Save, &asked);
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        QVERIFY(!asked.isEmpty());
        QVERIFY(!w.isVisible());
        ProtocolFile::Fields fields;
        QVERIFY(CProtocolStore(ProtocolKind::Screen).Load(QStringLiteral("Typo"), &fields).ok());
        QCOMPARE(fields.value(QStringLiteral("mix_screen")), QStringLiteral("AA,0x0b,1out"));

        // A clean template is saved without a question.
        w.show();
        // The list is refilled so it picks up the protocol just saved. Selecting "Typo" then loads
        // it back into the fields, which the name check confirms.
        w.RefillList();
        w.ProtoList()->setCurrentText(QStringLiteral("Typo"));
        QCOMPARE(w.NameEdit()->text(), QStringLiteral("Typo"));
        w.FieldEdit(QStringLiteral("mix_screen"))->setText(QStringLiteral("AA,0b,1out"));
        // 0b is a valid two-digit hex byte, so the warning sign is gone and the next save should
        // ask nothing.
        QVERIFY(!w.PreviewLabel()->text().contains(QStringLiteral("\u26a0")));
        asked.clear();
        answerNextBox(QMessageBox::Cancel, &asked);
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        QVERIFY(asked.isEmpty());
        QVERIFY(!w.isVisible());
        QVERIFY(CProtocolStore(ProtocolKind::Screen).Load(QStringLiteral("Typo"), &fields).ok());
        QCOMPARE(fields.value(QStringLiteral("mix_screen")), QStringLiteral("AA,0b,1out"));
    }
};

QTEST_MAIN(TestProtocolTokens)
#include "tst_protocoltokens.moc"
