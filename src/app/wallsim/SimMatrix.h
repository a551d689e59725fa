#pragma once

#include "SimProcessor.h"

#include <QMap>
#include <QObject>

#include <array>

// The matrix switcher: keeps which input feeds each output for the common text forms of
// "input to output" commands, stores routing plans, and answers the EDID text commands with
// bare replies (no brackets), as the console's serial receiver expects.
//
// Recognised forms (case-insensitive, trailing line ends ignored):
//   "01V03."        input 1 to output 3 (two-digit or plain numbers)
//   "1V3,4,5."      input 1 to outputs 3, 4 and 5
//   "1B3."          input 1 to output 3
//   "1*3!"          input 1 to output 3
//   "1All." / "1*0!" input 1 to every output
//   "0V3." / "3X."  clear output 3 (input 0 means none)
//   "Save2." / "Recall2."  store / recall the routing in plan 2
//   "PH00GG0000NT"  custom EDID follows as raw bytes; answered "EDID OK" when it is sound
//   "PH00EF0000NT"  custom EDID on: "EDID Enabled";  "PH00KF0000NT" off: "EDID Disabled"
class SimMatrix : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPlans = 16;

    SimMatrix(int inputs, int outputs, QObject *parent = nullptr);

    SimOutcome handleText(const QByteArray &text);
    // Raw bytes that followed "PH00GG0000NT".
    SimOutcome handleEdid(const QByteArray &edid);

    int inputs() const { return m_inputs; }
    int outputs() const { return m_outputs; }
    // Output -> input, only routed outputs.
    QMap<int, int> routes() const { return m_routes; }
    bool customEdidEnabled() const { return m_edidEnabled; }
    bool hasCustomEdid() const { return !m_customEdid.isEmpty(); }

signals:
    void changed();

private:
    bool route(int input, const QList<int> &outputs, QString *meaning);

    int m_inputs;
    int m_outputs;
    QMap<int, int> m_routes;
    std::array<std::optional<QMap<int, int>>, kPlans> m_plans;
    bool m_edidEnabled = false;
    QByteArray m_customEdid;
};
