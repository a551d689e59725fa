/*
 * Edits the splicing-wall settings: for each wall (left, main, right) whether it is open and its
 * rows and columns, plus the screen size, a resolution preset and the screen protocol. Refresh
 * loads the widgets from the local config; until it runs, they show only constructor defaults.
 * SlotConfirmClk checks the screen size and writes everything back. It then loads the chosen
 * protocol and emits SigConfirm, and m_changed records whether the main wall's rows, columns or
 * resolution differ from before. Import and the custom-protocol editor change the protocol list.
 */
#include "wall/ui/WndMixSet.h"

#include "config/ConfigKeys.h"

#include "protocols/ui/ProtocolImport.h"
#include "config/LocalConfig.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ui/WndCustomProto.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "wall/GridModel.h"
#include "wall/WallModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// The row and column combos list 1 to kMaxSide, so combo index i stands for i + 1.
constexpr int kMaxSide = Wall::kMaxWallSide;
// Display order of the groups: left, main, right.
const CLocalConfig::Wall kOrder[3] = {CLocalConfig::WallLeft, CLocalConfig::WallMain,
                                      CLocalConfig::WallRight};

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Find's result is dereferenced unchecked, so the settings table must hold this key. Its low and
// high bounds feed the validators and the refusal message.
const ConfigKeys::Key &screenSideKey()
{
    return *ConfigKeys::Find(QStringLiteral("DstScreen/WidthOne"));
}

// A screen side typed in the dialog, checked against the settings table; 0 when refused.
int ReadScreenSide(const QLineEdit *edit, const char *key)
{
    const ConfigKeys::Typed t = ConfigKeys::Read(QLatin1String(key), edit->text(), QString());
    return t.ok() ? t.number : 0;
}

QLabel *label(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("LalMixSet"));
    return l;
}
} // namespace

CWndMixSet::CWndMixSet(QWidget *parent)
    : CCommonDialog(parent), m_labProto(label(this)), m_cbProto(combo(this, "CBMixProto")),
      m_btnCustom(new QPushButton(this)), m_labSize(label(this)), m_edtWidth(new QLineEdit(this)),
      m_edtHeight(new QLineEdit(this)), m_labRes(label(this)), m_cbRes(combo(this, "CBMixProto")),
      m_btnImport(new QPushButton(this)), m_importStart(QDir::homePath())
{
    auto *grid = new QGridLayout;
    // Widgets are stored by wall index but laid out in kOrder, so grid row 0 holds the left wall,
    // row 1 the main wall and row 2 the right wall.
    for (int i = 0; i < 3; ++i) {
        const int w = kOrder[i];
        m_check[w] = new QCheckBox(this);
        m_check[w]->setObjectName(QStringLiteral("CheckComm"));
        m_row[w] = combo(this, "CBCommon");
        m_col[w] = combo(this, "CBCommon");
        grid->addWidget(m_check[w], i, 0);
        grid->addWidget(m_row[w], i, 1);
        grid->addWidget(m_col[w], i, 2);
    }
    m_btnCustom->setObjectName(QStringLiteral("BtnMixSet"));
    m_edtWidth->setObjectName(QStringLiteral("EdtCommon"));
    m_edtHeight->setObjectName(QStringLiteral("EdtCommon"));
    // A screen is never 0 or a million pixels wide; the wall canvas divides by these.
    m_edtWidth->setValidator(new QIntValidator(screenSideKey().low, screenSideKey().high, m_edtWidth));
    m_edtHeight->setValidator(new QIntValidator(screenSideKey().low, screenSideKey().high, m_edtHeight));
    // These are only starting texts; Refresh overwrites them from the config.
    m_edtWidth->setText(QStringLiteral("1920"));
    m_edtHeight->setText(QStringLiteral("1080"));
    m_btnImport->setObjectName(QStringLiteral("LoginBtn"));
    m_labProto->setBuddy(m_cbProto);
    m_labSize->setBuddy(m_edtWidth);
    m_labRes->setBuddy(m_cbRes);
    // Each item carries its resolution code as data, and confirm stores that code rather than the
    // index.
    for (const Grid::Resolution &r : Grid::Resolutions())
        m_cbRes->addItem(QLatin1String(r.name), r.code);

    grid->addWidget(m_labProto, 3, 0);
    grid->addWidget(m_cbProto, 3, 1);
    grid->addWidget(m_btnCustom, 3, 2);
    grid->addWidget(m_labSize, 4, 0);
    grid->addWidget(m_edtWidth, 4, 1);
    grid->addWidget(m_edtHeight, 4, 2);
    grid->addWidget(m_labRes, 5, 0);
    grid->addWidget(m_cbRes, 5, 1, 1, 2);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(m_btnImport);
    importRow->addStretch(1);
    grid->addLayout(importRow, 6, 0, 1, 3);
    SetContent(grid);

    connect(m_btnImport, &QPushButton::clicked, this, &CWndMixSet::SlotImportClk);
    connect(m_btnCustom, &QPushButton::clicked, this, &CWndMixSet::SlotCustomClk);
    // activated fires only on a user choice, not on setCurrentIndex. Refresh can therefore select
    // the stored resolution without overwriting the stored screen size with the preset's.
    connect(m_cbRes, qOverload<int>(&QComboBox::activated), this, &CWndMixSet::SlotCbResolutionChange);
    RetranslateUi();
    resize(460, 400);
}

void CWndMixSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Splicing Wall Setting"));
    m_check[CLocalConfig::WallLeft]->setText(tr("LeftScreen"));
    m_check[CLocalConfig::WallMain]->setText(tr("MainScreen"));
    m_check[CLocalConfig::WallRight]->setText(tr("RightScreen"));
    // Rebuilding the translated items clears the combos, so the current indexes are saved and
    // restored. On the first call from the constructor both are -1, and the combos stay blank
    // until Refresh.
    for (int w = 0; w < 3; ++w) {
        const int row = m_row[w]->currentIndex();
        const int col = m_col[w]->currentIndex();
        m_row[w]->clear();
        m_col[w]->clear();
        for (int v = 1; v <= kMaxSide; ++v) {
            m_row[w]->addItem(tr("%1 row").arg(v));
            m_col[w]->addItem(tr("%1 col").arg(v));
        }
        m_row[w]->setCurrentIndex(row);
        m_col[w]->setCurrentIndex(col);
        // The checkbox texts are set above first because these accessible names are built from
        // them.
        m_row[w]->setAccessibleName(tr("%1: rows").arg(m_check[w]->text()));
        m_col[w]->setAccessibleName(tr("%1: columns").arg(m_check[w]->text()));
    }
    m_labProto->setText(tr("ScreenPROT"));
    m_btnCustom->setText(tr("CustomPROT"));
    m_labSize->setText(tr("Screen size"));
    m_labRes->setText(tr("Screen resolution"));
    m_btnImport->setText(tr("Import"));
    ConfirmButton()->setText(tr("Confirm"));
    CloseButton()->setText(tr("Cancel"));
}

