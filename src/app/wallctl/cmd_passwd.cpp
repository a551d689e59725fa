#include "Command.h"

#include "config/LocalConfig.h"
#include "shell/LoginRules.h"
#include "shell/Passwords.h"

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
    QTextStream in(stdin);
    const QString line = in.readLine();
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
    // Login passwords go through the console's own rule, which also voids a remembered login.
    QString error;
    if (level <= 3) {
        if (!LoginRules::SetPassword(CLocalConfig::Instance(), level, password, &error))
            return Fail(cmd, error);
    } else {
        CLocalConfig::Instance()->SetAccessCodeHash(level - 3, Passwords::Hash(password));
    }
    Out(QStringLiteral("%1 password changed").arg(args.first()));
    return Ok;
}

Registrar reg({QStringLiteral("passwd"), QStringLiteral("passwd operator|admin|factory|maintenance|timing"),
               QStringLiteral("Set a login password or a maintenance access code (read from standard input); "
                              "only its salted hash is stored."),
               runPasswd});

} // namespace
} // namespace wallctl
