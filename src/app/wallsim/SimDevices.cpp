/*
 * Holds the simulated processor, matrix and screens together with the Recorder. Their three
 * changed signals are merged into one. dispatch hands each split piece of traffic to the right
 * device, records it with its arrival time, and emits a one-line activity summary.
 */
#include "SimDevices.h"

SimDevices::SimDevices(const SimConfig &config, QObject *parent)
    : QObject(parent), m_processor(config), m_matrix(config.matrixInputs, config.matrixOutputs)
{
    connect(&m_processor, &SimProcessor::changed, this, &SimDevices::changed);
    connect(&m_matrix, &SimMatrix::changed, this, &SimDevices::changed);
    connect(&m_screens, &SimScreens::changed, this, &SimDevices::changed);
}

SimOutcome SimDevices::dispatch(const QString &endpoint, const TrafficSplitter::Piece &piece)
{
    using Kind = TrafficSplitter::Kind;
    SimOutcome o;
    QString device;
    // The piece's kind alone picks both the handler and the device name used in the log and the
    // recording.
    switch (piece.kind) {
    case Kind::Processor:
        device = QStringLiteral("processor");
        o = m_processor.handle(QString::fromLatin1(piece.bytes));
        break;
    case Kind::Matrix:
        device = QStringLiteral("matrix");
        o = m_matrix.handleText(piece.bytes);
        break;
    case Kind::MatrixEdid:
        device = QStringLiteral("matrix");
        o = m_matrix.handleEdid(piece.bytes);
        break;
    case Kind::ScreenFrame:
        device = QStringLiteral("screens");
        o = m_screens.handleFrame(piece.bytes);
        break;
    case Kind::Subtitle:
        device = QStringLiteral("screens");
        o = m_screens.handleSubtitlePacket(piece.bytes);
        break;
    // No device handles raw bytes. The outcome stays default apart from the meaning set here.
    case Kind::Raw:
        device = QStringLiteral("raw");
        o.meaning = QStringLiteral("unrecognised bytes");
        break;
    }
    // Stamped with the piece's arrival time. Nothing is written until the recorder has been
    // opened.
    m_recorder.record(endpoint, device, piece.bytes, o.meaning, piece.arrivedUs);
    // Some meanings already name their device ("screens: ..."): say it once in the log.
    const QString prefix = device + QStringLiteral(": ");
    // Example: device "screens" with meaning "screens: frame" yields "tcp screens: frame" instead
    // of repeating the device name.
    const QString meaning = o.meaning.startsWith(prefix) ? o.meaning.mid(prefix.size()) : o.meaning;
    emit activity(QStringLiteral("%1 %2: %3").arg(endpoint, device, meaning));
    return o;
}
