/*
 * Tests the serial-port helpers in SerialPorts on real files in a temporary directory. It covers
 * resolving by-id symlinks to their devices, the one-line Describe() of a port, and the permission
 * advice built from a file's mode, owner and group. Advice() is checked directly on hand-made
 * Refusal values. PermissionHint() is run on a real file, both as the current user and, through
 * hintForOutsider, as a user outside the file's group. That helper forks and drops rights when
 * running as root; otherwise it clears every mode bit on the file, which changes the file for
 * later calls.
 */
#include "link/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// PermissionHint(path) as seen by a user who is not in the file's group: root's child drops to
// nobody; anyone else takes the rights away from the file instead.
QString hintForOutsider(const QString &path)
{
    // Without root the process cannot switch user, so clearing all mode bits is how it loses
    // access; the caller sets the mode again before the next check.
    if (geteuid() != 0) {
        chmod(QFile::encodeName(path).constData(), 0);
        return SerialPorts::PermissionHint(path);
    }
    // The child's hint comes back through a pipe, because the child's memory is not shared with
    // the parent.
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    // In the child, setgroups, setgid and setuid must run in this order: once the uid is dropped,
    // the process may no longer change its groups or gid.
    if (child == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const QByteArray hint = SerialPorts::PermissionHint(path).toUtf8();
        const ssize_t written = write(fds[1], hint.constData(), static_cast<size_t>(hint.size()));
        _exit(written == hint.size() ? 0 : 3);
    }
    // The parent closes its write end so that read() sees end of file once the child has exited.
    close(fds[1]);
    QByteArray out;
    char buf[512];
    ssize_t n = 0;
    // Reads until end of file or an error. An empty result means the child wrote nothing, for
    // example because dropping rights failed.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    close(fds[0]);
    int status = 0;
    // waitpid reaps the child so that no zombie is left behind.
    waitpid(child, &status, 0);
    return QString::fromUtf8(out);
}
} // namespace

