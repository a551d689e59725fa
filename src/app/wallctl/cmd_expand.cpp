/*
 * The expand subcommand prints the bytes or texts CProtocolSender queues for one operation,
 * without opening a link. It parses the options, then builds a run closure for the chosen
 * operation. Templates go into the cleared CProtocolMgr singleton, either from a stored protocol
 * or from --template, and the mix index is set. The closure then runs the repeat count through a
 * sender whose sink prints each packet or echo line. A refusal stops the repeats and exits 1.
 */
#include "Command.h"

#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"

#include <functional>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("expand");

// Every usage error points to this command's own help.
int usage(const QString &message)
{
    return Fail(kName, message + QStringLiteral(" (see wallctl expand --help)"), Usage);
}

// Long lines are wrapped by HelpOut, which aligns continuations under the description column.
void printHelp()
{
    HelpOut(QStringLiteral(
        "usage: wallctl expand (--protocol NAME | --template TEXT) [options] OPERATION ARGS..."));
    HelpOut(QStringLiteral("Prints what the console queues for one protocol operation: each byte packet as"));
    HelpOut(QStringLiteral(
        "lower-case hex bytes separated by blanks, each matrix command as its text, one a line."));
    HelpOut(QString());
    HelpOut(QStringLiteral(
        "  --protocol NAME  the stored screen protocol (screen operations) or matrix protocol"));
    HelpOut(QStringLiteral("                   (matrix-* operations) of that name"));
    HelpOut(QStringLiteral(
        "  --template TEXT  TEXT as the operation's template (both forms of change and of plan)"));
    HelpOut(QStringLiteral(
        "  --factory TEXT   with --template: the screen factory (\"NEV\" adds 128 to screen numbers)"));
    HelpOut(
        QStringLiteral("  --index N        the mix counter's value before the first expansion (default 0)"));
    HelpOut(
        QStringLiteral("  --repeat N       run the operation N times (the mix counter advances each time)"));
    HelpOut(
        QStringLiteral("  --link-ctrl N    0 both, 1 matrix only, 2 screens only (default: LinkCtrl/Ctrl)"));
    HelpOut(QStringLiteral("  --echo           print the command log's echo lines instead"));
    HelpOut(QString());
    HelpOut(QStringLiteral("Operations and their arguments (columns X and rows Y counted from 1):"));
    HelpOut(QStringLiteral(
        "  mix FIRST LAST X1 Y1 X2 Y2 ROWS COLS SOURCE   mix_screen, e.g. mix 1 4 1 1 2 2 2 2 HDMI1"));
    HelpOut(QStringLiteral("  open ROWS COLS [BAUD]                         open_screen"));
    HelpOut(QStringLiteral("  close ROWS COLS [BAUD]                        close_screen"));
    HelpOut(QStringLiteral(
        "  plan save|recall NUMBER                       save_yuan / exec_yuan of the screens"));
    HelpOut(QStringLiteral(
        "  matrix-change MATRIX INPUT OUTPUT OVER        change (OVER 0) / change_over (OVER 1)"));
    HelpOut(QStringLiteral("  matrix-all MATRIX INPUT OUTPUT                all_config"));
    HelpOut(QStringLiteral("  matrix-clear-one MATRIX OUTPUT                clear_one (input 0)"));
    HelpOut(QStringLiteral("  matrix-clear-all MATRIX                       clear_all (input and output 0)"));
    HelpOut(QStringLiteral(
        "  matrix-plan save|recall MATRIX NUMBER         save_yuan / exec_yuan of the matrix"));
    HelpOut(
        QStringLiteral("INPUT may also be a source name (HDMI2 gives 2). OUTPUT passes through the output"));
    HelpOut(QStringLiteral("port map (OutPortMapping) of the data folder's settings, as in the console."));
}

// value is written even when the text is not a number (0 then).
bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

// Only the exact lower-case words are accepted; save is left untouched on false.
bool saveFlag(const QString &text, bool *save)
{
    if (text == QLatin1String("save"))
        *save = true;
    else if (text == QLatin1String("recall"))
        *save = false;
    else
        return false;
    return true;
}