void CWndMixSet::Refresh()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // The custom-protocol button is shown to admins only, and this is checked again on every
    // Refresh.
    m_btnCustom->setVisible(CMainFrame::Instance()->IsAdmin());
    for (int w = 0; w < 3; ++w) {
        const auto wall = static_cast<CLocalConfig::Wall>(w);
        // Only a stored value of exactly 1 counts as open.
        m_check[w]->setChecked(cfg->GetWallOpen(wall) == 1);
        // A hand-edited value outside the list shows its nearest entry, never no entry at all.
        m_row[w]->setCurrentIndex(std::clamp(cfg->GetWallRow(wall), 1, kMaxSide) - 1);
        m_col[w]->setCurrentIndex(std::clamp(cfg->GetWallCol(wall), 1, kMaxSide) - 1);
    }
    m_edtWidth->setText(QString::number(cfg->GetScreenWidth()));
    m_edtHeight->setText(QString::number(cfg->GetScreenHeight()));
    m_cbRes->setCurrentIndex(Grid::ResolutionIndex(cfg->GetResolution()));
    m_cbProto->clear();
    m_cbProto->addItems(CProtocolStore(ProtocolKind::Screen).List());
    // The match is exact and case-sensitive. A stored name missing from the list gives index -1,
    // so the combo is blank and confirm would store an empty protocol name.
    m_cbProto->setCurrentIndex(
        m_cbProto->findText(cfg->GetScreenProtocolName(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void CWndMixSet::SlotCbResolutionChange(int iIndex)
{
    const QList<Grid::Resolution> &t = Grid::Resolutions();
    // The items mirror Resolutions(), so this only guards against an index outside that list.
    if (iIndex < 0 || iIndex >= t.size())
        return;
    m_edtWidth->setText(QString::number(t[iIndex].width));
    m_edtHeight->setText(QString::number(t[iIndex].height));
}

void CWndMixSet::SlotConfirmClk()
{
    // Every window's size is reckoned from the screen size, so an emptied field must not
    // become a wall of 0-pixel screens.
    const int width = ReadScreenSide(m_edtWidth, "DstScreen/WidthOne");
    const int height = ReadScreenSide(m_edtHeight, "DstScreen/HeightOne");
    if (width == 0 || height == 0) {
        ShowLucencyMsg(tr("The screen size must be 1 to %1 pixels").arg(screenSideKey().high), this, 3);
        return;
    }
    // The dialog hides only once the size passes, so a refused size leaves it open with the user's
    // input intact.
    hide();
    CLocalConfig *cfg = CLocalConfig::Instance();
    auto store = [cfg, this](CLocalConfig::Wall w) {
        cfg->SetWallOpen(w, m_check[w]->isChecked() ? 1 : 0);
        cfg->SetWallRow(w, m_row[w]->currentIndex() + 1);
        cfg->SetWallCol(w, m_col[w]->currentIndex() + 1);
    };
    store(CLocalConfig::WallLeft);

    // A stored code the list does not know stays as it is.
    const int code = m_cbRes->currentIndex() >= 0 ? m_cbRes->currentData().toInt() : cfg->GetResolution();
    // This must run after the left wall is stored but before the main wall and the resolution are,
    // because it compares the widgets with the config's old values. Example: stored main 2x2 and
    // the user picks 3 rows, so 3 != 2 and m_changed is true. Moved after store(WallMain), it
    // would always be false.
    m_changed =
        !(m_row[CLocalConfig::WallMain]->currentIndex() + 1 == cfg->GetWallRow(CLocalConfig::WallMain) &&
          m_col[CLocalConfig::WallMain]->currentIndex() + 1 == cfg->GetWallCol(CLocalConfig::WallMain) &&
          code == cfg->GetResolution());
    store(CLocalConfig::WallMain);
    store(CLocalConfig::WallRight);

    cfg->SetScreenSize(width, height);
    cfg->SetResolution(code);
    const QString name = m_cbProto->currentText();
    cfg->SetScreenProtocolName(name);
    // The protocol is reloaded by name even when the name is unchanged.
    CProtocolStore(ProtocolKind::Screen).LoadIntoManager(name);
    // Emitted only after every setting is written, so listeners read the new values whether or not
    // m_changed is set.
    emit SigConfirm();
}

void CWndMixSet::SlotCloseClk()
{
    hide();
}

bool CWndMixSet::ImportFile(const QString &path)
{
    const bool ok = ProtocolImport::ImportWithToast(ProtocolKind::Screen, path, this);
    // Refresh runs even after a failed import. It reloads the protocol list and also resets every
    // field from the config, which discards unconfirmed edits.
    Refresh();
    return ok;
}

void CWndMixSet::SlotImportClk()
{
    const QString path = ProtocolImport::AskFile(this, m_importStart);
    // An empty path imports nothing.
    if (!path.isEmpty())
        ImportFile(path);
}

void CWndMixSet::SlotCustomClk()
{
    // This dialog hides first. A callback in m_openEditor takes over when set; otherwise one
    // CWndCustomProto is made on first use, parented to this dialog, and reused with its list
    // refilled on each opening.
    hide();
    if (m_openEditor) {
        m_openEditor();
        return;
    }
    if (!m_editor)
        m_editor = new CWndCustomProto(this);
    m_editor->RefillList();
    m_editor->show();
    m_editor->raise();
}
