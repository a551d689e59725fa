/*
 * Tests the source tree without a view: the input-type table that turns codes into names and
 * icons, the model that holds a root row and one leaf per card port, and the drag data built from
 * a row. Card replies are parsed by ProcessorProtocol::ParseReadCard and passed to
 * AddProcessorCard. The resulting leaves are read back through Leaves, Find, FindByPort and the
 * model's data roles. Row edits are checked through the dataChanged signal. SourceDrag::Build,
 * Accepts and Read carry one row through four MIME formats and back.
 */
#include "link/ProcessorProtocol.h"
#include "sources/ContactModel.h"
#include "sources/InputTypes.h"
#include "sources/SourceDrag.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The processor source tree without a view: type table, card leaves, the model and drag data.
class TestSourceTree : public QObject
{
    Q_OBJECT

    static ProcessorProtocol::InputCardRecord card(const QString &reply)
    {
        // When the reply does not parse, the helper returns a default-constructed record instead
        // of dereferencing an empty result, so the model receives a blank card.
        const auto c = ProcessorProtocol::ParseReadCard(reply);
        return c ? *c : ProcessorProtocol::InputCardRecord();
    }

private slots:
    // Known codes each map to their own name, while several of them share the YPB icon. Code 3 and
    // the matrix input type both fall back to the name "UNKNOW" with the HDMI icon.
    void typeTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("0") << 0 << "DVI"
                           << "InterfaceDVI.png";
        QTest::newRow("1") << 1 << "VGA"
                           << "InterfaceVGA.png";
        QTest::newRow("2") << 2 << "CVBS"
                           << "InterfaceYPB.png";
        QTest::newRow("5") << 5 << "NET"
                           << "InterfaceYPB.png";
        QTest::newRow("131") << 131 << "HDMI"
                             << "InterfaceHDMI.png";
        QTest::newRow("132") << 132 << "YPBPR"
                             << "InterfaceYPB.png";
        QTest::newRow("3 is unknown") << 3 << "UNKNOW"
                                      << "InterfaceHDMI.png";
        QTest::newRow("matrix input") << InputTypes::kMatrixInputType << "UNKNOW"
                                      << "InterfaceHDMI.png";
    }
    void typeTable()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(InputTypes::Name(code), name);
        QCOMPARE(InputTypes::Icon(code), icon);
        // DisplayName joins the type name and the port text with an underscore. Code 131 with "12"
        // gives "HDMI_12", and code 3 gives "UNKNOW_12".
        QCOMPARE(InputTypes::DisplayName(code, QStringLiteral("12")), name + QStringLiteral("_12"));
    }

    // In these replies the first field is the card id, the second is the type code, and the third
    // and fifth are the two port numbers. Card A (type 131) therefore adds ports 1 and 2, and card
    // B (type 0) adds ports 3 and 4. The last field shows up as the leaf's signal value.
    void twoCardsGiveFourLeavesInOrder()
    {
        CContactModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.BuildProcessorDefault(QStringLiteral("Signal Source"));
        const QMap<QString, QString> notes {{QStringLiteral("ID_SIGNAL_3"), QStringLiteral("Camera")}};
        // The lookup turns a leaf id into its remark. Only ID_SIGNAL_3 has a note; every other id
        // gets the empty string that QMap::value returns.
        const auto lookup = [&](const QString &id) { return notes.value(id); };
        QVERIFY(model.AddProcessorCard(card(QStringLiteral("<readcard,A,131,1,1,2,0>")), lookup));
        QVERIFY(model.AddProcessorCard(card(QStringLiteral("<readcard,B,0,3,1,4,1>")), lookup));

        // BuildProcessorDefault creates one top row. Both cards' leaves hang under it at level 1,
        // in the order the cards were added.
        const QModelIndex root = model.index(0, 0);
        QCOMPARE(model.rowCount(root), 4);
        QStringList ids, names;
        for (const CONTACT_ITEM_ST &leaf : model.Leaves()) {
            ids << leaf.id;
            names << leaf.name;
            QCOMPARE(leaf.level, 1);
            QVERIFY(!leaf.isGroup);
        }
        // Each leaf id is "ID_SIGNAL_" plus its port, and each name is the card type's DisplayName
        // for that port. Card B's type 0 gives "DVI_3".
        QCOMPARE(ids, (QStringList {"ID_SIGNAL_1", "ID_SIGNAL_2", "ID_SIGNAL_3", "ID_SIGNAL_4"}));
        QCOMPARE(names, (QStringList {"HDMI_1", "HDMI_2", "DVI_3", "DVI_4"}));
        const CONTACT_ITEM_ST two = *model.Find(QStringLiteral("ID_SIGNAL_2"));
        QCOMPARE(two.signal, 0);
        QCOMPARE(two.cardId, QStringLiteral("A"));
        QCOMPARE(two.portId, QStringLiteral("2"));
        QCOMPARE(two.icon, QStringLiteral("InterfaceHDMI.png"));
        QCOMPARE(model.Find(QStringLiteral("ID_SIGNAL_3"))->remark, QStringLiteral("Camera"));
        // FindByPort searches by port text instead of id. Port 5 was never added, so Find returns
        // nothing for ID_SIGNAL_5.
        QCOMPARE(model.FindByPort(QStringLiteral("4"))->id, QStringLiteral("ID_SIGNAL_4"));
        QVERIFY(!model.Find(QStringLiteral("ID_SIGNAL_5")));
    }

    // DisplayRole returns the whole row struct as a registered metatype, not text. DecorationRole
    // returns an empty string variant. ToolTipRole and EditRole return invalid variants.
    void roles()
    {
        CContactModel model;
        model.BuildProcessorDefault(QStringLiteral("信号源"));
        const QModelIndex root = model.index(0, 0);
        const QVariant display = model.data(root, Qt::DisplayRole);
        QCOMPARE(display.metaType().name(), "CONTACT_ITEM_ST");
        QCOMPARE(display.value<CONTACT_ITEM_ST>().name, QStringLiteral("信号源"));
        QCOMPARE(display.value<CONTACT_ITEM_ST>().icon, QStringLiteral("InterfaceVedio.png"));
        QCOMPARE(model.data(root, Qt::DecorationRole), QVariant(QString()));
        QVERIFY(!model.data(root, Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(root, Qt::EditRole).isValid());
    }

    void remarkAndNameChangeOneRow()
    {
        CContactModel model;
        model.BuildProcessorDefault(QStringLiteral("Signal Source"));
        model.AddProcessorCard(card(QStringLiteral("<readcard,A,131,1,1,2,1>")), nullptr);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.SetRemark(QStringLiteral("ID_SIGNAL_2"), QStringLiteral("Desk")));
        QCOMPARE(changed.size(), 1);
        // The first signal argument is the top-left index, which equals the row's own index, so
        // only that row is reported as changed.
        QCOMPARE(changed[0][0].toModelIndex(), model.IndexOf(QStringLiteral("ID_SIGNAL_2")));
        QCOMPARE(model.Find(QStringLiteral("ID_SIGNAL_2"))->remark, QStringLiteral("Desk"));
        // Remarks belong to leaves; names to any row.
        QVERIFY(!model.SetRemark(QStringLiteral("ID_SIGNAL"), QStringLiteral("x")));
        // SetRemark refuses the root because remarks belong to leaves only, but SetName accepts
        // it.
        QVERIFY(model.SetName(QStringLiteral("ID_SIGNAL"), QStringLiteral("信号源")));
        QCOMPARE(model.Find(QStringLiteral("ID_SIGNAL"))->name, QStringLiteral("信号源"));
        QVERIFY(!model.SetRemark(QStringLiteral("ID_SIGNAL_9"), QStringLiteral("x")));
        // The count of two comes from the one remark change and the one name change. The refused
        // calls on the root and on the unknown ID_SIGNAL_9 emit nothing.
        QCOMPARE(changed.size(), 2);
    }

    // The matrix default already contains an ID_VGA group. ReplaceChildren gives the new rows
    // level 2 and sets the group's childCount. An empty list removes every child, and an unknown
    // parent id returns false. The tester checks the model's structure after each change.
    void replaceChildrenSetsLevelsAndCount()
    {
        CContactModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.BuildMatrixDefault(QStringLiteral("Signal Source"));
        QList<CONTACT_ITEM_ST> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[i].id = QStringLiteral("VGA%1").arg(i + 1);
        QVERIFY(model.ReplaceChildren(QStringLiteral("ID_VGA"), rows));
        const CONTACT_ITEM_ST vga = *model.Find(QStringLiteral("ID_VGA"));
        QCOMPARE(vga.childCount, 3);
        QCOMPARE(model.Find(QStringLiteral("VGA2"))->level, 2);
        QVERIFY(model.ReplaceChildren(QStringLiteral("ID_VGA"), {}));
        QCOMPARE(model.Find(QStringLiteral("ID_VGA"))->childCount, 0);
        QVERIFY(!model.Find(QStringLiteral("VGA2")));
        QVERIFY(!model.ReplaceChildren(QStringLiteral("ID_NONE"), rows));
    }

    // Card i offers ports 2i and 2i+1, so each accepted card adds two leaves. The returned bools
    // are summed, and the number of accepted cards times two matches the kMaxLeaves cap on leaves.
    // Cards after the cap is reached are refused.
    void cardFloodIsBounded()
    {
        CContactModel model;
        model.BuildProcessorDefault(QStringLiteral("Signal Source"));
        int added = 0;
        for (int i = 0; i < 1000; ++i)
            added += model.AddProcessorCard(
                card(QStringLiteral("<readcard,A,131,%1,1,%2,1>").arg(2 * i).arg(2 * i + 1)), nullptr);
        QCOMPARE(added, CContactModel::kMaxLeaves / 2);
        QCOMPARE(model.Leaves().size(), CContactModel::kMaxLeaves);
    }

    // The processor row carries its type code as the ctype text. The matrix row, with no card or
    // port, carries "-1".
    void dragData_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<QString>("portId");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("ctype");
        QTest::newRow("processor input") << "ID_SIGNAL_3"
                                         << "7"
                                         << "3" << 131 << QByteArray("131");
        QTest::newRow("matrix input") << "VGA2"
                                      << ""
                                      << "" << int(InputTypes::kMatrixInputType) << QByteArray("-1");
    }
    // Build returns a new object owned here by the unique_ptr. It always writes exactly the four
    // formats URI, cid, pid and ctype as Latin-1 bytes. Read then gives back the uri, pid and
    // ctype from the same data.
    void dragData()
    {
        QFETCH(QString, id);
        QFETCH(QString, cardId);
        QFETCH(QString, portId);
        QFETCH(int, type);
        QFETCH(QByteArray, ctype);
        CONTACT_ITEM_ST row;
        row.id = id;
        row.cardId = cardId;
        row.portId = portId;
        row.inputType = type;
        std::unique_ptr<QMimeData> m(SourceDrag::Build(row));
        QCOMPARE(m->formats().size(), 4);
        QCOMPARE(m->data(QStringLiteral("URI")), id.toLatin1());
        QCOMPARE(m->data(QStringLiteral("cid")), cardId.toLatin1());
        QCOMPARE(m->data(QStringLiteral("pid")), portId.toLatin1());
        QCOMPARE(m->data(QStringLiteral("ctype")), ctype);
        QVERIFY(SourceDrag::Accepts(m.get()));
        const SourceDrag::Source s = SourceDrag::Read(m.get());
        QCOMPARE(s.uri, id);
        QCOMPARE(s.pid, portId);
        QCOMPARE(s.ctype, QString::fromLatin1(ctype));
    }

    // A MIME object with only text, even a valid row id, lacks the row formats and is refused. A
    // null pointer is refused too.
    void foreignDragIsNotOurs()
    {
        QMimeData text;
        text.setText(QStringLiteral("ID_SIGNAL_3"));
        QVERIFY(!SourceDrag::Accepts(&text));
        QVERIFY(!SourceDrag::Accepts(nullptr));
    }
};

// No widgets are created here, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestSourceTree)
#include "tst_sourcetree.moc"
