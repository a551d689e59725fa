/*
 * Implements the "wallctl protocol" command, which lists, shows, creates, edits, exports, imports
 * and deletes stored screen or matrix protocols through a CProtocolStore of the chosen kind.
 * runProtocol handles --help and --matrix first, takes the action from the first remaining word,
 * checks that action's argument count, then calls the store. Each store call returns a Result, and
 * a Result that is not ok has its message passed to Fail. Field options are collected by
 * takeFields against the kind's field names, so a field the kind lacks stays in args and is
 * refused as an unknown option.
 */
#include "Command.h"

#include "protocols/ProtocolFile.h"

#include <QDir>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("protocol");

// Every argument mistake of this command goes through here, so all of them end with the same Usage
// exit code and a pointer to the help.
int usage(const QString &message)
{
    return Fail(kName, message + QStringLiteral(" (see wallctl protocol --help)"), Usage);
}

// The field lists printed below are written out by hand, not read from ProtocolFile::FieldNames,
// so a field added there is accepted by takeFields but missing from the help until it is added
// here too.
void printHelp()
{
    HelpOut(QStringLiteral("usage: wallctl protocol ACTION [--matrix] ..."));
    HelpOut(
        QStringLiteral("Screen protocols live in Protocol/, matrix protocols (--matrix) in ProtocolMatrix/"));
    HelpOut(QStringLiteral("of the data folder, one scrambled NAME.data file each."));
    HelpOut(QString());
    HelpOut(QStringLiteral("  list                       names of the stored protocols"));
    HelpOut(
        QStringLiteral("  show NAME                  every field of the protocol, one FIELD=TEXT a line"));
    HelpOut(QStringLiteral("  new NAME [--FIELD TEXT]... create a protocol; an existing name is refused"));
    HelpOut(QStringLiteral("  set NAME --FIELD TEXT...   change fields of an existing protocol"));
    HelpOut(QStringLiteral("                             (reloaded when it is the protocol in use)"));
    HelpOut(QStringLiteral(
        "  export NAME FOLDER         copy the file unchanged to FOLDER/NAME.data (never over a file)"));
    HelpOut(QStringLiteral(
        "  import FILE                copy FILE (NAME.data) in; an existing protocol is kept"));
    HelpOut(QStringLiteral("  delete NAME                delete the protocol's file"));
    HelpOut(QString());
    HelpOut(QStringLiteral(
        "Screen fields: --factory --open_screen --close_screen --mix_screen --exec_yuan --save_yuan"));
    HelpOut(QStringLiteral(
        "Matrix fields: --factory --all_config --change --change_over --clear_one --clear_all"));
    HelpOut(QStringLiteral("               --exec_yuan --save_yuan"));
    HelpOut(QStringLiteral(
        "Field names may also be written with \"-\" for \"_\". Texts are trimmed, as the editor does."));
}

// Takes every --FIELD TEXT of the kind out of args.
bool takeFields(ProtocolKind kind, QStringList &args, ProtocolFile::Fields *fields)
{
    // Both spellings are tried for each field of the kind: "open_screen" is taken from
    // --open_screen or --open-screen. When both are given, the underscore form is taken and the
    // dashed one stays in args, which makes the check below return false.
    for (const QString &field : ProtocolFile::FieldNames(kind)) {
        QString value;
        // For a name without an underscore, dashed equals field and the second lookup is skipped.
        const QString dashed = QString(field).replace(QLatin1Char('_'), QLatin1Char('-'));
        if (TakeOption(args, QStringLiteral("--") + field, &value) ||
            (dashed != field && TakeOption(args, QStringLiteral("--") + dashed, &value)))
            fields->insert(field, value);
    }
    // Once every known field is removed, any word still starting with "--" is an option this kind
    // does not have; fields inserted before that stay in *fields, but the caller stops on false.
    for (const QString &a : std::as_const(args))
        if (a.startsWith(QLatin1String("--")))
            return false;
    return true;
}

