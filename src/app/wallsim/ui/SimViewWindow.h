#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class SimDevices;
class WallView;

// The simulator's window: the wall picture, the devices' state beside it, and a log of what
// arrived. With a screenshot file it writes the picture once it is laid out and again after
// every change, so the file always shows the wall as it stands.
class SimViewWindow : public QWidget
{
    Q_OBJECT

public:
    SimViewWindow(SimDevices *devices, const QStringList &endpoints, QWidget *parent = nullptr);
    void setScreenshot(const QString &path, bool exitAfterFirst);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshStatus();
    void saveScreenshot();

    SimDevices *m_devices;
    QStringList m_endpoints;
    WallView *m_wall;
    QLabel *m_status;
    QPlainTextEdit *m_log;
    QString m_screenshot;
    bool m_exitAfterScreenshot = false;
    QTimer m_shotTimer;
};
