#pragma once

#include <QString>

class QWidget;

// What the operator is told about the settings file: a damaged file found at start, a data
// folder that cannot be written, and (once per run) a setting that could not be saved.
namespace SettingsWarnings {

// The texts, for the toasts and the tests.
QString DamagedText(const QString &detail);
QString ReadOnlyText(const QString &folder);
QString NotSavedText(const QString &detail);

// Shows the start-up warnings over `parent` and routes later write failures to a toast, shown
// once per run.
void Install(QWidget *parent);

} // namespace SettingsWarnings
