#pragma once

#include "Recorder.h"
#include "SimMatrix.h"
#include "SimProcessor.h"
#include "SimScreens.h"
#include "TrafficSplitter.h"

#include <QObject>

// The three devices behind the simulator's links, and the one place that hands each piece
// of received traffic to the device it is meant for and records it.
class SimDevices : public QObject
{
    Q_OBJECT

public:
    explicit SimDevices(const SimConfig &config, QObject *parent = nullptr);

    SimProcessor *processor() { return &m_processor; }
    SimMatrix *matrix() { return &m_matrix; }
    SimScreens *screens() { return &m_screens; }
    Recorder *recorder() { return &m_recorder; }

    // Hands one piece to its device, records it, and returns the device's replies.
    SimOutcome dispatch(const QString &endpoint, const TrafficSplitter::Piece &piece);

signals:
    // One line per received piece, for the view: endpoint, device and meaning.
    void activity(const QString &line);
    void changed();

private:
    SimProcessor m_processor;
    SimMatrix m_matrix;
    SimScreens m_screens;
    Recorder m_recorder;
};
