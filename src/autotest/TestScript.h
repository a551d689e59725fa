#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The command test's script: one line a step, either a wait ("wait:MS", also with the
// full-width colon "wait：MS", any letter case) or hex bytes to send ("d5 11 ff"). Everything
// from the first "[" to the last "]" of a line is a comment. A script is read whole before
// anything is sent: a line that is neither a wait nor hex bytes refuses the script.
namespace TestScript {

// The file in the data folder the script is kept in.
QString FileName();
// The script shown when no file has been saved yet.
QString DefaultScript();

struct Step
{
    enum Kind { Send, Wait } kind = Send;
    QByteArray bytes; // Send
    int waitMs = 0;   // Wait
    int line = 0;     // 1-based line of the script
};

struct Parsed
{
    QList<Step> steps;
    QString error;     // empty when the script can run
    int errorLine = 0; // 1-based line the error is about
    bool ok() const { return error.isEmpty(); }
};

// Longest wait a line may ask for: one day.
constexpr int kMaxWaitMs = 24 * 60 * 60 * 1000;

Parsed Parse(const QString &script);

// Waits run in steps of 10 ms while more than 10 ms are left, so a stop is seen within one step;
// this is how long a wait of ms milliseconds actually sleeps (25 -> 20, 10 -> 0).
constexpr int kWaitStepMs = 10;
int SleptMs(int ms);

// Reads the script file; found is false (and the text empty) when it cannot be read. A file
// larger than kMaxFileBytes is not read (error says so).
constexpr qint64 kMaxFileBytes = 1024 * 1024;
QString Load(const QString &path, bool *found, QString *error = nullptr);
// Writes the whole text, replacing the file only once it is completely written. Empty on
// success, else why it failed.
QString Save(const QString &path, const QString &text);

} // namespace TestScript
