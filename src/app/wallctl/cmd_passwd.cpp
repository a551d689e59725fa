#include "Command.h"

#include "config/LocalConfig.h"
#include "shell/LoginRules.h"
#include "base/Passwords.h"

#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace wallctl {
namespace {

QString readSecretLine(const QString &prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios old {};
    if (tty) {
        fputs(prompt.toUtf8().constData(), stderr);
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // One line, no more: a stream reader would wait for a whole buffer on a terminal.
    char buf[256];
    QString line;
    if (fgets(buf, sizeof buf, stdin))
        line = QString::fromLocal8Bit(buf).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        fputs("\n", stderr);
    }
    return line;
}

int runPasswd(const QStringList &args)
{
    const QString cmd = QStringLiteral("passwd");
    if (args.size() != 1)
        return Fail(cmd, QStringLiteral("usage: wallctl passwd operator|admin|factory|maintenance|timing"),
                    Usage);
    const QStringList levels {QStringLiteral("operator"), QStringLiteral("admin"), QStringLiteral("factory"),
                              QStringLiteral("maintenance"), QStringLiteral("timing")};
    const int level = levels.indexOf(args.first()) + 1;
    if (level == 0)
        return Fail(
            cmd,
            QStringLiteral("unknown password \"%1\" (operator, admin, factory, maintenance or timing)")
                .arg(args.first()),
            Usage);

    // Read from standard input so scripts can pipe it; never from the command line, where
    // it would stand in the process list and the shell history.
    const QString password = readSecretLine(QStringLiteral("New %1 password: ").arg(args.first()));
    if (!LoginRules::IsValidPassword(password))
        return Fail(cmd, LoginRules::PasswordRule());
    // Typed blind on a terminal, so a typo would go unseen: ask again. A pipe gives it once.
    if (isatty(STDIN_FILENO) &&
        readSecretLine(QStringLiteral("Retype the new %1 password: ").arg(args.first())) != password)
        return Fail(cmd, QStringLiteral("the two passwords differ; nothing changed"));
    CLocalConfig *cfg = CLocalConfig::Instance();
    // Login passwords go through the console's own rule, which also voids a remembered login.
    QString error;
    if (level <= 3) {
        if (!LoginRules::SetPassword(cfg, level, password, &error))
            return Fail(cmd, error);
    } else {
        cfg->SetAccessCodeHash(level - 3, Passwords::Hash(password));
    }
    // The old password stays valid when the file was not written; never say "changed" then.
    if (!cfg->LastWriteError().isEmpty())
        return Fail(cmd, QStringLiteral("not changed: %1").arg(cfg->LastWriteError()));
    Out(QStringLiteral("%1 password changed").arg(args.first()));
    return Ok;
}

Registrar reg({QStringLiteral("passwd"), QStringLiteral("passwd operator|admin|factory|maintenance|timing"),
               QStringLiteral("Set a login password or a maintenance access code (read from standard input); "
                              "only its salted hash is stored."),
               runPasswd});

} // namespace
} // namespace wallctl