// The serial set-up helpers on real files: by-id links and a device the user may not open.
class TestSerialPorts : public QObject
{
    Q_OBJECT
private slots:
    void byIdLinksPointAtTheirDevices()
    {
        QTemporaryDir dir;
        QFile dev(dir.filePath(QStringLiteral("ttyUSB7")));
        QVERIFY(dev.open(QIODevice::WriteOnly));
        QDir().mkpath(dir.filePath(QStringLiteral("by-id")));
        // The link target is relative, so ByIdLinks must resolve it from the link's own folder
        // rather than from the working directory.
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB7"),
                            dir.filePath(QStringLiteral("by-id/usb-FTDI_FT232R_A50285BI-if00-port0"))));
        const auto links = SerialPorts::ByIdLinks(dir.filePath(QStringLiteral("by-id")));
        QCOMPARE(links.size(), 1);
        // Each pair is the canonical device path followed by the link path. The canonical form is
        // compared because the temporary dir may itself sit behind a symlink.
        QCOMPARE(links[0].first, QFileInfo(dev.fileName()).canonicalFilePath());
        QCOMPARE(links[0].second, dir.filePath(QStringLiteral("by-id/usb-FTDI_FT232R_A50285BI-if00-port0")));
    }

    void describeNamesEverythingAnInstallerNeeds_data()
    {
        QTest::addColumn<bool>("openable");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("groupMayOpen");
        // With access there is no bracket: name, description and the by-id link's file name are
        // joined by two blanks.
        QTest::newRow("usable") << true << "ttyUSB0  FT232R USB UART  (usb-FTDI_FT232R-if00-port0)" << true;
        QTest::newRow("no access")
            << false << "ttyUSB0  FT232R USB UART  (usb-FTDI_FT232R-if00-port0)  [no access: group dialout]"
            << true;
        // With groupMayOpen false, the bracket names the owner instead of a group to join.
        QTest::newRow("owner only")
            << false << "ttyUSB0  FT232R USB UART  (usb-FTDI_FT232R-if00-port0)  [no access: owner root only]"
            << false;
    }
    void describeNamesEverythingAnInstallerNeeds()
    {
        QFETCH(bool, openable);
        QFETCH(QString, line);
        QFETCH(bool, groupMayOpen);
        SerialPorts::Port p;
        p.name = QStringLiteral("ttyUSB0");
        p.path = QStringLiteral("/dev/ttyUSB0");
        p.description = QStringLiteral("FT232R USB UART");
        p.byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
        p.openable = openable;
        // Owner and group stay empty for an openable port, which shows that Describe needs them
        // only for the no-access note.
        p.group = openable ? QString() : QStringLiteral("dialout");
        p.owner = openable ? QString() : QStringLiteral("root");
        p.groupMayOpen = groupMayOpen;
        QCOMPARE(SerialPorts::Describe(p), line);
    }

    void adviceFollowsTheModeBits_data()
    {
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("addedAfterLogin");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("neverSays");
        // Each row gives one phrase the advice must contain and one it must never contain, so that
        // the wrong kind of advice is caught.
        QTest::newRow("group may read and write") << 0660u << "root"
                                                  << "dialout" << false << "sudo usermod -aG dialout $USER"
                                                  << "udev";
        QTest::newRow("owner only") << 0600u << "root"
                                    << "root" << false << "closed to everyone but its owner root (mode 0600)"
                                    << "usermod";
        // With 0640 the group may read but not write, so the advice reads like the owner-only case
        // and never mentions usermod.
        QTest::newRow("group may only read")
            << 0640u << "root"
            << "dialout" << false << "closed to everyone but its owner root (mode 0640)"
            << "usermod";
        // With group tty and mode 0620 the advice mentions udevadm and still never usermod.
        QTest::newRow("group may only write") << 0620u << "root"
                                              << "tty" << false << "udevadm"
                                              << "usermod";
        // memberNotYetActive stands for a user who joined the group after logging in, so the
        // advice is to log in again rather than to join.
        QTest::newRow("joined, not yet in this session") << 0660u << "root"
                                                         << "dialout" << true << "log out and in again"
                                                         << "usermod";
        // 02660 carries the set-gid bit, yet the printed mode is 0660: only the permission bits
        // are shown.
        QTest::newRow("set-gid bits do not count") << 02660u << "root"
                                                   << "uucp" << false << "(mode 0660)"
                                                   << "udev";
    }
    void adviceFollowsTheModeBits()
    {
        QFETCH(unsigned, mode);
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(bool, addedAfterLogin);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        SerialPorts::Refusal r;
        r.path = QStringLiteral("/dev/ttyUSB0");
        r.mode = mode;
        r.owner = owner;
        r.group = group;
        r.memberNotYetActive = addedAfterLogin;
        const QString advice = SerialPorts::Advice(r);
        // Every piece of advice begins with the device path followed by a blank.
        QVERIFY2(advice.startsWith(QStringLiteral("/dev/ttyUSB0 ")), qPrintable(advice));
        QVERIFY2(advice.contains(says), qPrintable(advice));
        QVERIFY2(!advice.contains(neverSays), qPrintable(advice));
    }

    void refusedOpenNamesTheGroupToJoin()
    {
        QTemporaryDir dir;
        // The folder gives group and others only the search right, so an outsider can reach the
        // file by its path but cannot list the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ExeGroup | QFile::ExeOther));
        const QString path = dir.filePath(QStringLiteral("ttyUSB9"));
        {
            QFile dev(path);
            QVERIFY(dev.open(QIODevice::WriteOnly));
        }
        // 0660 on the file: the owner and the file's group may read and write, and others have no
        // rights.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::WriteGroup));
        struct stat st
        {
        };
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        // The expected text names the group as the system reports it, or by its number when it has
        // no name.
        const struct group *g = getgrgid(st.st_gid);
        const QString group = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
        // This user may open it: nothing to say.
        QCOMPARE(SerialPorts::PermissionHint(path), QString());
        // %2 appears twice in the template, and arg(path, group) fills both places with the same
        // group.
        QCOMPARE(hintForOutsider(path),
                 QStringLiteral("%1 belongs to the group %2 (mode 0660), which you are not in: add yourself "
                                "to the %2 group (sudo usermod -aG %2 $USER) and log in again")
                     .arg(path, group));
        // Closed to the group as well: the advice is about the mode, not about joining.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // Once the group has lost access too, the advice is about the mode rather than about
        // joining the group.
        const QString closed = hintForOutsider(path);
        QVERIFY2(closed.contains(QStringLiteral("(mode 0600)")), qPrintable(closed));
        QVERIFY2(closed.contains(QStringLiteral("closed to everyone but its owner")), qPrintable(closed));
        QVERIFY2(!closed.contains(QStringLiteral("usermod")), qPrintable(closed));
        // A missing device is not a permission problem.
        QCOMPARE(SerialPorts::PermissionHint(dir.filePath(QStringLiteral("none"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serialports.moc"
