#pragma once

#include <QLoggingCategory>

// Categories of the application log. Switch one on or off with QT_LOGGING_RULES, e.g.
// QT_LOGGING_RULES="wall.protocol.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // wall.app: start, data folder, crash reports
Q_DECLARE_LOGGING_CATEGORY(lcLink)     // wall.link: link state, open failures, line errors
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // wall.ui: refused input, operator actions
Q_DECLARE_LOGGING_CATEGORY(lcProtocol) // wall.protocol: protocol files and templates
Q_DECLARE_LOGGING_CATEGORY(lcConfig)   // wall.config: the settings file
Q_DECLARE_LOGGING_CATEGORY(lcFile)     // wall.file: files that could not be read or written
