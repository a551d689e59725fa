#pragma once

#include <QString>

#include <functional>

class CWndMain;
class QProcess;
class QWidget;

// Pictures beyond the main window: each feature adds its own in a file of its own
// (tools/shots/shots_<feature>.cpp) with a static ShotRegistrar, so adding one touches no
// other file. They run after the main window picture, logged in and connected.
struct ShotContext
{
    CWndMain *main = nullptr;
    QString out;       // absolute folder for the pictures
    QString lang;      // "zh" or "en"
    bool processor = true;
    quint16 simPort = 0; // the simulator's TCP port
    QString simShot;     // the simulator's view, rewritten after each change
};

struct Shot
{
    QString name;
    bool processor; // taken in processor mode (true) or control-system mode (false)
    std::function<void(ShotContext &)> take;
};

struct ShotRegistrar
{
    explicit ShotRegistrar(Shot shot);
};

const QList<Shot> &Shots();

// Helpers for the shot functions.
void ShotWaitFor(const std::function<bool()> &done, int ms);
void ShotSettle(int ms);
// Saves a grab of the widget as OUT/NAME-LANG.png.
void ShotSave(const ShotContext &ctx, QWidget *widget, const QString &name);
