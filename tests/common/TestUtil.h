#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Helpers shared by the tests: program paths, pseudo-terminal pairs, running programs.
namespace TestUtil {

// Path of a program built into build/bin (wallctl, wallsim, wallconsole).
QString Program(const QString &name);

// A pseudo-terminal pair: the test holds the master side, the code under test opens
// slavePath() like any serial device. Closing the master looks to the slave side like an
// unplugged adapter.
class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }
    // Writes all bytes to the master side.
    bool write(const QByteArray &bytes);
    // Reads what arrives on the master within timeoutMs (returns early once minBytes came).
    QByteArray read(int timeoutMs, int minBytes = 1);
    // Baud rate currently set on the line (as the slave side configured it).
    int lineBaud() const;
    void closeMaster();

private:
    int m_master = -1;
    int m_slaveKeepOpen = -1;
    QString m_slavePath;
};

struct RunResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program to its end (or kills it after timeoutMs).
RunResult Run(const QString &program, const QStringList &args, int timeoutMs = 30000,
              const QByteArray &stdinData = QByteArray());

} // namespace TestUtil
