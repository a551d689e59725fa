// Pictures of the screen maintenance dialogs: ID, advanced, picture, subtitle and timing.
#include "ShotRegistry.h"

#include "config/LocalConfig.h"
#include "screens/ui/ScreenController.h"
#include "screens/ui/WndAdvanceSet.h"
#include "screens/ui/WndClockTime.h"
#include "screens/ui/WndScreenIDSet.h"
#include "screens/ui/WndScreenPicSet.h"
#include "screens/ui/WndScreenText.h"
#include "shell/ui/WndMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Shows and raises the dialog, gives it 300 ms to lay out and paint, saves it as NAME-LANG.png,
// then hides it so it does not cover later pictures.
void take(ShotContext &ctx, QWidget *dialog, const QString &name)
{
    dialog->show();
    dialog->raise();
    ShotSettle(300);
    ShotSave(ctx, dialog, name);
    dialog->hide();
}

// Fill gets the arguments shown; the row and column typed afterwards replace whatever Fill put
// into those two fields.
ShotRegistrar ids({QStringLiteral("screen-id"), false, [](ShotContext &ctx) {
                       CWndScreenIDSet *d = ctx.main->Screens()->IdDialog();
                       d->Fill(QStringLiteral("VOQ"), 2, 3);
                       d->Edit(ScreenIds::Field::Row)->setText(QStringLiteral("1"));
                       d->Edit(ScreenIds::Field::Column)->setText(QStringLiteral("2"));
                       take(ctx, d, QStringLiteral("screen-id"));
                   }});

// adjustSize fits the dialog to its size hint before the grab.
ShotRegistrar advanced({QStringLiteral("screen-advanced"), false, [](ShotContext &ctx) {
                            CWndAdvanceSet *d = ctx.main->Screens()->AdvanceDialog();
                            d->adjustSize();
                            take(ctx, d, QStringLiteral("screen-advanced"));
                        }});

ShotRegistrar picture({QStringLiteral("screen-picture"), false, [](ShotContext &ctx) {
                           CWndScreenPicSet *d = ctx.main->Screens()->PictureDialog();
                           d->adjustSize();
                           take(ctx, d, QStringLiteral("screen-picture"));
                       }});

// The subtitle text follows the picture's language: the Chinese text for "zh" and the English one
// otherwise.
ShotRegistrar subtitle({QStringLiteral("screen-subtitle"), false, [](ShotContext &ctx) {
                            CWndScreenText *d = ctx.main->Screens()->TextDialog();
                            d->TextEdit()->setPlainText(ctx.lang == QLatin1String("zh")
                                                            ? QStringLiteral("欢迎参观展厅")
                                                            : QStringLiteral("Welcome to the showroom"));
                            d->adjustSize();
                            take(ctx, d, QStringLiteral("screen-subtitle"));
                        }});

// Entries 1 to 5 get a valid 08:00:00 to 18:30:00 span and entry 6 a start time that does not
// parse. The settings are written before Fill so the dialog reads them, and they go only to this
// run's temporary configuration.
ShotRegistrar timing({QStringLiteral("screen-timing"), false, [](ShotContext &ctx) {
                          CLocalConfig *cfg = CLocalConfig::Instance();
                          for (int n = 1; n <= 5; ++n)
                              cfg->SetClockTime(n, 1, QStringLiteral("08:00:00"), QStringLiteral("18:30:00"));
                          // A hand-edited time that does not parse shows as invalid.
                          cfg->SetClockTime(6, 1, QStringLiteral("9:7"), QStringLiteral("12:00:00"));
                          CWndClockTime *d = ctx.main->Screens()->ClockDialog();
                          d->Fill();
                          d->adjustSize();
                          take(ctx, d, QStringLiteral("screen-timing"));
                      }});

} // namespace
