#pragma once

#include <QWidget>

class SimDevices;

// Draws the simulated wall as the screens would show it: the grid of screens, the
// processor's windows in layer order with their source, number and layer, screens that are
// switched off drawn dark, subtitles, screen IDs and the matrix output routed to each screen.
class WallView : public QWidget
{
    Q_OBJECT

public:
    explicit WallView(SimDevices *devices, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {960, 560}; }
    QSize minimumSizeHint() const override { return {320, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SimDevices *m_devices;
};