int runExpand(const QStringList &arguments)
{
    QStringList args = arguments;
    // Checked before any option is taken, so "--help" anywhere, even as an option value, prints
    // the help.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        printHelp();
        return Ok;
    }
    QString protocol, tmpl, factory, indexText, repeatText, linkText;
    const bool hasProtocol = TakeOption(args, QStringLiteral("--protocol"), &protocol);
    const bool hasTemplate = TakeOption(args, QStringLiteral("--template"), &tmpl);
    const bool hasFactory = TakeOption(args, QStringLiteral("--factory"), &factory);
    const bool hasIndex = TakeOption(args, QStringLiteral("--index"), &indexText);
    const bool hasRepeat = TakeOption(args, QStringLiteral("--repeat"), &repeatText);
    const bool hasLink = TakeOption(args, QStringLiteral("--link-ctrl"), &linkText);
    const bool echo = TakeFlag(args, QStringLiteral("--echo"));
    if (hasProtocol == hasTemplate)
        return usage(QStringLiteral("needs exactly one of --protocol NAME and --template TEXT"));
    if (hasFactory && !hasTemplate)
        return usage(QStringLiteral("--factory goes with --template"));
    // The link control stays at -1 unless --link-ctrl gives it; it reaches the sender only through
    // the lambda below.
    int index = 0, repeat = 1, linkCtrl = -1;
    if (hasIndex && !toInt(indexText, &index))
        return usage(QStringLiteral("--index needs a number"));
    if (hasRepeat && (!toInt(repeatText, &repeat) || repeat < 1 || repeat > 100000))
        return usage(QStringLiteral("--repeat needs a number from 1 to 100000"));
    if (hasLink && (!toInt(linkText, &linkCtrl) || linkCtrl < 0))
        return usage(QStringLiteral("--link-ctrl needs 0, 1 or 2"));
    if (args.isEmpty())
        return usage(QStringLiteral("needs an operation"));
    // An option left after the takes is unknown; negative numbers such as "-5" do not start with
    // "--" and pass.
    for (const QString &a : std::as_const(args))
        if (a.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("unknown option %1").arg(a));

    const QString op = args.takeFirst();
    // Picks the protocol kind to load and the output form of each packet.
    const bool matrixOp = op.startsWith(QLatin1String("matrix-"));

    // Integer arguments; INPUT of the matrix operations may be a source name.
    QList<int> n;
    // Appends the first count arguments to n, failing when there are fewer or one is not a number.
    // At position inputAt a name is mapped by InputNumber instead, for example HDMI2 to 2.
    const auto numbers = [&](int count, int inputAt = -1) {
        if (args.size() < count)
            return false;
        for (int i = 0; i < count; ++i) {
            int v = 0;
            if (!toInt(args[i], &v)) {
                if (i != inputAt)
                    return false;
                v = TemplateEngine::InputNumber(args[i]);
            }
            n << v;
        }
        return true;
    };

    std::function<void(CProtocolSender &)> run;
    QString refused; // why an operation could not be expanded
    bool planSave = false;
    if (op == QLatin1String("mix")) {
        // Exactly nine arguments: eight numbers, then the source kept as text.
        if (args.size() != 9 || !numbers(8))
            return usage(QStringLiteral("mix takes FIRST LAST X1 Y1 X2 Y2 ROWS COLS SOURCE"));
        const QString source = args[8];
        // n is captured by value and refused by reference, so each run can record why it was
        // refused.
        run = [n, source, &refused](CProtocolSender &s) {
            refused = s.ScreenMix(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], source);
        };
    } else if (op == QLatin1String("open") || op == QLatin1String("close")) {
        // Two or three numbers; a third means BAUD, which must not be negative and is 0 when
        // absent.
        if ((args.size() != 2 && args.size() != 3) || !numbers(args.size()) || (n.size() == 3 && n[2] < 0))
            return usage(op + QStringLiteral(" takes ROWS COLS [BAUD]"));
        const quint32 baud = n.size() == 3 ? static_cast<quint32>(n[2]) : 0;
        const bool open = op == QLatin1String("open");
        run = [n, baud, open](CProtocolSender &s) {
            open ? s.ScreenOpen(n[0], n[1], baud) : s.ScreenClose(n[0], n[1], baud);
        };
    } else if (op == QLatin1String("plan")) {
        int number = 0;
        if (args.size() != 2 || !saveFlag(args[0], &planSave) || !toInt(args[1], &number))
            return usage(QStringLiteral("plan takes save|recall NUMBER"));
        run = [planSave, number](CProtocolSender &s) { s.ScreenPlan(planSave, number); };
    } else if (op == QLatin1String("matrix-change")) {
        if (args.size() != 4 || !numbers(4, 1))
            return usage(QStringLiteral("matrix-change takes MATRIX INPUT OUTPUT OVER"));
        // OVER counts as change_over only when it is exactly 1; any other number gives change.
        run = [n](CProtocolSender &s) { s.MatrixChange(n[0], n[1], n[2], n[3] == 1); };
    } else if (op == QLatin1String("matrix-all")) {
        if (args.size() != 3 || !numbers(3, 1))
            return usage(QStringLiteral("matrix-all takes MATRIX INPUT OUTPUT"));
        run = [n](CProtocolSender &s) { s.MatrixAllConfig(n[0], n[1], n[2]); };
    } else if (op == QLatin1String("matrix-clear-one")) {
        if (args.size() != 2 || !numbers(2))
            return usage(QStringLiteral("matrix-clear-one takes MATRIX OUTPUT"));
        run = [n](CProtocolSender &s) { s.MatrixClearOne(n[0], n[1]); };
    } else if (op == QLatin1String("matrix-clear-all")) {
        if (args.size() != 1 || !numbers(1))
            return usage(QStringLiteral("matrix-clear-all takes MATRIX"));
        run = [n](CProtocolSender &s) { s.MatrixClearAll(n[0]); };
    } else if (op == QLatin1String("matrix-plan")) {
        // The save word is removed first, so numbers sees MATRIX NUMBER at positions 0 and 1.
        if (args.size() != 3 || !saveFlag(args[0], &planSave))
            return usage(QStringLiteral("matrix-plan takes save|recall MATRIX NUMBER"));
        args.removeFirst();
        if (!numbers(2))
            return usage(QStringLiteral("matrix-plan takes save|recall MATRIX NUMBER"));
        run = [n, planSave](CProtocolSender &s) { s.MatrixPlan(planSave, n[0], n[1]); };
    } else {
        return usage(QStringLiteral("unknown operation \"%1\"").arg(op));
    }

    CProtocolMgr *mgr = CProtocolMgr::Instance();
    // Cleared first, so only the templates set below are present.
    mgr->ClearAll();
    if (hasProtocol) {
        // The store is chosen by the operation: matrix-* operations load matrix protocols, all
        // others screen protocols.
        const CProtocolStore store(matrixOp ? ProtocolKind::Matrix : ProtocolKind::Screen);
        ProtocolFile::Fields fields;
        const CProtocolStore::Result r = store.Load(protocol, &fields);
        if (!r.ok())
            return Fail(kName, r.message);
        matrixOp ? mgr->ApplyMatrixFields(fields) : mgr->ApplyScreenFields(fields);
    } else {
        // Empty when --factory is not given.
        mgr->SetScreenFactory(factory);
        if (op == QLatin1String("mix"))
            mgr->SetMixScreen(tmpl);
        else if (op == QLatin1String("open"))
            mgr->SetOpenScreen(tmpl);
        else if (op == QLatin1String("close"))
            mgr->SetCloseScreen(tmpl);
        else if (op == QLatin1String("plan")) {
            // Both plan templates get the same text, so save and recall expand alike; the same
            // holds for change and change_over below.
            mgr->SetScreenExecYuan(tmpl);
            mgr->SetScreenSaveYuan(tmpl);
        } else if (op == QLatin1String("matrix-change")) {
            mgr->SetChange(tmpl);
            mgr->SetChangeOver(tmpl);
        } else if (op == QLatin1String("matrix-all"))
            mgr->SetAllConfig(tmpl);
        else if (op == QLatin1String("matrix-clear-one"))
            mgr->SetClearOne(tmpl);
        else if (op == QLatin1String("matrix-clear-all"))
            mgr->SetClearAll(tmpl);
        else {
            // Only matrix-plan reaches this branch, as the operation was checked above.
            mgr->SetMatrixExecYuan(tmpl);
            mgr->SetMatrixSaveYuan(tmpl);
        }
    }
    // The mix counter's value before the first expansion.
    mgr->SetMixIndex(index);

    CProtocolSender::Sink sink;
    // Only one member of the sink is set: echo lines or queued packets.
    if (echo) {
        sink.echo = [](const QString &text) { Out(text); };
    } else {
        sink.queue = [matrixOp](const QByteArray &bytes, quint32) {
            // Matrix commands print as Latin-1 text, screen packets as hex with the surrounding
            // blanks trimmed.
            Out(matrixOp ? QString::fromLatin1(bytes) : TemplateEngine::EchoHex(bytes).trimmed());
        };
    }
    std::function<int()> link;
    // Without --link-ctrl the function stays empty and the sender gets no value from here.
    if (hasLink)
        link = [linkCtrl] { return linkCtrl; };
    CProtocolSender sender(sink, mgr, link);
    // No further runs after a refusal; packets of the earlier runs are already printed.
    for (int i = 0; i < repeat && refused.isEmpty(); ++i)
        run(sender);
    if (!refused.isEmpty())
        return Fail(kName, refused);
    return Ok;
}

// The last two fields set usesDataFolder and ownHelp, so --help reaches runExpand and its own help
// text.
Registrar reg(
    {kName, QStringLiteral("expand (--protocol NAME | --template TEXT) OPERATION ARGS..."),
     QStringLiteral("Print the packets a protocol operation queues (expand --help lists the operations)."),
     runExpand, true, true});

} // namespace
} // namespace wallctl