int runProtocol(const QStringList &arguments)
{
    // Copied because TakeFlag, TakeOption and takeFirst all shrink the list they are given.
    QStringList args = arguments;
    if (args.isEmpty())
        return usage(QStringLiteral("needs an action"));
    // --help anywhere wins over every other word, even an unknown action, and is checked before
    // --matrix is removed.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        printHelp();
        return Ok;
    }
    const ProtocolKind kind =
        TakeFlag(args, QStringLiteral("--matrix")) ? ProtocolKind::Matrix : ProtocolKind::Screen;
    const CProtocolStore store(kind);
    // The action is the first word left once --matrix is removed, so "--matrix list" and "list
    // --matrix" act the same.
    const QString action = args.takeFirst();

    if (action == QLatin1String("list")) {
        if (!args.isEmpty())
            return usage(QStringLiteral("list takes no arguments"));
        for (const QString &name : store.List())
            Out(name);
        return Ok;
    }

    if (action == QLatin1String("show")) {
        if (args.size() != 1)
            return usage(QStringLiteral("show takes one NAME"));
        ProtocolFile::Fields fields;
        const CProtocolStore::Result r = store.Load(args.first(), &fields);
        if (!r.ok())
            return Fail(kName, r.message);
        // The output starts with a "#" line naming the cleaned file path and a type line; every
        // field of the kind then follows in FieldNames order, with an empty text for a field the
        // loaded map lacks.
        Out(QStringLiteral("# %1").arg(QDir::cleanPath(store.FilePath(args.first()))));
        Out(QStringLiteral("type=%1").arg(kind == ProtocolKind::Screen ? QStringLiteral("screen")
                                                                       : QStringLiteral("matrix")));
        for (const QString &field : ProtocolFile::FieldNames(kind))
            Out(QStringLiteral("%1=%2").arg(field, fields.value(field)));
        return Ok;
    }

    // Field options are taken before the NAME count is checked, so NAME may stand before, between
    // or after them.
    if (action == QLatin1String("new") || action == QLatin1String("set")) {
        ProtocolFile::Fields changes;
        if (!takeFields(kind, args, &changes))
            return usage(QStringLiteral("unknown option"));
        if (args.size() != 1)
            return usage(action + QStringLiteral(" takes one NAME"));
        const QString name = args.first();
        CProtocolStore::Result r;
        if (action == QLatin1String("new")) {
            r = store.SaveAs(name, changes);
        } else {
            ProtocolFile::Fields fields;
            // Set loads by the trimmed name and overlays only the given fields on what was loaded,
            // keeping every other field; Confirm then receives both the name as typed and the
            // trimmed one.
            r = store.Load(name.trimmed(), &fields);
            if (!r.ok())
                return Fail(kName, r.message);
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                fields.insert(it.key(), it.value());
            r = store.Confirm(name, name.trimmed(), fields);
        }
        if (!r.ok())
            return Fail(kName, r.message);
        // The reported path is built from the trimmed name for both actions.
        Out(QStringLiteral("%1 %2").arg(action == QLatin1String("new") ? QStringLiteral("created")
                                                                       : QStringLiteral("saved"),
                                        QDir::cleanPath(store.FilePath(name.trimmed()))));
        return Ok;
    }

    if (action == QLatin1String("export")) {
        if (args.size() != 2)
            return usage(QStringLiteral("export takes NAME FOLDER"));
        // The printed path is put together from this folder, NAME and the extension, not reported
        // back by the store.
        const QString folder = CallerPath(args[1]);
        const CProtocolStore::Result r = store.Export(args[0], folder);
        if (!r.ok())
            return Fail(kName, r.message);
        Out(QStringLiteral("exported %1")
                .arg(QDir::cleanPath(folder + QLatin1Char('/') + args[0] + ProtocolFile::Extension())));
        return Ok;
    }

    if (action == QLatin1String("import")) {
        if (args.size() != 1)
            return usage(QStringLiteral("import takes one FILE"));
        QString name;
        // The store reports the name it stored the file under through &name, and that name is what
        // gets printed.
        const CProtocolStore::Result r = store.Import(CallerPath(args.first()), &name);
        if (!r.ok())
            return Fail(kName, r.message);
        Out(QStringLiteral("imported %1").arg(name));
        return Ok;
    }

    if (action == QLatin1String("delete")) {
        if (args.size() != 1)
            return usage(QStringLiteral("delete takes one NAME"));
        const CProtocolStore::Result r = store.Remove(args.first());
        if (!r.ok())
            return Fail(kName, r.message);
        // Deleting the protocol in use still ends with Ok; the warning goes to Err and names the
        // configuration key that was emptied for this kind.
        if (r.inUseCleared)
            Err(QStringLiteral("wallctl protocol: %1 was the protocol in use; %2 is now empty, so no %3 "
                               "command is sent until another protocol is chosen")
                    .arg(args.first(),
                         kind == ProtocolKind::Screen ? QStringLiteral("Mix_Protocol/Name")
                                                      : QStringLiteral("Matrix_Protocol/Name"),
                         kind == ProtocolKind::Screen ? QStringLiteral("screen") : QStringLiteral("matrix")));
        return Ok;
    }

    // Any other action word ends here, with a Usage failure naming it.
    return usage(QStringLiteral("unknown action \"%1\"").arg(action));
}

// Hands the command's name, synopsis, summary and runProtocol to Registrar when this file's static
// objects are built.
Registrar reg(
    {kName,
     QStringLiteral("protocol list|show|new|set|export|import|delete [--matrix] [NAME] [--FIELD TEXT]..."),
     QStringLiteral("Read and write screen and matrix protocol files (protocol --help for details)."),
     runProtocol, true, true});

} // namespace
} // namespace wallctl
