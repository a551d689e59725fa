#pragma once

#include <QSize>
#include <QWidget>

// Holds one wall picture at the wall's own aspect ratio, centred, inside an outer frame: a
// 4 x 4 wall of 16:9 screens stays 16:9 however the main window is shaped, so cells look like
// the screens they stand for.
class CWallFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CWallFrame(QWidget *picture, QWidget *parent = nullptr);

    // The wall's size in any unit (wall pixels); an empty size fills the whole frame.
    void SetAspect(const QSize &wall);
    QSize Aspect() const { return m_aspect; }
    // Where the picture goes for a frame of that size.
    QRect PictureRect(const QSize &frame) const;

    static constexpr int kFrame = 6;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_picture;
    QSize m_aspect;
};
