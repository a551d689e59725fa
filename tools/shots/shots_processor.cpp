// Pictures of the processor maintenance dialogs, the EDID menu, the command test and the
// control panel, taken with the console connected to the simulator in processor mode.
#include "ShotRegistry.h"

#include "autotest/ui/WndAutoTest.h"
#include "iot/ui/WndIot.h"
#include "processor/ui/ProcessorDialogs.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "sources/ContactModel.h"
#include "sources/EdidStore.h"
#include "sources/ui/UserTree.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// The dialog is fetched before the slot opens it. The wait lasts until the IP field is filled from
// the processor, up to 3 s, and the picture is saved either way.
ShotRegistrar setup({QStringLiteral("processor-setup"), true, [](ShotContext &ctx) {
                         CWndUnderMachineSet *dlg = ctx.main->UnderMachineDialog();
                         ctx.main->SlotBtnUnderMachineClicked();
                         ShotWaitFor([dlg] { return !dlg->Edit(CWndUnderMachineSet::Ip)->text().isEmpty(); },
                                     3000);
                         ShotSettle(300);
                         ShotSave(ctx, dlg, QStringLiteral("processor-setup"));
                         dlg->hide();
                     }});

// Waits for at least four lines of board versions, up to 3 s. The frame-effect sliders are set to
// 12 and 30 before the slot opens that dialog.
ShotRegistrar versions({QStringLiteral("board-versions"), true, [](ShotContext &ctx) {
                            CWndCardVersion *dlg = ctx.main->CardVersionDialog();
                            dlg->Open();
                            ShotWaitFor([dlg] { return dlg->TextArea()->blockCount() >= 4; }, 3000);
                            ShotSettle(300);
                            ShotSave(ctx, dlg, QStringLiteral("board-versions"));
                            dlg->hide();

                            CWndProcessorFrameEffect *frame = ctx.main->ProcessorFrameEffectDialog();
                            frame->HorizontalSlider()->setValue(12);
                            frame->VerticalSlider()->setValue(30);
                            ctx.main->SlotBtnProcessorFrameSetClicked();
                            ShotSettle(300);
                            ShotSave(ctx, frame, QStringLiteral("processor-frame-effect"));
                            frame->hide();
                        }});

// Three EDID files go into the store folder, each only if it does not exist yet, so existing files
// are kept on later runs. The .bin files hold 256 bytes counting 0 to 255, and the .txt file holds
// the same bytes as hex text.
ShotRegistrar edidMenu({QStringLiteral("edid-menu"), true, [](ShotContext &ctx) {
                            const QString folder = EdidStore::Folder();
                            QDir().mkpath(folder);
                            QByteArray edid(256, '\0');
                            for (int i = 0; i < edid.size(); ++i)
                                edid[i] = static_cast<char>(i);
                            for (const QString &name :
                                 {QStringLiteral("Monitor 4K.bin"), QStringLiteral("Projector 1080p.bin"),
                                  QStringLiteral("LED wall.txt")}) {
                                QFile f(QDir(folder).filePath(name));
                                if (!f.exists() && f.open(QIODevice::WriteOnly))
                                    f.write(name.endsWith(QLatin1String(".txt")) ? edid.toHex() : edid);
                            }
                            CUserTree *tree = ctx.main->ProcessorTree();
                            tree->SetEdidAllowed(true);
                            // The menu is filled for the first child of the first top-level row of
                            // the source tree.
                            const QModelIndex root = tree->Model()->index(0, 0);
                            const QModelIndex leaf = tree->Model()->index(0, 0, root);
                            QMenu *menu = tree->FillMenu(leaf);
                            const QPoint at = tree->mapToGlobal(tree->visualRect(leaf).center());
                            menu->popup(at);
                            ShotSettle(200);
                            QMenu *sub = tree->EdidMenu();
                            // Each submenu opens to the right of the previous popup, starting at
                            // the centre of the leaf.
                            sub->popup(at + QPoint(menu->width(), 0));
                            ShotSettle(200);
                            QMenu *del = tree->DeleteEdidMenu();
                            del->popup(at + QPoint(menu->width() + sub->width(), 0));
                            ShotSettle(300);
                            // The three popups side by side, as they open on screen.
                            const QPixmap parts[] = {menu->grab(), sub->grab(), del->grab()};
                            // The composite is as wide as the three popups together and as tall as
                            // the tallest; the area below the shorter ones stays transparent.
                            int width = 0, height = 0;
                            for (const QPixmap &p : parts) {
                                width += p.width();
                                height = qMax(height, p.height());
                            }
                            QImage image(width, height, QImage::Format_ARGB32);
                            image.fill(Qt::transparent);
                            QPainter painter(&image);
                            int x = 0;
                            for (const QPixmap &p : parts) {
                                painter.drawPixmap(x, 0, p);
                                x += p.width();
                            }
                            painter.end();
                            image.save(ctx.out + QStringLiteral("/edid-menu-%1.png").arg(ctx.lang));
                            del->hide();
                            sub->hide();
                            menu->hide();
                        }});

ShotRegistrar autoTest({QStringLiteral("command-test"), true, [](ShotContext &ctx) {
                            ctx.main->SlotBtnAutoTestClicked();
                            ShotSettle(300);
                            ShotSave(ctx, ctx.main->AutoTestDialog(), QStringLiteral("command-test"));
                            ctx.main->AutoTestDialog()->hide();
                        }});

// The control panel is sized to 1100 x 620 before the grab and closed through its own quit button.
ShotRegistrar panel({QStringLiteral("control-panel"), true, [](ShotContext &ctx) {
                         ctx.main->SlotBtnIotClicked();
                         CWndIot *iot = CMainFrame::Instance()->GetWndIot();
                         iot->resize(1100, 620);
                         ShotSettle(500);
                         ShotSave(ctx, iot, QStringLiteral("control-panel"));
                         iot->QuitButton()->click();
                         ShotSettle(200);
                     }});

} // namespace
