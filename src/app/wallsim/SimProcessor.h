#pragma once

#include "SimConfig.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
#include <optional>

// What a device made of one received command: the replies to send back (in order), one line
// saying what the command meant, and whether the device acted on it.
struct SimOutcome
{
    QList<QByteArray> replies;
    QString meaning;
    bool accepted = false;
};

struct SimWindow
{
    int number = 0;
    QString pid;
    int ctype = 0;
    QRect rect; // wall pixels
    bool operator==(const SimWindow &o) const
    {
        return number == o.number && pid == o.pid && ctype == o.ctype && rect == o.rect;
    }
};

// The video processor: input cards, a wall of screens and up to 64 windows stacked in layer
// order, 16 stored layouts, a layout loop on its own clock, and its maintenance settings.
// Window commands are not acknowledged; queries answer in the processor's reply format.
class SimProcessor : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxWindows = 64;
    static constexpr int kPlans = 16;

    explicit SimProcessor(const SimConfig &factory, QObject *parent = nullptr);

    // One "<...>" command as received.
    SimOutcome handle(const QString &command);

    // Answering "<com>" can be switched off to simulate a processor that does not respond.
    void setMuteCom(bool mute) { m_muteCom = mute; }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int resolution() const { return m_resolution; }
    ScreenSize screenSize() const { return ScreenSizeOf(m_resolution); }
    const QList<SimCard> &cards() const { return m_factory.cards; }
    // Windows bottom layer first.
    const QList<SimWindow> &windows() const { return m_windows; }
    bool hasPlan(int plan) const;
    bool looping() const { return m_loopTimer.isActive(); }
    QList<int> loopPlans() const { return m_loopPlans; }
    int gapVertical() const { return m_gapV; }
    int gapHorizontal() const { return m_gapH; }
    bool gapOn() const { return m_gapOn; }
    SimNetwork network() const { return m_network; }
    QString baud() const { return m_baud; }
    // Ports that were given a custom EDID (and not reset since).
    QSet<QString> customEdidPorts() const { return m_customEdid; }
    // Input type code of a port id, -1 when no card has it.
    int typeOfPort(const QString &pid) const;
    int signalOfPort(const QString &pid) const;

signals:
    void changed();

private:
    SimOutcome windowCommand(const QString &keyword, const QStringList &f);
    void factoryReset();
    void loadPlan(int plan);
    void loopStep();
    int indexOf(int number) const;

    SimConfig m_factory;
    int m_rows = 4;
    int m_cols = 4;
    int m_resolution = 15;
    QList<SimWindow> m_windows;
    std::array<std::optional<QList<SimWindow>>, kPlans> m_plans;
    QTimer m_loopTimer;
    QList<int> m_loopPlans;
    int m_loopNext = 0;
    SimNetwork m_network;
    QString m_baud;
    int m_gapV = 0;
    int m_gapH = 0;
    bool m_gapOn = false;
    QSet<QString> m_customEdid;
    bool m_muteCom = false;
};
